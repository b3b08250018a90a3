#pragma once

#include "app/AppFrame.h"
#include "app/SettingsStore.h"
#include "common/ScriptedPrompter.h"

#include <QTemporaryDir>
#include <memory>

// A temporary address-book directory with a fresh ZUK.mdb and help file, a temporary settings
// file, a scripted prompter and a recording help opener. Each fixture starts from a known state.
class BookFixture {
public:
    enum class Contents { NewBook, EmptyDirectory };
    explicit BookFixture(Contents contents = Contents::NewBook);

    QString Dir() const { return dir_.path(); }
    QString DbPath() const;
    QString SettingsPath() const { return settingsPath_; }
    bool IsValid() const { return valid_; }

    zuk::SettingsStore& Settings() { return *settings_; }
    ScriptedPrompter prompter;
    RecordingHelpOpener help;

    // A fresh application frame on this directory whose end is only recorded.
    std::unique_ptr<zuk::AppFrame> MakeFrame();
    // Registers the book under a name, so a start asks nothing.
    void Name(const QString& appName);

private:
    QTemporaryDir dir_;
    QTemporaryDir settingsDir_;
    QString settingsPath_;
    std::unique_ptr<zuk::SettingsStore> settings_;
    bool valid_ = false;
};

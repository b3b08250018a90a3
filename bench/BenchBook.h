#pragma once

#include "app/AppFrame.h"
#include "app/HelpOpener.h"
#include "app/Prompter.h"
#include "app/SettingsStore.h"

#include <QString>
#include <memory>

// A prompter that answers every box at once: Yes (or No when asked to) and OK.
class AutoPrompter : public zuk::Prompter {
public:
    zuk::Answer Ask(const QString& text, const QString& title, zuk::Buttons buttons,
                    zuk::Icon icon) override;
    std::optional<QString> Input(const QString& prompt, const QString& title,
                                 const QString& defaultText = {}) override;
    void Beep() override {}
    bool SayNo = false;
    int Boxes = 0;
    QString Last;
};

class SilentHelpOpener : public zuk::HelpOpener {
public:
    bool Open(const QString&, int, QString*) override { return true; }
};

// An application frame on an existing book, with its own settings file and the book named.
class BenchBook {
public:
    explicit BenchBook(const QString& dir);
    std::unique_ptr<zuk::AppFrame> MakeFrame();
    AutoPrompter prompter;
    SilentHelpOpener help;
    std::unique_ptr<zuk::SettingsStore> settings;
    QString dir;
};

inline const QString BenchBookName = QStringLiteral("Bench Book");

// The process's resident memory now and at its peak, in MiB.
double ResidentMiB();
double PeakResidentMiB();

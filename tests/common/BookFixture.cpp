/*
 * Gives each fixture its own directory and settings file, so that tests can change both without
 * disturbing each other. The first fixture that needs a book has a template made, and the database
 * and help file are copied from it each time. MakeFrame and Name both use the canonical path of
 * the directory, so the two refer to it in the same form.
 */
#include "common/BookFixture.h"

#include "data/NewBook.h"

#include <QDir>
#include <QFile>

namespace {

// One new book per test program, copied for each fixture.
QString TemplateBook() {
    // Static, so the template lasts until the program ends and is then removed. After a failure
    // made stays false and the next fixture tries again.
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QString message;
        made = zuk::CreateNewBook(dir.path(), &message);
        if (!made) {
            qWarning("could not make the template book: %s", qPrintable(message));
        }
    }
    return dir.path();
}

} // namespace

BookFixture::BookFixture(Contents contents)
    : settingsPath_(settingsDir_.filePath(QStringLiteral("settings.ini"))),
      settings_(std::make_unique<zuk::SettingsStore>(settingsPath_)) {
    valid_ = dir_.isValid() && settingsDir_.isValid();
    if (valid_ && contents == Contents::NewBook) {
        const QString from = TemplateBook();
        for (const QString& name : {zuk::DatabaseFileName, zuk::HelpFileName}) {
            const QString target = dir_.filePath(name);
            // After one failed copy valid_ stays false and no further file is copied.
            valid_ = valid_ && QFile::copy(from + QLatin1Char('/') + name, target);
            // A copy takes over the permissions of its source, so writing is allowed explicitly.
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
}

QString BookFixture::DbPath() const {
    return dir_.filePath(zuk::DatabaseFileName);
}

std::unique_ptr<zuk::AppFrame> BookFixture::MakeFrame() {
    auto frame =
        std::make_unique<zuk::AppFrame>(QDir(Dir()).canonicalPath(), *settings_, prompter, help);
    frame->EndHook = [] {};
    return frame;
}

void BookFixture::Name(const QString& appName) {
    settings_->SaveSetting(zuk::GlobalSettingsApp, QStringLiteral("Databases"),
                           QDir(Dir()).canonicalPath(), appName);
}

/*
 * Sets up an application frame that runs on an existing book with nobody at the keyboard, and
 * reads memory use from Linux's /proc. The constructor names the book in a settings file, then
 * MakeFrame builds a frame from those settings and a prompter that counts the boxes it answers.
 * The memory readings need no book.
 */
#include "BenchBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

zuk::Answer AutoPrompter::Ask(const QString& text, const QString&, zuk::Buttons buttons,
                              zuk::Icon) {
    ++Boxes;
    Last = text;
    switch (buttons) {
    case zuk::Buttons::YesNo:
    case zuk::Buttons::YesNoCancel:
        return SayNo ? zuk::Answer::No : zuk::Answer::Yes;
    default:
        return zuk::Answer::Ok;
    }
}

std::optional<QString> AutoPrompter::Input(const QString&, const QString&,
                                           const QString& defaultText) {
    ++Boxes;
    return defaultText;
}

BenchBook::BenchBook(const QString& bookDir) : dir(QDir(bookDir).canonicalPath()) {
    // Static, so the books of one process share a temporary directory, which Qt removes at exit.
    static QTemporaryDir settingsDir;
    settings = std::make_unique<zuk::SettingsStore>(settingsDir.filePath("settings.ini"));
    settings->SaveSetting(zuk::GlobalSettingsApp, QStringLiteral("Databases"), dir, BenchBookName);
}

std::unique_ptr<zuk::AppFrame> BenchBook::MakeFrame() {
    auto frame = std::make_unique<zuk::AppFrame>(dir, *settings, prompter, help);
    frame->EndHook = [] {};
    return frame;
}

namespace {

double StatusMiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // "VmRSS:   204800 kB" loses its key and padding, leaving 204800, which returns 200
            // MiB.
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return -1;
}

} // namespace

double ResidentMiB() {
    return StatusMiB("VmRSS:");
}
double PeakResidentMiB() {
    return StatusMiB("VmHWM:");
}

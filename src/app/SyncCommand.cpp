/*
 * Carries out one synchronization from the command line, from reading the arguments to printing
 * the summary. Wrong arguments end the run before any file is touched. After that the book is
 * located, the given options are merged into its stored settings and saved, the server address is
 * checked, a password from stdin is stored, and only then is the database opened and synchronized.
 * Settings and password are kept even when a later step fails, so the next run need not repeat
 * them.
 */
#include "app/SyncCommand.h"

#include "app/AppFrame.h"
#include "app/SettingsStore.h"
#include "app/SyncSettings.h"
#include "data/Database.h"
#include "data/Progress.h"
#include "sync/PasswordStore.h"
#include "sync/Sync.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <csignal>
#include <cstdio>

namespace zuk {

// Only marked for translation here; Usage looks up the translated text when it prints it.
const char* const SyncUsage = QT_TRANSLATE_NOOP(
    "SyncCommand",
    "  sync [OPTIONS] [BOOK]   synchronize BOOK both ways with its CardDAV address book;\n"
    "                          the options set the book's sync settings first:\n"
    "     --server URL              the server (https://, or http:// to this computer)\n"
    "     --user NAME               the user name on the server\n"
    "     --password-stdin          read the password from the first line of stdin and\n"
    "                               keep it in the desktop's secret store (or an\n"
    "                               owner-only file beside the settings)\n"
    "     --trust-certificate SHA256  trust the server's certificate of this fingerprint\n");

namespace {

// A signal handler receives nothing but the signal number, so it finds the running sync through
// this pointer. It is null except around the call to Synchronize.
Progress* interrupted = nullptr;

// Runs in signal context, so it only asks for the stop; messages and the exit code are left to
// RunSyncCommand once Synchronize has returned.
extern "C" void StopSync(int) {
    if (interrupted) {
        interrupted->Cancel(); // the sync stops after the card it is at
    }
}

// Returns the exit code for wrong arguments, so that a caller can print and leave in one
// statement.
int Usage(const QString& why) {
    std::fprintf(stderr, "quorvane: %s\n%s", qPrintable(why),
                 qPrintable(QCoreApplication::translate("SyncCommand", SyncUsage)));
    return 2;
}

} // namespace

int RunSyncCommand(const QStringList& args,
                   const std::function<QString(const QString&)>& bookDirectory) {
    QString server, user, trust, given;
    // The flags tell an option given with an empty value from one not given: --user "" replaces
    // the stored user name, while leaving --user out keeps it.
    bool serverGiven = false, userGiven = false, trustGiven = false, passwordFromStdin = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Takes the next argument as the value and moves i past it, whatever it looks like: in
        // "--server --user" the server becomes "--user". It fails only when the option is the last
        // argument.
        auto value = [&](QString* target, bool* flag) {
            if (i + 1 >= args.size()) {
                return false;
            }
            *target = args.at(++i);
            *flag = true;
            return true;
        };
        if (arg == QLatin1String("--server")) {
            if (!value(&server, &serverGiven)) {
                return Usage(
                    QCoreApplication::translate("SyncCommand", "%1 needs a value").arg(arg));
            }
        } else if (arg == QLatin1String("--user")) {
            if (!value(&user, &userGiven)) {
                return Usage(
                    QCoreApplication::translate("SyncCommand", "%1 needs a value").arg(arg));
            }
        } else if (arg == QLatin1String("--trust-certificate")) {
            if (!value(&trust, &trustGiven)) {
                return Usage(
                    QCoreApplication::translate("SyncCommand", "%1 needs a value").arg(arg));
            }
        } else if (arg == QLatin1String("--password-stdin")) {
            passwordFromStdin = true;
        } else if (arg.startsWith(QLatin1Char('-')) || !given.isEmpty()) {
            // Reached by an unknown option and also by a second book, since only one is accepted.
            return Usage(
                QCoreApplication::translate("SyncCommand", "unknown argument %1").arg(arg));
        } else {
            given = arg;
        }
    }
    const QString bookDir = bookDirectory(given);
    const QString dbPath = QDir(bookDir).filePath(DatabaseFileName);
    // A wrong directory ends the run here, before any setting is written for it.
    if (!QFile::exists(dbPath)) {
        std::fprintf(stderr, "quorvane: %s\n",
                     qPrintable(QCoreApplication::translate(
                                    "SyncCommand", "%1: no address book (ZUK.mdb) here; create "
                                                   "one with quorvane --new-book DIR")
                                    .arg(QDir::toNativeSeparators(bookDir))));
        return 1;
    }

    SettingsStore settings;
    // The global section maps a book's directory to the name under which its settings are stored;
    // a directory that is not listed uses the default name.
    QString appName = settings.GetSetting(GlobalSettingsApp, QStringLiteral("Databases"), bookDir);
    if (appName.isEmpty()) {
        appName = DefaultAppName;
    }
    // Loaded before the options are applied, so an option that was not given keeps its stored
    // value through the save.
    SyncSettings sync = SyncSettings::Load(settings, appName);
    if (serverGiven || userGiven || trustGiven) {
        if (serverGiven) {
            sync.server = server;
        }
        if (userGiven) {
            sync.user = user;
        }
        if (trustGiven) {
            // Brings a fingerprint to one form without colons and in lower case: "AB:CD:12"
            // becomes "abcd12".
            sync.trustedCertificate = trust.remove(QLatin1Char(':')).trimmed().toLower();
        }
        QString error;
        if (!sync.Save(settings, appName, &error)) {
            std::fprintf(stderr, "quorvane: %s\n", qPrintable(error));
            return 1;
        }
    }
    // Tested after the options are merged, so a first run that brings its own server can go on.
    if (!sync.IsSet()) {
        std::fprintf(
            stderr, "quorvane: %s\n",
            qPrintable(QCoreApplication::translate(
                "SyncCommand", "no sync server is set for this book; set one with\n"
                               "  quorvane sync --server URL --user NAME --password-stdin BOOK")));
        return 1;
    }
    const QUrl url = SyncSettings::ServerUrl(sync.server);
    QString why;
    if (!sync::DavClient::Allowed(url, &why)) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(why));
        return 1;
    }
    // Reading from stdin keeps the password out of the argument list, which other processes can
    // see. It waits until the address is accepted, because the address is part of the key it is
    // stored under.
    if (passwordFromStdin) {
        QTextStream in(stdin);
        const QString password = in.readLine();
        QString error;
        sync::PasswordStore store(settings.Path());
        // The key is the address without user information plus the user name.
        // SyncSettings::Options looks the password up by the same pair, so both must be changed
        // together.
        if (!store.Save(url.toString(QUrl::RemoveUserInfo), sync.user, password, &error)) {
            std::fprintf(stderr, "quorvane: %s\n", qPrintable(error));
            return 1;
        }
    }

    Database db;
    Error dbError;
    // the book's lock is held from here to the end of the sync
    if (!db.Open(dbPath, &dbError)) {
        std::fprintf(stderr, "quorvane: %s\n",
                     qPrintable(QCoreApplication::translate("SyncCommand", "Error %1: %2")
                                    .arg(dbError.Message, dbError.Description)));
        return 1;
    }
    TerminalProgress progress;
    // Set before the handlers are installed and cleared after they are removed, so a handler does
    // not meet a pointer to a progress object that is gone.
    interrupted = &progress;
    std::signal(SIGINT, StopSync);
    std::signal(SIGTERM, StopSync);
    sync::SyncSummary summary;
    const bool ok = sync::Synchronize(db, sync.Options(settings, appName), &progress, &summary);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    interrupted = nullptr;
    if (!ok) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(summary.Text()));
        // Only a refused certificate adds this advice. The fingerprint printed is the value to
        // pass to --trust-certificate on the next run.
        if (!summary.failure.refusedCertificate.isNull()) {
            std::fprintf(
                stderr, "quorvane: %s\n",
                qPrintable(QCoreApplication::translate(
                               "SyncCommand", "to trust this certificate, run\n"
                                              "  quorvane sync --trust-certificate %1 BOOK")
                               .arg(QString::fromLatin1(sync::DavClient::Fingerprint(
                                   summary.failure.refusedCertificate)))));
        }
        return 1;
    }
    std::printf("%s\n", qPrintable(summary.Text()));
    return 0;
}

} // namespace zuk

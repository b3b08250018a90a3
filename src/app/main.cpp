#include "app/AppFrame.h"
#include "app/HelpOpener.h"
#include "app/Prompter.h"
#include "app/SettingsStore.h"
#include "data/NewBook.h"
#include "main/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

const char* const Usage =
    "Usage: quorvane [DIR]\n"
    "       quorvane --new-book DIR\n"
    "       quorvane --demo-book DIR\n"
    "\n"
    "Quorvane Address Manager keeps an address book in DIR (its file ZUK.mdb).\n"
    "Without DIR it uses the directory of the program.\n"
    "\n"
    "  --new-book DIR   create DIR if needed with a new, empty ZUK.mdb and its help\n"
    "                   file; an existing ZUK.mdb is never overwritten\n"
    "  --demo-book DIR  the same, with a few sample persons and businesses\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

int NewBook(const QString& dir, bool samples) {
    QString message;
    if (!zuk::CreateNewBook(dir, &message)) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(message));
        return 1;
    }
    if (samples) {
        QString added;
        if (!zuk::AddSampleRecords(dir, &added)) {
            std::fprintf(stderr, "quorvane: %s\n", qPrintable(added));
            return 1;
        }
        message += QLatin1Char('\n') + added;
    }
    std::printf("%s\n", qPrintable(message));
    return 0;
}

QString ProgramDirectory(const QString& given) {
    if (given.isEmpty()) {
        return QCoreApplication::applicationDirPath();
    }
    const QFileInfo info(given);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    if (!args.isEmpty()) {
        const QString& first = args.first();
        if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (first == QLatin1String("--version")) {
            std::printf("quorvane %s\n", qPrintable(zuk::ProductVersion));
            return 0;
        }
        if (first == QLatin1String("--new-book") || first == QLatin1String("--demo-book")) {
            if (args.size() != 2) {
                std::fprintf(stderr, "quorvane: %s needs one directory\n%s", qPrintable(first),
                             Usage);
                return 2;
            }
            return NewBook(args.at(1), first == QLatin1String("--demo-book"));
        }
        if (first.startsWith(QLatin1Char('-')) || args.size() > 1) {
            std::fprintf(stderr, "quorvane: unknown arguments\n%s", Usage);
            return 2;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setApplicationDisplayName(zuk::ProductTitle);
    QApplication::setApplicationVersion(zuk::ProductVersion);

    zuk::SettingsStore settings;
    zuk::MessageBoxPrompter prompter;
    zuk::BrowserHelpOpener help;
    zuk::AppFrame frame(ProgramDirectory(args.value(0)), settings, prompter, help);

    frmMain window(frame);
    if (!window.Load() || frame.Ended) {
        return 0;
    }
    window.show();
    return QApplication::exec();
}

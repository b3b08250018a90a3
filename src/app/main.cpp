/*
 * Sorts the command line into three ways of running: printing, commands without a window, and the
 * address book window. Each way creates the kind of application object it needs, installs the
 * translations after that, and only then produces texts or looks for a book. ProgramDirectory
 * decides for all of them which directory holds the book. Wrong arguments found here give exit
 * code 2, a new book that could not be made gives 1, and the other commands return the code of the
 * function they hand over to.
 */
#include "app/AppFrame.h"
#include "app/BookLocation.h"
#include "app/CachedStyle.h"
#include "app/CommandLine.h"
#include "app/EndSignals.h"
#include "app/HelpOpener.h"
#include "app/Prompter.h"
#include "app/SettingsStore.h"
#include "app/SyncCommand.h"
#include "app/Translations.h"
#include "data/BookLock.h"
#include "data/NewBook.h"
#include "data/WriteFailure.h"
#include "main/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

// The text is one single catalogue entry, so a change to any line of it leaves the whole text in
// English until the catalogues are updated.
QString Usage() {
    return QCoreApplication::translate(
        "main",
        "Usage: quorvane [DIR]\n"
        "       quorvane --new-book DIR\n"
        "       quorvane --demo-book DIR\n"
        "       quorvane import FILE [BOOK]\n"
        "       quorvane export FILE [BOOK]\n"
        "       quorvane print [OPTIONS] [BOOK]\n"
        "       quorvane sync [OPTIONS] [BOOK]\n"
        "\n"
        "Quorvane Address Manager keeps an address book in DIR (its file ZUK.mdb).\n"
        "Without DIR it uses the directory of the program when that holds ZUK.mdb, else\n"
        "$XDG_DATA_HOME/quorvane (~/.local/share/quorvane), made on first use.\n"
        "\n"
        "  --new-book DIR   create DIR if needed with a new, empty ZUK.mdb and its help\n"
        "                   file; an existing ZUK.mdb is never overwritten\n"
        "  --demo-book DIR  the same, with a few sample persons and businesses\n"
        "  --help           show this text\n"
        "  --version        show the version\n"
        "\n"
        "  import FILE [BOOK]      add the cards of a vCard file (.vcf) or the rows of a CSV\n"
        "                          file (.csv) to BOOK (a directory with ZUK.mdb)\n"
        "  export FILE [BOOK]      write every record of BOOK to FILE (.vcf or .csv)\n");
}

void Complain(const QString& text) {
    std::fprintf(stderr, "quorvane: %s\n", qPrintable(text));
}

// The samples need the book, so they come second. The success text is held back until both steps
// are done; on a failure only the reason is printed, to stderr, and the result is 1.
int NewBook(const QString& dir, bool samples) {
    QString message;
    if (!zuk::CreateNewBook(dir, &message)) {
        Complain(message);
        return 1;
    }
    if (samples) {
        QString added;
        if (!zuk::AddSampleRecords(dir, &added)) {
            Complain(added);
            return 1;
        }
        message += QLatin1Char('\n') + added;
    }
    std::printf("%s\n", qPrintable(message));
    return 0;
}

// The named directory, else the program's own when it holds a book, else the per-user book,
// which is created on first use.
QString ProgramDirectory(const QString& given, bool createUserBook = false) {
    if (given.isEmpty()) {
        const QString programDir = QCoreApplication::applicationDirPath();
        const QString dir = zuk::DefaultBookDirectory(programDir);
        // A book in the program's own directory is already there, so only the per-user one may
        // have to be made. A failure is reported but the path is still returned, which leaves the
        // caller to deal with a missing book.
        if (dir != programDir && createUserBook) {
            QString message;
            if (!zuk::EnsureBook(dir, &message)) {
                Complain(message);
            } else if (!message.isEmpty()) {
                std::printf("%s\n", qPrintable(message));
            }
        }
        return dir;
    }
    // An existing directory is named by its real path, with links and ".." resolved, so one book
    // has one name however it was typed. canonicalFilePath() is empty for a path that does not
    // exist; then "../x" typed in /home/u becomes /home/x by text alone.
    const QFileInfo info(given);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The commands and options that show no window; a QCoreApplication exists, with the user's
// language.
int RunCommand(const QStringList& args) {
    // The arguments must not be empty. Only the first one selects the command, so --help and
    // --version work whatever follows them.
    const QString& first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        std::fputs(qPrintable(Usage()), stdout);
        std::fputs(qPrintable(zuk::PrintUsage()), stdout);
        std::fputs(qPrintable(QCoreApplication::translate("SyncCommand", zuk::SyncUsage)), stdout);
        std::fputs(qPrintable(QCoreApplication::translate(
                       "main", "\nThe manual page quorvane(1) tells more: man quorvane\n")),
                   stdout);
        return 0;
    }
    if (first == QLatin1String("--version")) {
        std::printf("quorvane %s\n", qPrintable(zuk::ProductVersion));
        return 0;
    }
    if (first == QLatin1String("--new-book") || first == QLatin1String("--demo-book")) {
        if (args.size() != 2) {
            std::fprintf(
                stderr, "quorvane: %s\n%s",
                qPrintable(
                    QCoreApplication::translate("main", "%1 needs one directory").arg(first)),
                qPrintable(Usage()));
            return 2;
        }
        return NewBook(args.at(1), first == QLatin1String("--demo-book"));
    }
    if (first == QLatin1String("import") || first == QLatin1String("export")) {
        if (args.size() < 2 || args.size() > 3) {
            std::fprintf(
                stderr, "quorvane: %s\n%s",
                qPrintable(QCoreApplication::translate("main", "%1 needs FILE and may name BOOK")
                               .arg(first)),
                qPrintable(Usage()));
            return 2;
        }
        zuk::BookLock::SetHolderName(QStringLiteral("quorvane ") + first);
        // Import may create the per-user book, as it has something to put into it; export passes
        // false and creates none. Without BOOK, value(2) is an empty string, which selects the
        // default directory.
        const QString book = ProgramDirectory(args.value(2), first == QLatin1String("import"));
        return first == QLatin1String("import") ? zuk::RunImportCommand(args.at(1), book)
                                                : zuk::RunExportCommand(args.at(1), book);
    }
    if (first == QLatin1String("sync")) {
        zuk::BookLock::SetHolderName(QStringLiteral("quorvane sync"));
        // The lambda supplies the default createUserBook = false, which a plain function pointer
        // to ProgramDirectory would not carry, so a sync does not create the per-user book here.
        return zuk::RunSyncCommand(args.mid(1),
                                   [](const QString& given) { return ProgramDirectory(given); });
    }
    std::fprintf(stderr, "quorvane: %s\n%s",
                 qPrintable(QCoreApplication::translate("main", "unknown arguments")),
                 qPrintable(Usage()));
    return 2;
}

} // namespace

int main(int argc, char* argv[]) {
    // Called before anything else, so that it covers each of the ways below.
    zuk::CatchFileSizeSignal();
    QStringList args;
    // Copied before an application object exists, so options that Qt would take out of argv are
    // still in this list: "quorvane -style fusion" ends in RunCommand as unknown arguments.
    for (int i = 1; i < argc; ++i) {
        args.append(QString::fromLocal8Bit(argv[i]));
    }
    if (!args.isEmpty() && args.first() == QLatin1String("print")) {
        // Declared outside the block because the options outlive the first application object,
        // which only parses them.
        zuk::PrintCommandOptions options;
        {
            // Wrong arguments and --help need no platform.
            QCoreApplication core(argc, argv);
            // These translators belong to the object of this block and are deleted with it, which
            // is why they are installed a second time for the QApplication below. The block must
            // end first, as Qt allows one application object at a time.
            zuk::InstallTranslations();
            QString error;
            if (!zuk::ParsePrintArguments(args.mid(1), &options, &error)) {
                std::fprintf(stderr, "quorvane: %s\n%s", qPrintable(error),
                             qPrintable(zuk::PrintUsage()));
                return 2;
            }
            if (options.help) {
                std::fputs(qPrintable(QCoreApplication::translate(
                               "main", "Usage: quorvane print [OPTIONS] [BOOK]\n\n")),
                           stdout);
                std::fputs(qPrintable(zuk::PrintUsage()), stdout);
                return 0;
            }
        }
        // Qt picks its platform when the QApplication is constructed, so this has to come before
        // it. A platform the user has set is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen"); // no window is shown
        }
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("quorvane"));
        zuk::InstallTranslations();
        zuk::BookLock::SetHolderName(QStringLiteral("quorvane print"));
        options.bookDir = ProgramDirectory(options.bookDir);
        return zuk::RunPrintCommand(options);
    }
    // What is left for the window is no argument or a single one without a leading dash, taken as
    // the book's directory. "quorvane a b" therefore goes to RunCommand and fails, and a directory
    // called import has to be given as ./import.
    if (!args.isEmpty() &&
        (args.first().startsWith(QLatin1Char('-')) || args.size() > 1 ||
         args.first() == QLatin1String("import") || args.first() == QLatin1String("export") ||
         args.first() == QLatin1String("sync"))) {
        QCoreApplication core(argc, argv);
        zuk::InstallTranslations();
        return RunCommand(args);
    }

    QApplication app(argc, argv);
    zuk::SetApplicationIdentity();
    zuk::InstallTranslations();
    zuk::UseCachedStyle();
    zuk::BookLock::SetHolderName(QStringLiteral("the Quorvane Address Manager window"));

    // Locals are destroyed in reverse order: the window goes before the frame it uses, and the
    // frame before the settings, prompter and help passed to it. Keep this order when adding
    // objects.
    zuk::SettingsStore settings;
    zuk::MessageBoxPrompter prompter;
    zuk::BrowserHelpOpener help;
    zuk::AppFrame frame(ProgramDirectory(args.value(0), true), settings, prompter, help);

    frmMain window(frame);
    // A logout, a closed terminal or a shutdown keeps the unsaved edits for the next start.
    zuk::EndSignals endSignals;
    QObject::connect(&endSignals, &zuk::EndSignals::Received, &window, [&window](int signal) {
        window.KeepUnsavedEdits();
        zuk::EndSignals::EndAsSignalled(signal);
    });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &frmMain::SessionEnding);
    // Both cases leave without entering the event loop. The flag has to be checked here, because
    // asking Qt to quit before exec() has started has no effect.
    if (!window.Load() || frame.Ended) {
        return 0;
    }
    window.show();
    return QApplication::exec();
}

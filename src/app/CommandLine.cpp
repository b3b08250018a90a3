/*
 * Runs import, export and print from the command line and turns each outcome into an exit code.
 * Import and export check that the book exists, hand its database file to the exchange code and
 * print the result. Print goes in two steps: the arguments are first parsed into
 * PrintCommandOptions, then those choices are set on a print form that is never shown. The form
 * works on a scratch copy of the settings, a prompter answers its questions from the options, and
 * the PDF files it writes are listed on stdout.
 */
#include "app/CommandLine.h"

#include "app/AppFrame.h"
#include "data/Database.h"
#include "data/Progress.h"
#include "engine/PrintEngine.h"
#include "exchange/BookExchange.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace zuk {

// The words shown after --kind, --report, --size and --side repeat the lists in
// ParsePrintArguments, so a choice added or renamed there has to be changed here too.
QString PrintUsage() {
    return QCoreApplication::translate(
        "CommandLine",
        "  print [OPTIONS] [BOOK]  print a report of BOOK into PDF files, with the choices of\n"
        "                          the printing options screen:\n"
        "     --kind person|business\n"
        "     --report addresses|birthdays|planner|lined|notes|labels\n"
        "     --size large|classic|compact|mini       (default classic)\n"
        "     --group A/B|C/D|...|X/Y/Z  or  --month January..December\n"
        "     --side left|right                       (default left)\n"
        "     --both-lines    both address lines on address reports and labels\n"
        "     --all-pages     every letter group or month (a batch of all pages)\n"
        "     --trim-lines    print the trim lines where the screen would ask\n"
        "     --crop-marks    crop marks at the planner page's corners (default: as stored)\n"
        "     --whole-sheets  a batch as whole sheets, fronts and backs in one PDF\n"
        "                     (default: as stored)\n"
        "     --records-per-page N   records on a batch page (default: as stored)\n"
        "     --output DIR    folder for the PDF files (default: the current folder)\n"
        "     --help          show these options\n");
}

namespace {

QString BookFile(const QString& bookDir) {
    return QDir(bookDir).filePath(DatabaseFileName);
}

void Complain(const QString& text) {
    std::fprintf(stderr, "quorvane: %s\n", qPrintable(text));
}

// Each Run command calls this first, so a wrong folder ends with a hint before anything else is
// opened or created. Only the presence of the file is tested, not whether it can be read.
bool BookExists(const QString& bookDir) {
    if (QFile::exists(BookFile(bookDir))) {
        return true;
    }
    Complain(QCoreApplication::translate("CommandLine",
                                         "%1: no address book (ZUK.mdb) here; create one with "
                                         "quorvane --new-book DIR")
                 .arg(QDir::toNativeSeparators(bookDir)));
    return false;
}

// Answers the screens' questions from the options and writes every message to stderr.
class CommandLinePrompter : public Prompter {
public:
    explicit CommandLinePrompter(bool trimLines) : trimLines_(trimLines) {}
    Answer Ask(const QString& text, const QString& title, Buttons buttons, Icon icon) override {
        // Noted before an answer is picked, so a warning counts even when its title matches a case
        // below. The run goes on, but RunPrintCommand returns 1 at the end.
        if (icon == Icon::Critical || icon == Icon::Exclamation) {
            failed = true;
        }
        // The screens' questions, in English or in the user's language
        if (title == QLatin1String("Print trim lines?") ||
            title == QCoreApplication::translate("frmPrint", "Print trim lines?")) {
            return trimLines_ ? Answer::Yes : Answer::No;
        }
        if (title == QLatin1String("Select Specific Records?") ||
            title == QCoreApplication::translate("frmPrint", "Select Specific Records?")) {
            return Answer::No; // all records of the group
        }
        // Questions are answered silently; other boxes go to stderr, with each CR LF pair turned
        // into a space to keep the message on one line.
        if (icon != Icon::Question) {
            QString line = text;
            std::fprintf(stderr, "quorvane: %s\n",
                         qPrintable(line.replace(QLatin1String("\r\n"), QLatin1String(" "))));
        }
        // With nobody to ask, the box is answered with Ok or Yes. A question that needs another
        // answer must be matched by its title above.
        switch (buttons) {
        case Buttons::Ok:
        case Buttons::OkCancel:
            return Answer::Ok;
        default:
            return Answer::Yes;
        }
    }
    // The same result as a user cancelling the input box.
    std::optional<QString> Input(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void Beep() override {}
    bool failed = false;

private:
    bool trimLines_;
};

// Fills the help slot that AppFrame takes; a request for help opens nothing and gets a reason
// back.
class NoHelp : public HelpOpener {
public:
    bool Open(const QString&, int, QString* error) override {
        *error = QCoreApplication::translate("CommandLine", "no help from the command line");
        return false;
    }
};

// Where a scratch file goes: a folder in memory when there is one (the user's runtime folder,
// else /dev/shm), as every setting saved syncs its file; the temporary folder otherwise.
QString ScratchFolder() {
    for (const QString& folder :
         {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
        // A candidate must be a writable folder and also lie on tmpfs or ramfs, so a runtime
        // folder kept on disk is passed over. An unset variable gives an empty name, which is
        // skipped.
        struct statfs fs {};
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && QFileInfo(folder).isWritable() &&
            ::statfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
            (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC)) {
            return folder;
        }
    }
    return QDir::tempPath();
}

// Only the value is lowered, so the names must be in lower case: "Mini" finds "mini" at 3 in the
// sizes, and an unknown word gives -1.
int IndexOf(const QStringList& names, const QString& value) {
    return static_cast<int>(names.indexOf(value.toLower()));
}

} // namespace

int RunImportCommand(const QString& file, const QString& bookDir) {
    if (!BookExists(bookDir)) {
        return 1;
    }
    exchange::ImportReport report;
    QString error;
    TerminalProgress progress;
    if (!exchange::ImportFile(BookFile(bookDir), file, &report, &error, &progress)) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(report.Summary()));
    // 3 means that the import ran but refused at least one person or business; 1 is left for a
    // missing book or an import that failed.
    return report.personsRefused > 0 || report.businessesRefused > 0 ? 3 : 0;
}

int RunExportCommand(const QString& file, const QString& bookDir) {
    if (!BookExists(bookDir)) {
        return 1;
    }
    // Serves both outcomes: the reason on failure, sent to stderr, or the closing message on
    // success, sent to stdout.
    QString message;
    TerminalProgress progress;
    if (!exchange::ExportFile(BookFile(bookDir), file, &message, &progress)) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(message));
        return 1;
    }
    std::printf("%s\n", qPrintable(message));
    return 0;
}

// Options are written into the struct as they are read, so after false it may be partly filled. An
// option given twice keeps its last value, and bookDir stays untouched when no book is named.
bool ParsePrintArguments(const QStringList& args, PrintCommandOptions* options, QString* error) {
    // The position of a word in its list is the number stored, and RunPrintCommand uses it as an
    // index into the form's option buttons: "compact" stores 2 and checks optPlannerType[2].
    // Reordering a list would pick another button.
    static const QStringList kinds{QStringLiteral("person"), QStringLiteral("business")};
    static const QStringList reports{QStringLiteral("addresses"), QStringLiteral("birthdays"),
                                     QStringLiteral("planner"),   QStringLiteral("lined"),
                                     QStringLiteral("notes"),     QStringLiteral("labels")};
    static const QStringList sizes{QStringLiteral("large"), QStringLiteral("classic"),
                                   QStringLiteral("compact"), QStringLiteral("mini")};
    static const QStringList sides{QStringLiteral("left"), QStringLiteral("right")};
    options->outputDir = QDir::currentPath();
    bool bookGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Takes the argument after the option by moving i on, so the caller finds the value at
        // args.at(i) and the loop then steps past it. For "--size mini" at 0 and 1, i becomes 1
        // and plannerSize 3. An empty list of choices accepts whatever text follows and leaves the
        // target alone.
        auto value = [&](const QStringList& choices, int* target) {
            if (i + 1 >= args.size()) {
                *error = QCoreApplication::translate("CommandLine", "%1 needs a value").arg(arg);
                return false;
            }
            const QString v = args.at(++i);
            if (choices.isEmpty()) {
                return true;
            }
            *target = IndexOf(choices, v);
            if (*target < 0) {
                *error = QCoreApplication::translate("CommandLine", "%1: \"%2\" is not one of %3")
                             .arg(arg, v, choices.join(QLatin1Char('|')));
                return false;
            }
            return true;
        };
        int unused = 0;
        if (arg == QLatin1String("--kind")) {
            if (!value(kinds, &options->kind)) {
                return false;
            }
        } else if (arg == QLatin1String("--report")) {
            if (!value(reports, &options->reportType)) {
                return false;
            }
        } else if (arg == QLatin1String("--size")) {
            if (!value(sizes, &options->plannerSize)) {
                return false;
            }
        } else if (arg == QLatin1String("--side")) {
            if (!value(sides, &options->side)) {
                return false;
            }
        } else if (arg == QLatin1String("--group") || arg == QLatin1String("--month")) {
            // Both spellings fill the same field, and the last one given wins. Whether the text
            // fits the report is known only once the form has its entries, so RunPrintCommand
            // checks it.
            if (!value({}, &unused)) {
                return false;
            }
            options->group = args.at(i);
        } else if (arg == QLatin1String("--output")) {
            if (!value({}, &unused)) {
                return false;
            }
            options->outputDir = args.at(i);
        } else if (arg == QLatin1String("--both-lines")) {
            options->bothLines = true;
        } else if (arg == QLatin1String("--all-pages")) {
            options->allPages = true;
        } else if (arg == QLatin1String("--trim-lines")) {
            options->trimLines = true;
        } else if (arg == QLatin1String("--crop-marks")) {
            options->cropMarks = true;
        } else if (arg == QLatin1String("--whole-sheets")) {
            options->wholeSheets = true;
        } else if (arg == QLatin1String("--records-per-page")) {
            if (!value({}, &unused)) {
                return false;
            }
            bool number = false;
            options->recordsPerPage = args.at(i).toInt(&number);
            // 0 is refused because in the struct it stands for the stored number. 99 is only the
            // outer bound; the limit of the chosen report is applied in RunPrintCommand.
            if (!number || options->recordsPerPage < 1 || options->recordsPerPage > 99) {
                *error =
                    QCoreApplication::translate(
                        "CommandLine", "--records-per-page: \"%1\" is not a number from 1 to 99")
                        .arg(args.at(i));
                return false;
            }
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            // Stops at once, so arguments after --help are not checked, while a bad one before it
            // has already returned false.
            options->help = true;
            return true;
        } else if (arg.startsWith(QLatin1Char('-')) || bookGiven) {
            *error = QCoreApplication::translate("CommandLine", "unknown argument %1").arg(arg);
            return false;
        } else {
            // Reached by the first argument without a leading dash; a second one is refused above
            // as unknown.
            options->bookDir = arg;
            bookGiven = true;
        }
    }
    return true;
}

// Returns 1 when the book, the output folder or the database fails, a warning came up or nothing
// was printed, and 2 when the form does not offer a choice that was asked for.
int RunPrintCommand(const PrintCommandOptions& options) {
    if (!BookExists(options.bookDir)) {
        return 1;
    }
    if (!QDir().mkpath(options.outputDir)) {
        Complain(
            QCoreApplication::translate("CommandLine", "cannot create %1").arg(options.outputDir));
        return 1;
    }
    // The screen saves every choice it is given; a scratch copy of the settings keeps the
    // user's saved choices as they are.
    QTemporaryDir scratch(ScratchFolder() + QStringLiteral("/quorvane-print-XXXXXX"));
    const QString scratchSettings = scratch.filePath(QStringLiteral("settings.ini"));
    QFile::copy(SettingsStore::DefaultPath(), scratchSettings);
    // QFile::copy carries the permissions over, so a read-only settings file would give a scratch
    // copy that the form could not save to.
    QFile::setPermissions(scratchSettings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    SettingsStore settings(scratchSettings);
    // Asked of a separate store rather than the scratch one; a problem is reported, but the run
    // goes on.
    if (const QString problem = SettingsStore().Problem(); !problem.isEmpty()) {
        std::fprintf(stderr, "quorvane: %s\n", qPrintable(problem));
    }
    CommandLinePrompter prompter(options.trimLines);
    NoHelp help;
    AppFrame frame(QDir(options.bookDir).absolutePath(), settings, prompter, help);
    frame.EndHook = [] {};
    frame.AppName =
        settings.GetSetting(GlobalSettingsApp, QStringLiteral("Databases"), frame.ProgramDir);
    if (frame.AppName.isEmpty()) {
        frame.AppName = DefaultAppName;
    }
    frame.CurrentTable = options.kind == 1 ? QStringLiteral("Business") : QStringLiteral("Person");
    // Progress goes to stderr, which leaves stdout to the paths of the PDF files.
    frame.MakeProgress = [](QWidget*) -> std::unique_ptr<Progress> {
        return std::make_unique<TerminalProgress>(stderr);
    };
    frame.LoadSystemDirectory();
    if (!frame.OpenAppDatabase()) {
        return 1;
    }
    qputenv("QUORVANE_PRINT_TO_PDF", QDir(options.outputDir).absolutePath().toLocal8Bit());
    // The list of written files may already hold entries, so its length is kept: with 2 entries
    // before the run, mid(2) later starts at the third.
    const int before = static_cast<int>(engine::PEWrittenFiles().size());
    {
        frmPrint form(frame);
        form.SetWritesFactoryMargins(false); // the scratch settings go with the run
        form.Load();
        // Kind, size, report, batch, both lines and side are set on every run, so an option left
        // out means its default in PrintCommandOptions. Crop marks, whole sheets and records per
        // page are touched further down only when given, which keeps their stored values
        // otherwise.
        form.optRecords[size_t(options.kind)]->setChecked(true);
        form.optPlannerType[size_t(options.plannerSize)]->setChecked(true);
        form.optReportType[size_t(options.reportType)]->setChecked(true);
        form.chkBatchReport->setChecked(options.allPages);
        form.chkPrintBothAddressFields->setChecked(options.bothLines);
        form.optSideOfPage[size_t(options.side)]->setChecked(true);
        if (!options.group.isEmpty()) {
            // Looked up after the kind and report are chosen, as the entry must belong to this
            // report. The match covers the whole text but ignores case: "a/b" finds "A/B", while
            // "A" alone finds nothing.
            const int index = form.cboPrint->findText(options.group, Qt::MatchFixedString);
            if (index < 0) {
                Complain(QCoreApplication::translate(
                             "CommandLine", "\"%1\" is not a letter group or month of this report")
                             .arg(options.group));
                return 2;
            }
            form.cboPrint->setCurrentIndex(index);
        }
        // setChecked also works on a disabled box, so the tick proves nothing; the enabled state
        // tells whether the form offers the choice. It is read here, after the other choices are
        // made.
        if (options.allPages && !form.chkBatchReport->isEnabled()) {
            Complain(QCoreApplication::translate("CommandLine",
                                                 "--all-pages is not offered for this report"));
            return 2;
        }
        if (options.bothLines && !form.chkPrintBothAddressFields->isEnabled()) {
            Complain(QCoreApplication::translate("CommandLine",
                                                 "--both-lines is not offered for this report"));
            return 2;
        }
        if (options.cropMarks) {
            form.chkCropMarks->setChecked(true);
        }
        if (options.wholeSheets) {
            form.chkWholeSheets->setChecked(true);
        }
        if (options.recordsPerPage > 0) {
            // Birthday reports have their own box and their own limit; the other reports use the
            // address ones.
            const bool birthdays = options.reportType == Birthdays;
            QLineEdit* box =
                birthdays ? form.txtNumberOfBirthdayRecords : form.txtNumberOfAddressRecords;
            if (options.recordsPerPage > MaxRecordsPerPage(birthdays ? QStringLiteral("Birthday")
                                                                     : QStringLiteral("Address"))) {
                Complain(QCoreApplication::translate(
                             "CommandLine", "--records-per-page: at most %1 for this report")
                             .arg(MaxRecordsPerPage(birthdays ? QStringLiteral("Birthday")
                                                              : QStringLiteral("Address"))));
                return 2;
            }
            box->setText(QString::number(options.recordsPerPage));
        }
        // What the screen would say beside the records per page.
        if (options.allPages && !form.lblRecordsPerPageNote->text().isEmpty()) {
            for (const QString& line :
                 form.lblRecordsPerPageNote->text().split(QLatin1Char('\n'))) {
                std::fprintf(stderr, "quorvane: %s\n", qPrintable(line));
            }
        }
        // The click handlers are called directly, print before close, and what they ask is
        // answered by the prompter.
        form.cmdPrint_Click();
        form.cmdClose_Click();
    }
    const QStringList written = engine::PEWrittenFiles().mid(before);
    for (const QString& file : written) {
        std::printf("%s\n", qPrintable(QDir::toNativeSeparators(file)));
    }
    // A warning gives 1 even when some PDFs were written; their paths have been listed by then.
    if (prompter.failed || written.isEmpty()) {
        if (written.isEmpty()) {
            Complain(QCoreApplication::translate("CommandLine", "nothing was printed"));
        }
        return 1;
    }
    return 0;
}

} // namespace zuk

// Whole-process scenarios on a book, timed inside and from outside by bench/run:
//   zuk-bench-run startup DIR        start-up to the first record shown, then quit
//   zuk-bench-run report DIR         one address group (R/S) printed to the PDF folder
//   zuk-bench-run batch DIR          every address page of the book previewed
//   zuk-bench-run labels DIR CSV     every person's label printed; the label rows into CSV
//   zuk-bench-run memo DIR SHAPE     a 1 MB memo (line, lines or words) loaded, emptied,
//                                    typed into, pasted, scrolled and saved on each detail
//                                    screen (the book is changed: run it on a copy)
//   zuk-bench-run import DIR FILE    a .vcf or .csv file imported into the book
//   zuk-bench-run export DIR FILE    the whole book exported to a .vcf or .csv file
//   zuk-bench-run list-all DIR       every person put in the address list (for the labels)
// Each prints "key value" lines: ms, jobs, rss_mib, peak_mib (import/export: ms, the counts,
// peak_mib).
#include "BenchBook.h"
#include "app/CachedStyle.h"
#include "data/Database.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "engine/PrintEngine.h"
#include "exchange/BookExchange.h"
#include "main/frmMain.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

void Report(const char* key, double value) {
    std::printf("%s %.3f\n", key, value);
}

int Startup(BenchBook& book) {
    auto app = book.MakeFrame();
    frmMain window(*app);
    if (!window.Load() || app->Ended) {
        return 1;
    }
    window.show();
    QTimer::singleShot(0, qApp, &QApplication::quit);
    QApplication::exec();
    Report("records", double(app->PersonIds.size()));
    Report("peak_mib", PeakResidentMiB());
    return 0;
}

// Writes the label work table as CSV, the rows another label program gets.
bool WriteLabelCsv(zuk::AppFrame& app, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    zuk::Error error;
    sqlite3_stmt* stmt = app.Db.Prepare(
        QStringLiteral("SELECT ConcatenatedName, AddressOne, CityStateZipCountry FROM "
                       "TempDayPlannerPerson ORDER BY rowid"),
        {}, &error);
    if (!stmt) {
        return false;
    }
    auto quote = [](QString s) {
        return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    QByteArray out("Name,Address,CityLine\n");
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        out += (quote(zuk::Database::ColumnValue(stmt, 0).toString()) + QLatin1Char(',') +
                quote(zuk::Database::ColumnValue(stmt, 1).toString()) + QLatin1Char(',') +
                quote(zuk::Database::ColumnValue(stmt, 2).toString()) + QLatin1Char('\n'))
                   .toUtf8();
    }
    sqlite3_finalize(stmt);
    return file.write(out) == out.size();
}

int Print(BenchBook& book, const QString& what, const QString& csv) {
    auto app = book.MakeFrame();
    app->AppName = BenchBookName;
    app->SystemDir = zuk::FindSystemDirectory();
    if (!app->OpenAppDatabase()) {
        return 1;
    }
    frmPrint form(*app);
    form.Load();
    form.optPlannerType[1]->setChecked(true);
    const bool labels = what == QLatin1String("labels");
    form.optReportType[size_t(labels ? zuk::Labels : zuk::Addresses)]->setChecked(true);
    if (what == QLatin1String("report")) {
        form.cboPrint->setCurrentIndex(form.cboPrint->findText(QStringLiteral("R/S")));
    } else {
        form.chkBatchReport->setChecked(true);
    }
    book.prompter.SayNo = labels; // no picking of single labels
    const int before = int(zuk::engine::PEWrittenFiles().size());
    QElapsedTimer t;
    t.start();
    (what == QLatin1String("batch") ? form.cmdPreview : form.cmdPrint)->click();
    zuk::AppFrame::DoEvents();
    Report("ms", double(t.nsecsElapsed()) / 1e6);
    Report("jobs", double(form.OpenJobs.size()));
    Report("files", double(zuk::engine::PEWrittenFiles().size() - before));
    Report("boxes", book.prompter.Boxes);
    Report("rss_mib", ResidentMiB());
    Report("peak_mib", PeakResidentMiB());
    for (const QString& file : zuk::engine::PEWrittenFiles().mid(before)) {
        std::printf("file %s\n", qPrintable(file));
    }
    if (labels && !csv.isEmpty() && !WriteLabelCsv(*app, csv)) {
        return 1;
    }
    return 0;
}

// 1 MiB of text: one unbroken line, short lines, or words on one line.
QString MemoOfShape(const QString& shape) {
    const int size = 1 << 20;
    QString text;
    text.reserve(size);
    int i = 0;
    while (text.size() < size) {
        const QChar c = QLatin1Char(char('a' + i % 26));
        ++i;
        if (shape == QLatin1String("lines") && i % 40 == 0) {
            text += QLatin1Char('\n');
        } else if (shape == QLatin1String("words") && i % 7 == 0) {
            text += QLatin1Char(' ');
        } else {
            text += c;
        }
    }
    return text;
}

// Milliseconds of `step` and the painting after it.
double Timed(QWidget* screen, const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    QCoreApplication::processEvents();
    screen->repaint();
    return double(t.nsecsElapsed()) / 1e6;
}

void Key(QWidget* box, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

// Load (with the first paint), the memo emptied, a letter typed and the memo pasted after it, a
// key typed at the end and at the start, the caret to the end, and the save; each as
// "<screen>_<step>_ms".
void MemoSteps(const char* name, QDialog* screen, QPlainTextEdit* memo,
               const std::function<void()>& load, const std::function<void()>& save,
               const QString& text) {
    const auto report = [name](const char* step, double ms) {
        std::printf("%s_%s_ms %.3f\n", name, step, ms);
        std::fflush(stdout);
    };
    report("load", Timed(screen, [&] {
               load();
               screen->show();
           }));
    memo->setFocus();
    report("clear", Timed(screen, [&] {
               memo->selectAll();
               Key(memo, Qt::Key_Delete);
           }));
    // A memo of one letter: pasting into it is the step where the box changes wrap mode.
    report("type_empty", Timed(screen, [&] { Key(memo, Qt::Key_C, {}, QStringLiteral("c")); }));
    QApplication::clipboard()->setText(text);
    report("paste", Timed(screen, [&] { memo->paste(); }));
    report("type_end", Timed(screen, [&] {
               memo->moveCursor(QTextCursor::End);
               Key(memo, Qt::Key_A, {}, QStringLiteral("a"));
           }));
    report("type_start", Timed(screen, [&] {
               memo->moveCursor(QTextCursor::Start);
               Key(memo, Qt::Key_B, {}, QStringLiteral("b"));
           }));
    report("scroll_end", Timed(screen, [&] { Key(memo, Qt::Key_End, Qt::ControlModifier); }));
    report("save", Timed(screen, save));
}

int Memo(BenchBook& book, const QString& shape) {
    auto app = book.MakeFrame();
    app->AppName = BenchBookName;
    if (!app->OpenAppDatabase()) {
        return 1;
    }
    const QString text = MemoOfShape(shape);
    zuk::Error error;
    const QString person =
        app->Db.Scalar(QStringLiteral("SELECT MIN(PersonID) FROM Dependent"), {}, &error)
            .toString();
    const QString business =
        app->Db.Scalar(QStringLiteral("SELECT MIN(BusinessID) FROM Business"), {}, &error)
            .toString();
    if (person.isEmpty() || business.isEmpty() ||
        !app->Db.Execute(QStringLiteral("UPDATE Person SET Memo = ? WHERE ID = ?"), {text, person},
                         &error) ||
        !app->Db.Execute(QStringLiteral("UPDATE Business SET Memo = ? WHERE BusinessID = ?"),
                         {text, business}, &error) ||
        !app->Db.Execute(QStringLiteral("UPDATE Dependent SET Memo = ? WHERE PersonID = ?"),
                         {text, person}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.Description));
        return 1;
    }
    {
        frmPMemo screen(*app, person);
        MemoSteps(
            "person", &screen, screen.txtPMemo, [&] { screen.Load(); },
            [&] { screen.cmdClose->click(); }, text);
    }
    {
        frmBMemo screen(*app, business);
        MemoSteps(
            "business", &screen, screen.txtBMemo, [&] { screen.Load(); },
            [&] { screen.cmdClose->click(); }, text);
    }
    {
        frmDependent screen(*app, person, QStringLiteral("A"), QStringLiteral("B"));
        MemoSteps(
            "dependent", &screen, screen.txtMemo, [&] { screen.Load(); },
            [&] { screen.cmdSave->click(); }, text);
    }
    const bool stored = app->Db
                            .Scalar(QStringLiteral("SELECT length(Memo) FROM Person WHERE ID = ?"),
                                    {person}, &error)
                            .toLongLong() == text.size() + 3;
    Report("boxes", book.prompter.Boxes);
    Report("stored", stored ? 1 : 0);
    Report("peak_mib", PeakResidentMiB());
    return stored ? 0 : 1;
}

QString BookFile(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("ZUK.mdb"));
}

// The import and export commands' own calls, without the summary box.
int Exchange(const QString& what, const QString& dir, const QString& file) {
    QElapsedTimer t;
    t.start();
    if (what == QLatin1String("import")) {
        zuk::exchange::ImportReport report;
        QString error;
        if (!zuk::exchange::ImportFile(BookFile(dir), file, &report, &error)) {
            std::fprintf(stderr, "zuk-bench-run: %s\n", qPrintable(error));
            return 1;
        }
        Report("ms", double(t.nsecsElapsed()) / 1e6);
        Report("persons", report.added.persons);
        Report("businesses", report.added.businesses);
        Report("dependents", report.added.dependents);
        Report("skipped", report.notes.Skipped());
    } else {
        QString message;
        if (!zuk::exchange::ExportFile(BookFile(dir), file, &message)) {
            std::fprintf(stderr, "zuk-bench-run: %s\n", qPrintable(message));
            return 1;
        }
        Report("ms", double(t.nsecsElapsed()) / 1e6);
    }
    Report("peak_mib", PeakResidentMiB());
    return 0;
}

int ListAll(const QString& dir) {
    zuk::Database db;
    zuk::Error error;
    if (!db.Open(BookFile(dir), &error) ||
        !db.Execute(QStringLiteral("UPDATE Person SET AddressList = 1"), &error)) {
        std::fprintf(stderr, "zuk-bench-run: %s\n", qPrintable(error.Description));
        return 1;
    }
    Report("persons",
           db.Scalar(QStringLiteral("SELECT count(*) FROM Person"), {}, &error).toDouble());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: zuk-bench-run startup|report|batch|labels|memo DIR [CSV|SHAPE]\n"
                     "       zuk-bench-run import|export DIR FILE\n"
                     "       zuk-bench-run list-all DIR\n");
        return 2;
    }
    const QString first = QString::fromLocal8Bit(argv[1]);
    if (first == QLatin1String("list-all")) {
        QCoreApplication core(argc, argv);
        return ListAll(QString::fromLocal8Bit(argv[2]));
    }
    if (first == QLatin1String("import") || first == QLatin1String("export")) {
        if (argc < 4) {
            return 2;
        }
        // as the command line runs them: no widgets
        QCoreApplication core(argc, argv);
        return Exchange(first, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    zuk::UseCachedStyle(); // as the program does
    const QString what = QString::fromLocal8Bit(argv[1]);
    BenchBook book(QString::fromLocal8Bit(argv[2]));
    if (what == QLatin1String("startup")) {
        return Startup(book);
    }
    if (what == QLatin1String("memo")) {
        return Memo(book, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("line"));
    }
    return Print(book, what, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
}

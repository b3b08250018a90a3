/*
 * Runs print jobs that callers address by number: a job is opened, told its target, margins and
 * address book, and then started. Starting it loads the template, checks that it fits the paper,
 * reads the rows and lays out the pages. These go into an open sheet side if there is one;
 * otherwise to a preview, gathered or in a window of its own, or into a PDF document that is kept
 * in a folder or handed to the printer. One Engine object from State() holds everything between
 * calls, so jobs started between a Begin and its End join what was begun. Failures come back as a
 * return value, with the reason in the job or in *error.
 */
#include "engine/PrintEngine.h"

#include "data/Database.h"
#include "data/Progress.h"
#include "data/TextRules.h"
#include "engine/Calibration.h"
#include "engine/Layout.h"
#include "engine/Output.h"
#include "engine/Painter.h"
#include "engine/PreviewWindow.h"
#include "engine/Template.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace zuk::engine {

namespace {

// The settings gathered before a start, and in `error` and `stopped` the outcome of the latest
// one. The window and its owner are held by QPointer because either may be destroyed elsewhere;
// they then read as null instead of dangling.
struct Job {
    QString reportFile;
    bool toWindow = false;
    qint16 copies = 1;
    QString title;
    QRect windowRect;
    QMargins margins;
    QString database;
    QString error;
    QPointer<PreviewWindow> preview;
    QPointer<QWidget> owner;
    bool blank = false;
    bool plannerPage = false;
    bool rightSide = false;
    bool cropMarks = false;
    bool calibration = false;
    QString pageName;
    bool stopped = false;
};

// The output that printed jobs go into: one PDF file in the PDF folder, or one printer job
// (a PDF in a spool folder of its own until the queue takes it).
struct Document {
    QString title;
    // A copy taken when the document begins, so options set later do not change a document under
    // way.
    OutputOptions output;
    int copies = 1;
    // Deletes its folder when destroyed; stays null when the output is a PDF folder.
    std::unique_ptr<QTemporaryDir> spool;
    std::unique_ptr<PdfFile> file;
    // Counts painted sides, not pieces of paper: an odd count means that the next side is the back
    // of a pair.
    int sheets = 0;
    TwoSided sides = TwoSided::No; // its even pages are the backs of its odd ones
    QString error;                 // the first failure; the document is lost
};

// The side of a sheet that the jobs started since PEBeginSheet draw on together.
struct SheetGroup {
    std::vector<Page> pages;
    SheetSide side;
    // Tells a side that no job drew on from one that did; without a job, `toWindow` says nothing
    // and PEEndSheet decides by whether a preview is open.
    bool anyJob = false;
    bool toWindow = false;
    QString title;
};

// The preview jobs gathered since PEBeginPreview, for one window.
struct PreviewGather {
    QString title;
    bool paired = false;
    std::vector<Page> pages;
    std::vector<SheetSide> sides;
    // The gathered window opens for this job and takes its owner and its rectangle. 0 is no job's
    // number.
    qint16 lastJob = 0;
};

// The engine's own connection to a book, kept from job to job while the path names the same
// file (device and inode).
struct Reader {
    QString path;
    QByteArray identity;
    Database db;
};

struct Engine {
    std::unique_ptr<Reader> reader;
    bool open = false;
    qint16 nextJob = 1;
    // A map keeps its entries in place, so a Job pointer stays good while other jobs are opened or
    // closed.
    std::map<qint16, Job> jobs;
    OutputOptions output;
    // Once the caller has set options, opening the engine again no longer takes the folder from
    // the environment.
    bool outputSet = false;
    // Error texts waiting to be fetched, each under a handle of its own.
    std::map<quintptr, QString> texts;
    quintptr nextText = 1;
    QStringList written;
    std::unique_ptr<Document> document;
    std::unique_ptr<SheetGroup> sheet;
    std::unique_ptr<PreviewGather> preview;
    Progress* progress = nullptr;
    qint64 progressDone = 0;
    // No value means that the printer has not been asked yet, which is different from a border of
    // zero.
    std::optional<QMargins> border; // of the printer and paper set now, once asked for
};

Engine& State() {
    static Engine engine;
    return engine;
}

// Kept apart from the engine's state: closing the engine does not undo the program's seam.
AskFunction& AskSeam() {
    static AskFunction ask;
    return ask;
}

// A function set by the program answers in place of the message boxes. A failure leaves nothing to
// choose, so it returns true once it has been shown.
bool Ask(const QString& text, const QString& title, MessageKind kind) {
    if (AskSeam()) {
        return AskSeam()(text, title, kind);
    }
    if (kind == MessageKind::Failure) {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
        return true;
    }
    return QMessageBox::information(QApplication::activeWindow(), title, text,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

Job* Find(qint16 job) {
    auto& jobs = State().jobs;
    const auto it = jobs.find(job);
    return it == jobs.end() ? nullptr : &it->second;
}

QString Quote(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Opening a book is spared when the path and the file's identity both match the last one. A file
// replaced under the same name has another inode, usually, and is opened anew; a path that cannot
// be examined leaves the identity empty and is never reused.
Database* BookReader(const QString& database, Error* e) {
    Engine& engine = State();
    QByteArray identity;
    struct stat st {};
    if (::stat(QFile::encodeName(database).constData(), &st) == 0) {
        identity = QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(st.st_ino);
    }
    if (engine.reader && !identity.isEmpty() && engine.reader->path == database &&
        engine.reader->identity == identity) {
        return &engine.reader->db;
    }
    // The old connection is closed before the new one is tried, so after a failure the engine
    // holds none and the next job starts afresh.
    engine.reader.reset();
    auto reader = std::make_unique<Reader>();
    if (!reader->db.OpenForReading(database, e)) {
        return nullptr;
    }
    reader->path = database;
    reader->identity = identity;
    engine.reader = std::move(reader);
    return &engine.reader->db;
}

// The template's rows from the book, read through a connection of the engine's own.
bool ReadRows(const Template& t, const QString& database, std::vector<Row>* rows, QString* error) {
    // A template that names no table is complete without rows, which counts as success.
    if (t.table.isEmpty()) {
        return true;
    }
    Error e;
    Database* reader = BookReader(database, &e);
    if (!reader) {
        *error = e.Description;
        return false;
    }
    Database& db = *reader;
    QStringList columns;
    // The table's own field names, in lower case so that a template may spell them differently. A
    // table that does not exist yields no rows here, which the check below reports.
    if (sqlite3_stmt* info = db.PrepareCached(
            QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.table}, &e)) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            columns.append(Database::ColumnValue(info, 0).toString().toLower());
        }
        db.Release(info);
    }
    if (columns.isEmpty()) {
        *error =
            QCoreApplication::translate(
                "PrintEngine", "The address book '%1' has no table %2, which the report reads.")
                .arg(QDir::toNativeSeparators(database), t.table);
        return false;
    }
    QStringList order;
    QVariantList values;
    for (const OrderKey& key : t.order) {
        if (!columns.contains(key.column.toLower())) {
            *error = QCoreApplication::translate(
                         "PrintEngine", "The table %1 has no field %2 to order the report by.")
                         .arg(t.table, key.column);
            return false;
        }
        // The comparison is 1 for rows equal to the given value and 0 for others, so descending
        // order brings the matching rows to the front; IS gives a plain 0 or 1 for nulls too.
        // Values are appended in the order of their question marks.
        if (key.first) {
            order.append(QStringLiteral("(%1 IS ?) DESC").arg(Quote(key.column)));
            values.append(*key.first);
        } else {
            // Texts in the order of names; numbers as they are.
            order.append(NameOrderSql(Quote(key.column)) +
                         (key.descending ? QStringLiteral(" DESC") : QString()));
        }
    }
    // Rows that tie keep the order they were written in.
    order.append(QStringLiteral("rowid"));
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                            .arg(Quote(t.table), order.join(QStringLiteral(", ")));
    sqlite3_stmt* stmt = db.PrepareCached(sql, values, &e);
    if (!stmt) {
        *error = e.Description;
        return false;
    }
    const int count = sqlite3_column_count(stmt);
    // The rows are keyed by lower-case names, collected once before the loop rather than for each
    // row.
    QStringList names;
    for (int c = 0; c < count; ++c) {
        names.append(QString::fromUtf8(sqlite3_column_name(stmt, c)).toLower());
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < count; ++c) {
            row.insert(names[c], Database::ColumnValue(stmt, c));
        }
        rows->push_back(std::move(row));
    }
    db.Release(stmt);
    // The loop ends on an error just as it does after the last row; only SQLITE_DONE proves that
    // the table was read to its end. Rows gathered before an error are already in *rows, so the
    // caller must go by the result.
    if (rc != SQLITE_DONE) {
        *error = QCoreApplication::translate("PrintEngine", "The table %1 could not be read: %2")
                     .arg(t.table, db.LastError(rc).Description);
        return false;
    }
    return true;
}

QString PaperName(QPageSize::PageSizeId paper) {
    return paper == QPageSize::A4
               ? QCoreApplication::translate("PrintEngine", "A4", "paper size")
               : QCoreApplication::translate("PrintEngine", "Letter", "paper size");
}

// From inches to twips: Letter, 8.5 by 11, becomes 12240 by 15840. Crop marks start out empty and
// are added by the caller.
Sheet SheetFor(const Job& job, QPageSize::PageSizeId paper) {
    Sheet sheet;
    const QSizeF inches = QPageSize(paper).size(QPageSize::Inch);
    sheet.size = QSize(qRound(inches.width() * 1440), qRound(inches.height() * 1440));
    sheet.margins = job.margins;
    return sheet;
}

// One step of the progress; false when it asks the work to stop.
bool StepProgress(qint64 steps) {
    // Keeps the running total itself, since the progress takes the amount done so far and not the
    // increase. Without a progress nothing can ask for a stop.
    Engine& e = State();
    if (!e.progress) {
        return true;
    }
    e.progressDone += steps;
    return e.progress->Step(e.progressDone);
}

std::unique_ptr<Document> NewDocument(const QString& title) {
    auto doc = std::make_unique<Document>();
    doc->title = title;
    doc->output = State().output;
    return doc;
}

// The document's file, started with its first sheet.
bool StartFile(Document& doc) {
    // Called before every side but does its work once, so a document that never gets a side leaves
    // no file behind.
    if (doc.file) {
        return true;
    }
    QString folder = doc.output.pdfFolder;
    if (folder.isEmpty()) {
        QString why;
        // Asked before the spool folder is made, so a missing printer is reported without anything
        // being written.
        if (!PrinterAvailable(doc.output.printerName, &why)) {
            doc.error = why;
            return false;
        }
        doc.spool = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/quorvane-print-XXXXXX"));
        if (!doc.spool->isValid()) {
            doc.error =
                QCoreApplication::translate("PrintEngine",
                                            "The report could not be prepared for the printer: "
                                            "no room for it in the folder '%1' (%2).")
                    .arg(QDir::toNativeSeparators(QDir::tempPath()), doc.spool->errorString());
            return false;
        }
        folder = doc.spool->path();
    } else if (!QDir().mkpath(folder)) {
        doc.error = QCoreApplication::translate(
                        "PrintEngine", "The folder '%1' for printed reports could not be made.")
                        .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // Held locally until it opens; a document's `file` is therefore set only when it can be
    // painted on.
    auto file = std::make_unique<PdfFile>();
    if (!file->Open(folder, doc.title, doc.output.paper, &doc.error)) {
        return false;
    }
    doc.file = std::move(file);
    return true;
}

// A document that could not be written is ended and removed, its reason kept; false then.
bool Intact(Document& doc) {
    // With no file, or one that is well, the answer is whether an earlier error was noted.
    if (!doc.file || !doc.file->Failed()) {
        return doc.error.isEmpty();
    }
    QString why;
    QString unused;
    doc.file->Finish(&unused, &why); // fails, and removes what was written
    doc.file.reset();
    doc.error = why;
    return false;
}

// Paints one side of a sheet as the document's next page: moved by the output's shift, and
// turned half way round where it is the back of a sheet that turns on its short edge. False
// with the document's error when it cannot take it.
bool PaintSideInto(Document& doc, const SheetSide& side, const std::vector<Page>& pages) {
    // After the first failure the document refuses every further side, and the first reason is the
    // one that remains.
    if (!doc.error.isEmpty() || !StartFile(doc)) {
        return false;
    }
    // The newly opened file already has its first page; asking for one there would put a blank
    // page in front.
    if (doc.sheets > 0 && !doc.file->NewPage()) {
        return Intact(doc);
    }
    QPainter& painter = doc.file->Painter();
    // Restored after the side, otherwise the shift and the turn would add up from page to page.
    painter.save();
    // The printer's error lies in the page as the printer takes it, so a back turned round
    // moves the same way as a front.
    painter.translate(doc.output.shift);
    // `sheets` has not yet counted this side, so an odd number means a back. Moving to the far
    // corner and turning by 180 degrees takes a point (x, y) to (width - x, height - y), which
    // keeps the page on the paper.
    if (doc.sides == TwoSided::ShortEdge && doc.sheets % 2 == 1) {
        const QSizeF inches = QPageSize(doc.output.paper).size(QPageSize::Inch);
        painter.translate(inches.width() * PdfFile::Resolution,
                          inches.height() * PdfFile::Resolution);
        painter.rotate(180);
    }
    PaintSide(painter, PdfFile::Resolution, side, pages);
    painter.restore();
    ++doc.sheets;
    return Intact(doc);
}

// Each page a side of its own, on the same sheet.
std::vector<SheetSide> SidesOf(const std::vector<Page>& pages, const Sheet& sheet,
                               const SheetGuides& guides, const QString& name) {
    // Side i shows page i of this list. A caller that adds the pages to a longer list has to raise
    // these numbers by the pages already there.
    std::vector<SheetSide> sides(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        sides[i].placements.push_back(Placement{int(i), sheet, guides, name});
    }
    return sides;
}

// Paints the pages onto the document's sheets, `copies` times. False with the document's
// error when it cannot take them; *stopped when the progress asked to stop.
bool PaintInto(Document& doc, const std::vector<Page>& pages, const Sheet& sheet, int copies,
               bool* stopped) {
    const std::vector<SheetSide> sides = SidesOf(pages, sheet, SheetGuides(), QString());
    // Copies come out collated, the whole report and then the whole report again; a count of zero
    // or less still prints once.
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (const SheetSide& side : sides) {
            if (!PaintSideInto(doc, side, pages)) {
                return false;
            }
            if (!StepProgress(1)) {
                *stopped = true;
                // Being stopped is not a failure: the sides painted so far stay in the document,
                // and the caller learns of it through *stopped.
                return true;
            }
        }
    }
    return true;
}

// Closes the PDF and delivers it. A file in a PDF folder is kept and its path recorded; one in the
// spool folder goes to the printer's queue and is removed again.
bool FinishDocument(Document& doc, QString* error) {
    if (!doc.error.isEmpty()) {
        *error = doc.error;
        return false;
    }
    if (!doc.file) {
        return true; // nothing was printed into it
    }
    QString path;
    const bool finished = doc.file->Finish(&path, error);
    doc.file.reset();
    if (!finished) {
        return false;
    }
    if (!doc.output.pdfFolder.isEmpty()) {
        State().written.append(path);
        return true;
    }
    PrinterJob job;
    job.printer = doc.output.printerName;
    job.title = doc.title;
    job.paper = doc.output.paper;
    // Larger than 1 only for a document that a single job made for itself; in a shared one the
    // pages are repeated while painting.
    job.copies = doc.copies;
    job.sides = doc.sides;
    int id = 0;
    const bool taken = SubmitToPrinter(job, path, &id, error);
    // Removed whether or not the queue took it; `taken` keeps the answer for the caller.
    QFile::remove(path);
    doc.spool.reset();
    return taken;
}

TwoSided OutputTwoSided(const OutputOptions& output) {
    // A PDF folder counts as printing both sides, and on the long edge, so that PaintSideInto
    // leaves the backs upright.
    return output.pdfFolder.isEmpty() ? PrinterTwoSided(output.printerName) : TwoSided::LongEdge;
}

// Prints sides as a document of their own, for a preview's Print button. Paired sides go out
// as one two-sided document where the output prints both sides; otherwise the fronts first, and
// the backs once the user has turned the sheets over.
bool PrintAlone(const QString& title, const std::vector<Page>& pages,
                const std::vector<SheetSide>& sides, bool paired, QString* error) {
    // Paints every `step`-th side from `first` on and finishes the document: 0 and 1 take all
    // sides, 0 and 2 the fronts, 1 and 2 the backs.
    auto print = [&](const std::unique_ptr<Document>& doc, int first, int step) {
        for (size_t i = size_t(first); i < sides.size(); i += size_t(step)) {
            if (!PaintSideInto(*doc, sides[i], pages)) {
                *error = doc->error;
                return false;
            }
        }
        return FinishDocument(*doc, error);
    };
    const TwoSided two = paired ? OutputTwoSided(State().output) : TwoSided::No;
    if (!paired || two != TwoSided::No) {
        const std::unique_ptr<Document> doc = NewDocument(title);
        doc->sides = two;
        return print(doc, 0, 1);
    }
    if (!print(NewDocument(QCoreApplication::translate("PrintEngine", "%1, fronts").arg(title)), 0,
               2)) {
        return false;
    }
    // Rounded up, because a last front without a back is still a sheet: five sides are three
    // sheets.
    const int sheets = int((sides.size() + 1) / 2);
    // A single side has no back to print. Refusing to go on is not an error either, as the fronts
    // have been printed, so both cases return true.
    if (sides.size() < 2 ||
        !Ask(QCoreApplication::translate("PrintEngine",
                                         "Refeed the %1 sheets that were just printed so that "
                                         "their backs will be printed.\nPress OK to continue.")
                 .arg(sheets),
             QCoreApplication::translate("PrintEngine", "Refeed Pages"), MessageKind::Proceed)) {
        return true;
    }
    return print(NewDocument(QCoreApplication::translate("PrintEngine", "%1, backs").arg(title)), 1,
                 2);
}

// The border of the paper that the output cannot print on: the printer's, asked of its queue
// once for the printer and paper set; none for a PDF folder.
QMargins OutputBorder() {
    // Kept until the options are set again or the engine is closed; opening further previews does
    // not ask the printer again.
    Engine& e = State();
    if (!e.border) {
        e.border = e.output.pdfFolder.isEmpty()
                       ? PrinterBorder(e.output.printerName, e.output.paper)
                       : QMargins();
    }
    return *e.border;
}

// A preview window of its own for a job, placed and owned as the job says.
PreviewWindow* OpenPreview(Job& job, const QString& title, std::vector<Page> pages,
                           std::vector<SheetSide> sides, bool paired) {
    // A job has one window at most, so starting it again replaces the window of the earlier start.
    delete job.preview.data();
    const Engine& e = State();
    const QSizeF inches = QPageSize(e.output.paper).size(QPageSize::Inch);
    const QSize paper(qRound(inches.width() * 1440), qRound(inches.height() * 1440));
    auto* window = new PreviewWindow(
        title, std::move(pages), std::move(sides), paper, paired, OutputBorder(),
        [title](const std::vector<Page>& shown, const std::vector<SheetSide>& on, bool pairs) {
            QString why;
            if (!PrintAlone(title, shown, on, pairs, &why)) {
                Ask(QCoreApplication::translate("PrintEngine",
                                                "The report did not print.\n\nError: %1")
                        .arg(why),
                    QCoreApplication::translate("PrintEngine", "Report did not print"),
                    MessageKind::Failure);
            }
        },
        job.owner.data());
    window->setGeometry(job.windowRect);
    window->show();
    job.preview = window;
    return window;
}

} // namespace

// The fixed field is filled with blanks and then holds as much of the path as fits before the
// closing null. A long path is cut there, possibly inside a character, so the whole of it travels
// in FullPath.
TableLocation MakeTableLocation(const QString& databasePath) {
    TableLocation location;
    std::memset(location.Location, ' ', sizeof location.Location);
    QByteArray bytes = databasePath.toUtf8();
    bytes.truncate(int(sizeof location.Location) - 1);
    std::memcpy(location.Location, bytes.constData(), size_t(bytes.size()));
    location.Location[bytes.size()] = '\0';
    location.FullPath = databasePath;
    return location;
}

qint16 PEOpenEngine() {
    Engine& e = State();
    e.open = true;
    if (!e.outputSet) {
        // An unset variable gives an empty folder, which means output to the printer.
        e.output.pdfFolder = qEnvironmentVariable("QUORVANE_PRINT_TO_PDF");
    }
    return 1;
}

void PECloseEngine() {
    Engine& e = State();
    // The jobs hold their windows by QPointer, which does not own them, so the windows are deleted
    // before the jobs are forgotten. The output options and the list of written files survive
    // closing.
    for (auto& [handle, job] : e.jobs) {
        delete job.preview.data();
    }
    e.jobs.clear();
    e.texts.clear();
    e.reader.reset();
    e.document.reset(); // an unfinished document is left out
    e.sheet.reset();
    e.preview.reset();
    e.border.reset();
    e.progress = nullptr;
    e.open = false;
}

void PESetOutputOptions(const OutputOptions& options) {
    State().output = options;
    State().outputSet = true;
    // The remembered border belonged to the earlier printer and paper; the next preview asks anew.
    State().border.reset();
}

OutputOptions PEOutputOptions() {
    return State().output;
}

qint16 PEOpenPrintJob(const QString& reportFile) {
    Engine& e = State();
    if (e.nextJob <= 0) {
        e.nextJob = 1; // after 32767 jobs in one run the numbers start again
    }
    // After a restart of the count, low numbers may still belong to open jobs and are passed over.
    while (e.jobs.count(e.nextJob) != 0) {
        ++e.nextJob;
    }
    const qint16 handle = e.nextJob++;
    Job job;
    job.reportFile = reportFile;
    e.jobs.emplace(handle, std::move(job));
    return handle;
}

// Only notes the target; nothing is printed until the job is started.
bool PEOutputToPrinter(qint16 job, qint16 copies) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->toWindow = false;
    j->copies = copies;
    return true;
}

// Records where the window will go. It opens when the job is started, or at PEEndPreview when
// previews are being gathered.
bool PEOutputToWindow(qint16 job, const QString& title, int left, int top, int width, int height,
                      quint32, QWidget* parent) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->toWindow = true;
    j->owner = parent;
    j->title = title;
    j->windowRect = QRect(left, top, width, height);
    return true;
}

bool PESetMargins(qint16 job, qint16 left, qint16 right, qint16 top, qint16 bottom) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    // The parameters run left, right, top, bottom, but QMargins takes left, top, right, bottom.
    // Negative margins become 0.
    j->margins = QMargins(qMax<qint16>(0, left), qMax<qint16>(0, top), qMax<qint16>(0, right),
                          qMax<qint16>(0, bottom));
    return true;
}

bool PESetNthTableLocation(qint16 job, qint16 table, const TableLocation& location) {
    Job* j = Find(job);
    // A report reads one table, so only number 0 is accepted.
    if (!j || table != 0) {
        return false;
    }
    // The full path is preferred because the fixed field may have been cut. That field is read up
    // to its null, and never past its own length when there is none.
    j->database =
        location.FullPath.isEmpty()
            ? QString::fromUtf8(location.Location,
                                int(qstrnlen(location.Location, sizeof location.Location)))
            : location.FullPath;
    return true;
}

qint16 PEStartPrintJob(qint16 job, bool) {
    Job* j = Find(job);
    if (!j) {
        return 0;
    }
    Engine& e = State();
    j->error.clear();
    j->stopped = false;
    // A job that joins an open document has to fit that document's paper, even if the options have
    // changed since; a preview or a document of its own uses the current paper.
    const QPageSize::PageSizeId paper =
        !j->toWindow && e.document ? e.document->output.paper : e.output.paper;
    Sheet sheet = SheetFor(*j, paper);
    std::vector<Page> pages;
    SheetGuides guides;
    // A blank page goes before a calibration page, and both before the template, which is not even
    // loaded for them.
    if (j->blank) {
        pages.emplace_back();
    } else if (j->calibration) {
        // The calibration page is made to the full size of the sheet, so it starts at the sheet's
        // corner and the job's margins are dropped.
        sheet.margins = QMargins();
        pages.push_back(CalibrationPage(sheet.size, PaperName(paper)));
    } else {
        Template t;
        if (!LoadTemplate(j->reportFile, &t, &j->error)) {
            return 0;
        }
        // A page that would be cut off by the sheet's edge is not printed at all.
        if (!FitsSheet(t.content, sheet, PaperName(paper), &j->error) ||
            (j->plannerPage &&
             !PlannerPageFits(t, sheet, j->rightSide, PaperName(paper), &j->error))) {
            return 0;
        }
        if (j->plannerPage) {
            // The guides are needed first, since the crop marks are worked out from the page's
            // place on the sheet. The marks belong to the sheet and are printed; the guides are
            // shown in previews only.
            guides = GuidesFor(t, sheet, j->rightSide);
            if (j->cropMarks) {
                sheet.marks = CropMarks(guides.plannerPage, sheet);
            }
        }
        std::vector<Row> rows;
        // Checked only for a template with a table: one without reads nothing and needs no book.
        if (!t.table.isEmpty() && j->database.isEmpty()) {
            j->error = QCoreApplication::translate(
                "PrintEngine", "The report was not told which address book to read.");
            return 0;
        }
        if (!ReadRows(t, j->database, &rows, &j->error)) {
            return 0;
        }
        pages = LayOut(t, rows);
    }
    if (e.sheet) {
        // One page of a whole side of a sheet: drawn when the side ends.
        if (pages.size() > 1) {
            j->error = QCoreApplication::translate("PrintEngine",
                                                   "The report's page does not fit on one page, "
                                                   "which a whole sheet needs: print fewer "
                                                   "records per page.");
            return 0;
        }
        SheetGroup& group = *e.sheet;
        group.anyJob = true;
        // The target and title of the last job on the side hold for the whole side.
        group.toWindow = j->toWindow;
        group.title = j->title;
        for (Page& page : pages) {
            // The page's number is the list's length before the page is added, so the placement
            // must be made first.
            group.side.placements.push_back(
                Placement{int(group.pages.size()), sheet, guides, j->pageName});
            group.pages.push_back(std::move(page));
        }
        if (j->toWindow && e.preview) {
            e.preview->lastJob = job;
        }
        return 1;
    }
    // Raises a total that was set too low, so that progress does not run past its end: with 10
    // done, 5 pages to come and a total of 12, it becomes 15.
    if (e.progress && e.progress->Total() < e.progressDone + qint64(pages.size())) {
        e.progress->SetTotal(e.progressDone + qint64(pages.size()));
    }
    if (j->toWindow) {
        std::vector<SheetSide> sides = SidesOf(pages, sheet, guides, j->pageName);
        // Counted now, because the pages are moved away before the progress is told.
        const qint64 shown = qint64(pages.size());
        if (e.preview) {
            PreviewGather& gather = *e.preview;
            // With 4 pages already gathered, this job's page 0 becomes page 4 of the window. The
            // count has to be read before the new pages are added.
            const int base = int(gather.pages.size());
            for (SheetSide& side : sides) {
                for (Placement& placement : side.placements) {
                    placement.page += base;
                }
                gather.sides.push_back(std::move(side));
            }
            std::move(pages.begin(), pages.end(), std::back_inserter(gather.pages));
            gather.lastJob = job;
        } else {
            OpenPreview(*j, j->title, std::move(pages), std::move(sides), false);
        }
        j->stopped = !StepProgress(shown);
        return 1;
    }
    std::unique_ptr<Document> own;
    // Without an open document the job makes one for itself, named after its title or else the
    // report file, and finishes it below.
    if (!e.document) {
        own = NewDocument(j->title.isEmpty() ? QFileInfo(j->reportFile).completeBaseName()
                                             : j->title);
        own->copies = j->copies;
    }
    Document& doc = own ? *own : *e.document;
    // A document of its own is painted once and leaves the copies to the printer's queue. In a
    // shared document the jobs may want different numbers, so the pages are repeated here.
    const bool painted = PaintInto(doc, pages, sheet, own ? 1 : j->copies, &j->stopped);
    if (!painted) {
        j->error = doc.error;
        return 0;
    }
    // A shared document stays open for further jobs; PEEndDocument delivers it.
    if (own && !FinishDocument(doc, &j->error)) {
        return 0;
    }
    return 1;
}

// Until PEEndDocument, printed jobs and sides go into this document. One that is already open is
// left alone and the call refused.
bool PEBeginDocument(const QString& title, bool bothSides) {
    Engine& e = State();
    if (e.document) {
        return false;
    }
    e.document = NewDocument(title);
    if (bothSides) {
        e.document->sides = OutputTwoSided(e.output);
    }
    return true;
}

TwoSided PEOutputTwoSided() {
    return OutputTwoSided(State().output);
}

bool PEBeginSheet() {
    Engine& e = State();
    if (e.sheet) {
        return false;
    }
    e.sheet = std::make_unique<SheetGroup>();
    return true;
}

bool PEEndSheet(QString* error) {
    Engine& e = State();
    if (!e.sheet) {
        *error = QCoreApplication::translate("PrintEngine", "No side of a sheet was started.");
        return false;
    }
    // Taken out of the engine at once, so the side is over whatever happens below and the next one
    // can begin.
    const std::unique_ptr<SheetGroup> group = std::move(e.sheet);
    // A side that no job drew on, such as an empty back, goes where its neighbours go: into the
    // preview if one is being gathered, otherwise onto paper.
    const bool toWindow = group->anyJob ? group->toWindow : e.preview != nullptr;
    if (toWindow) {
        if (!e.preview) {
            *error = QCoreApplication::translate("PrintEngine",
                                                 "A side of a sheet was shown outside a preview.");
            return false;
        }
        PreviewGather& gather = *e.preview;
        // Same renumbering as for single jobs: the side counted its pages from 0 and now joins a
        // longer list.
        const int base = int(gather.pages.size());
        for (Placement& placement : group->side.placements) {
            placement.page += base;
        }
        gather.sides.push_back(std::move(group->side));
        std::move(group->pages.begin(), group->pages.end(), std::back_inserter(gather.pages));
        StepProgress(1);
        return true;
    }
    std::unique_ptr<Document> own;
    if (!e.document) {
        own = NewDocument(group->title);
    }
    Document& doc = own ? *own : *e.document;
    if (!PaintSideInto(doc, group->side, group->pages)) {
        *error = doc.error;
        return false;
    }
    StepProgress(1);
    // A side printed outside any document is delivered straight away as its own; inside one,
    // success means only that it was painted.
    return !own || FinishDocument(*own, error);
}

bool PEBeginPreview(const QString& title, bool paired) {
    Engine& e = State();
    if (e.preview) {
        return false;
    }
    e.preview = std::make_unique<PreviewGather>();
    e.preview->title = title;
    e.preview->paired = paired;
    return true;
}

bool PEEndPreview() {
    Engine& e = State();
    // Gathering ends here even when no window opens. That is the case when no job was gathered,
    // when the last one has been closed since, or when there are no sides.
    const std::unique_ptr<PreviewGather> gather = std::move(e.preview);
    Job* job = gather ? Find(gather->lastJob) : nullptr;
    if (!job || gather->sides.empty()) {
        return false;
    }
    OpenPreview(*job, gather->title, std::move(gather->pages), std::move(gather->sides),
                gather->paired);
    return true;
}

bool PEEndDocument(QString* error) {
    Engine& e = State();
    if (!e.document) {
        *error = QCoreApplication::translate("PrintEngine", "No report was started.");
        return false;
    }
    // Ownership moves out first, so a document that fails to finish is closed as well and the next
    // can be begun.
    const std::unique_ptr<Document> doc = std::move(e.document);
    return FinishDocument(*doc, error);
}

bool PEDocumentOpen() {
    return State().document != nullptr;
}

int PEDocumentSheets() {
    return State().document ? State().document->sheets : 0;
}

bool PESetBlankPage(qint16 job) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->blank = true;
    return true;
}

bool PESetCalibrationPage(qint16 job) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->calibration = true;
    return true;
}

bool PESetPageName(qint16 job, const QString& name) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->pageName = name;
    return true;
}

// Makes the start also check that the whole planner page lies on the sheet, and not just its
// content; crop marks are drawn only through this setting.
bool PESetPlannerPage(qint16 job, bool rightSide, bool cropMarks) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->plannerPage = true;
    j->rightSide = rightSide;
    j->cropMarks = cropMarks;
    return true;
}

void PESetAskFunction(AskFunction ask) {
    AskSeam() = std::move(ask);
}

// The progress is not owned, so the caller sets null before destroying it. Each call starts the
// count again from 0.
void PESetProgress(Progress* progress) {
    State().progress = progress;
    State().progressDone = 0;
}

bool PEReportFits(const QString& reportFile, qint16 left, qint16 right, qint16 top, qint16 bottom,
                  bool plannerPage, bool rightSide, QString* why) {
    Template t;
    // A template that cannot be loaded says nothing about fit, so the answer is yes; starting a
    // job with it reports the real error.
    if (!LoadTemplate(reportFile, &t, nullptr)) {
        return true;
    }
    // A passing job that carries only the margins, limited as in PESetMargins, so that this check
    // and the start of a job work on the same sheet. It uses the paper set now, not that of an
    // open document.
    Job job;
    job.margins = QMargins(qMax<qint16>(0, left), qMax<qint16>(0, top), qMax<qint16>(0, right),
                           qMax<qint16>(0, bottom));
    const QPageSize::PageSizeId paper = State().output.paper;
    const Sheet sheet = SheetFor(job, paper);
    return FitsSheet(t.content, sheet, PaperName(paper), why) &&
           (!plannerPage || PlannerPageFits(t, sheet, rightSide, PaperName(paper), why));
}

bool PEJobStopped(qint16 job) {
    Job* j = Find(job);
    return j && j->stopped;
}

// The first half of a two-step reading: the text is stored under a new handle and its length
// returned, for PEGetHandleString to collect. An unknown job number gets a text as well, so the
// call always succeeds.
bool PEGetErrorText(qint16 job, quintptr* textHandle, qint16* textLength) {
    Job* j = Find(job);
    Engine& e = State();
    const QString text =
        j ? j->error
          : QCoreApplication::translate("PrintEngine", "There is no print job %1.").arg(job);
    const quintptr handle = e.nextText++;
    e.texts[handle] = text;
    if (textHandle) {
        *textHandle = handle;
    }
    // The length has to fit 16 bits; the stored text itself is not shortened.
    if (textLength) {
        *textLength = qint16(qMin<qsizetype>(text.size(), 32767));
    }
    return true;
}

bool PEGetHandleString(quintptr textHandle, QString* buffer, qint16 bufferLength) {
    Engine& e = State();
    const auto it = e.texts.find(textHandle);
    // Without a buffer the text is kept and can still be fetched.
    if (it == e.texts.end() || !buffer) {
        return false;
    }
    *buffer = it->second.left(qMax<qint16>(0, bufferLength));
    // Fetching uses the handle up: a second call with it returns false, and whatever did not fit
    // in `bufferLength` is gone.
    e.texts.erase(it);
    return true;
}

bool PEClosePrintJob(qint16 job) {
    Engine& e = State();
    const auto it = e.jobs.find(job);
    if (it == e.jobs.end()) {
        return false;
    }
    // A preview lives no longer than its job, so closing the job takes the window off the screen.
    delete it->second.preview.data();
    e.jobs.erase(it);
    return true;
}

// Null for an unknown job, one that has opened no window, and one whose window has been destroyed
// since.
PreviewWindow* PEPreviewWindow(qint16 job) {
    Job* j = Find(job);
    return j ? j->preview.data() : nullptr;
}

int PEOpenJobCount() {
    return int(State().jobs.size());
}

// The files finished in a PDF folder during this run, in order; what went to a printer is not
// among them.
QStringList PEWrittenFiles() {
    return State().written;
}

} // namespace zuk::engine

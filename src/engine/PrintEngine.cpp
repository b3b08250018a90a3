#include "engine/PrintEngine.h"

#include "data/Database.h"
#include "data/TextRules.h"
#include "engine/Layout.h"
#include "engine/Painter.h"
#include "engine/PreviewWindow.h"
#include "engine/Template.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace zuk::engine {

namespace {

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
    std::map<qint16, Job> jobs;
    OutputOptions output;
    bool outputSet = false;
    std::map<quintptr, QString> texts;
    quintptr nextText = 1;
    QStringList written;
};

Engine& State() {
    static Engine engine;
    return engine;
}

Job* Find(qint16 job) {
    auto& jobs = State().jobs;
    const auto it = jobs.find(job);
    return it == jobs.end() ? nullptr : &it->second;
}

QString Quote(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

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
    if (sqlite3_stmt* info = db.PrepareCached(
            QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.table}, &e)) {
        while (sqlite3_step(info) == SQLITE_ROW) {
            columns.append(Database::ColumnValue(info, 0).toString().toLower());
        }
        db.Release(info);
    }
    if (columns.isEmpty()) {
        *error = QStringLiteral("The address book '%1' has no table %2, which the report reads.")
                     .arg(QDir::toNativeSeparators(database), t.table);
        return false;
    }
    QStringList order;
    QVariantList values;
    for (const OrderKey& key : t.order) {
        if (!columns.contains(key.column.toLower())) {
            *error = QStringLiteral("The table %1 has no field %2 to order the report by.")
                         .arg(t.table, key.column);
            return false;
        }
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
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("The table %1 could not be read: %2")
                     .arg(t.table, db.LastError(rc).Description);
        return false;
    }
    return true;
}

Sheet SheetFor(const Job& job) {
    Sheet sheet;
    const QSizeF inches = QPageSize(State().output.paper).size(QPageSize::Inch);
    sheet.size = QSize(qRound(inches.width() * 1440), qRound(inches.height() * 1440));
    sheet.margins = job.margins;
    return sheet;
}

QString NextPdfFile(const QString& folder) {
    static const QRegularExpression pattern(QStringLiteral("^report-(\\d{4,})\\.pdf$"));
    int last = 0;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("report-*.pdf")}, QDir::Files)) {
        const auto m = pattern.match(name);
        if (m.hasMatch()) {
            last = qMax(last, m.captured(1).toInt());
        }
    }
    return QDir(folder).filePath(
        QStringLiteral("report-%1.pdf").arg(last + 1, 4, 10, QLatin1Char('0')));
}

bool Print(const std::vector<Page>& pages, const Sheet& sheet, int copies, QString* error) {
    const OutputOptions& output = State().output;
    if (!output.pdfFolder.isEmpty()) {
        if (!QDir().mkpath(output.pdfFolder)) {
            *error = QStringLiteral("The folder '%1' for printed reports could not be made.")
                         .arg(QDir::toNativeSeparators(output.pdfFolder));
            return false;
        }
        const QString path = NextPdfFile(output.pdfFolder);
        QPdfWriter writer(path);
        writer.setResolution(1440);
        writer.setPageSize(QPageSize(output.paper));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Quorvane Address Manager"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *error = QStringLiteral("The file '%1' could not be written.")
                         .arg(QDir::toNativeSeparators(path));
            return false;
        }
        for (int copy = 0; copy < qMax(1, copies); ++copy) {
            if (copy > 0) {
                writer.newPage();
            }
            PaintSheets(painter, 1440, sheet, pages, [&writer] { return writer.newPage(); });
        }
        painter.end();
        State().written.append(path);
        return true;
    }
    const QPrinterInfo info = output.printerName.isEmpty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(output.printerName);
    if (info.isNull()) {
        *error = output.printerName.isEmpty()
                     ? QStringLiteral("No printer is set up on this computer. Set one up in the "
                                      "system's printer settings, or have reports printed into "
                                      "a folder as PDF files.")
                     : QStringLiteral("The printer '%1' is not available.").arg(output.printerName);
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(output.paper));
    printer.setCopyCount(qMax(1, copies));
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("The printer '%1' could not be started.").arg(info.printerName());
        return false;
    }
    PaintSheets(painter, printer.resolution(), sheet, pages,
                [&printer] { return printer.newPage(); });
    painter.end();
    return true;
}

} // namespace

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
        e.output.pdfFolder = qEnvironmentVariable("QUORVANE_PRINT_TO_PDF");
    }
    return 1;
}

void PECloseEngine() {
    Engine& e = State();
    for (auto& [handle, job] : e.jobs) {
        delete job.preview.data();
    }
    e.jobs.clear();
    e.texts.clear();
    e.reader.reset();
    e.open = false;
}

void PESetOutputOptions(const OutputOptions& options) {
    State().output = options;
    State().outputSet = true;
}

OutputOptions PEOutputOptions() {
    return State().output;
}

qint16 PEOpenPrintJob(const QString& reportFile) {
    Engine& e = State();
    if (e.nextJob <= 0) {
        e.nextJob = 1; // after 32767 jobs in one run the numbers start again
    }
    while (e.jobs.count(e.nextJob) != 0) {
        ++e.nextJob;
    }
    const qint16 handle = e.nextJob++;
    Job job;
    job.reportFile = reportFile;
    e.jobs.emplace(handle, std::move(job));
    return handle;
}

bool PEOutputToPrinter(qint16 job, qint16 copies) {
    Job* j = Find(job);
    if (!j) {
        return false;
    }
    j->toWindow = false;
    j->copies = copies;
    return true;
}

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
    j->margins = QMargins(qMax<qint16>(0, left), qMax<qint16>(0, top), qMax<qint16>(0, right),
                          qMax<qint16>(0, bottom));
    return true;
}

bool PESetNthTableLocation(qint16 job, qint16 table, const TableLocation& location) {
    Job* j = Find(job);
    if (!j || table != 0) {
        return false;
    }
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
    j->error.clear();
    Template t;
    if (!LoadTemplate(j->reportFile, &t, &j->error)) {
        return 0;
    }
    const Sheet sheet = SheetFor(*j);
    // A page that would be cut off by the sheet's edge is not printed at all.
    if (!FitsSheet(t.content, sheet,
                   State().output.paper == QPageSize::A4 ? QStringLiteral("A4")
                                                         : QStringLiteral("Letter"),
                   &j->error)) {
        return 0;
    }
    std::vector<Row> rows;
    if (!t.table.isEmpty() && j->database.isEmpty()) {
        j->error = QStringLiteral("The report was not told which address book to read.");
        return 0;
    }
    if (!ReadRows(t, j->database, &rows, &j->error)) {
        return 0;
    }
    std::vector<Page> pages = LayOut(t, rows);
    if (j->toWindow) {
        delete j->preview.data();
        auto* window = new PreviewWindow(
            j->title, std::move(pages), sheet,
            [sheet](const std::vector<Page>& shown) {
                QString why;
                Print(shown, sheet, 1, &why);
            },
            j->owner.data());
        window->setGeometry(j->windowRect);
        window->show();
        j->preview = window;
        return 1;
    }
    return Print(pages, sheet, j->copies, &j->error) ? 1 : 0;
}

bool PEGetErrorText(qint16 job, quintptr* textHandle, qint16* textLength) {
    Job* j = Find(job);
    Engine& e = State();
    const QString text = j ? j->error : QStringLiteral("There is no print job %1.").arg(job);
    const quintptr handle = e.nextText++;
    e.texts[handle] = text;
    if (textHandle) {
        *textHandle = handle;
    }
    if (textLength) {
        *textLength = qint16(qMin<qsizetype>(text.size(), 32767));
    }
    return true;
}

bool PEGetHandleString(quintptr textHandle, QString* buffer, qint16 bufferLength) {
    Engine& e = State();
    const auto it = e.texts.find(textHandle);
    if (it == e.texts.end() || !buffer) {
        return false;
    }
    *buffer = it->second.left(qMax<qint16>(0, bufferLength));
    e.texts.erase(it);
    return true;
}

bool PEClosePrintJob(qint16 job) {
    Engine& e = State();
    const auto it = e.jobs.find(job);
    if (it == e.jobs.end()) {
        return false;
    }
    delete it->second.preview.data();
    e.jobs.erase(it);
    return true;
}

PreviewWindow* PEPreviewWindow(qint16 job) {
    Job* j = Find(job);
    return j ? j->preview.data() : nullptr;
}

int PEOpenJobCount() {
    return int(State().jobs.size());
}

QStringList PEWrittenFiles() {
    return State().written;
}

} // namespace zuk::engine

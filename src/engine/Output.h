#pragma once

#include <QMargins>
#include <QPageSize>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

namespace zuk::engine {

class FileSink;

// A PDF file being written. It is written under a hidden name in its folder and takes its own
// name only when every page is down and the file is safely on disk; until then, and after any
// failure, nothing of it is left under a name a user would open.
class PdfFile {
public:
    PdfFile();
    ~PdfFile(); // an unfinished file is removed
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // Starts the file in `folder`, its pages of `paper`, `title` in its properties. The
    // painter paints in the device's units, 1440 to the inch.
    bool Open(const QString& folder, const QString& title, QPageSize::PageSizeId paper,
              QString* error);
    QPainter& Painter();
    static constexpr int Resolution = 1440;
    // Starts the next page; false once the file cannot be written (see Finish).
    bool NewPage();
    // False once a write has failed: the pages are painted into nothing from then on.
    bool Failed() const;

    // Ends the file and gives it the next free name "report-NNNN.pdf" of its folder (never
    // one that exists), or, with a `name`, that name in the folder. False, with the reason,
    // when any of it could not be written; the file is then gone.
    bool Finish(QString* path, QString* error, const QString& name = QString());
    // Ends the file and removes it.
    void Discard();

private:
    QString FailureText() const;

    QString folder_;
    QString temporary_;
    std::unique_ptr<FileSink> sink_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};

// How a printer prints the two sides of a sheet: not at all, turning the sheet on its long edge
// (as a book's page turns, for a portrait sheet), or only on its short edge.
enum class TwoSided { No, LongEdge, ShortEdge };

// Where a printed document goes: the printer's queue (the system's default printer when the
// name is empty). `file` is the finished PDF of the document. A two-sided document asks the
// queue for its odd pages on the fronts of the sheets and its even pages on the backs.
struct PrinterJob {
    QString printer;
    QString title;
    QPageSize::PageSizeId paper = QPageSize::Letter;
    int copies = 1;
    TwoSided sides = TwoSided::No;
};
// Hands the file to the print queue; true with the queue's job number once the queue has
// taken it, false with the queue's reason.
bool SubmitToPrinter(const PrinterJob& job, const QString& file, int* jobId, QString* error);
// Whether the printer (empty: the default) exists; false with a reason a user can act on.
bool PrinterAvailable(const QString& printer, QString* error);
// How the printer's queue can print both sides, from the options its driver offers: on the
// long edge where it can, else on the short edge; No for a printer that prints one side, or
// one that is not there.
TwoSided PrinterTwoSided(const QString& printer);
// The border of the paper that the printer cannot print on, in twips (left, top, right,
// bottom), as its queue gives it for the paper; none when the printer is not there.
QMargins PrinterBorder(const QString& printer, QPageSize::PageSizeId paper);

// For tests: every write of a PDF goes through `write` (::write when null), so a test can make
// the disk full.
using WriteFunction = long (*)(int fd, const void* data, unsigned long size);
void SetWriteFunctionForTests(WriteFunction write);

} // namespace zuk::engine

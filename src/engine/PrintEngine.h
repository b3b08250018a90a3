#pragma once

#include "engine/Output.h"

#include <QPageSize>
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace zuk {
class Progress;
}

namespace zuk::engine {

class PreviewWindow;

// The record that tells a job where its table's database is. `Location` is the fixed field
// of 256 bytes (UTF-8, a NUL, then blanks), cut when the path is longer; `FullPath` carries
// the whole path beside it and is what the engine opens.
struct TableLocation {
    quint16 StructSize = 258;
    char Location[256] = {};
    QString FullPath;
};
TableLocation MakeTableLocation(const QString& databasePath);

// Where printed jobs go. A PDF folder, when set, takes every printed job as a numbered PDF
// file instead of the printer. Without a printer name the system's default printer is used.
struct OutputOptions {
    QString pdfFolder;
    QString printerName;
    QPageSize::PageSizeId paper = QPageSize::Letter;
    // Moves everything printed on a sheet by this much, in twips to the right and down, for a
    // printer that prints off its mark. Previews show the sheet unmoved.
    QPointF shift;
};

// The engine's own message boxes: a notice the user goes on from or stops at (OK and Cancel,
// the information icon) and a failure (OK, the warning icon).
enum class MessageKind { Proceed, Failure };
// Shows the box and answers whether the user pressed OK.
using AskFunction =
    std::function<bool(const QString& text, const QString& title, MessageKind kind)>;
// The program routes the engine's boxes through its prompter with this; unset (or null), each is
// a plain message box over the active window.
void PESetAskFunction(AskFunction ask);

// The engine's calls. Jobs are numbered from 1 as 16-bit handles; 0 is no job.
qint16 PEOpenEngine();
void PECloseEngine();
void PESetOutputOptions(const OutputOptions& options);
OutputOptions PEOutputOptions();
qint16 PEOpenPrintJob(const QString& reportFile);
bool PEOutputToPrinter(qint16 job, qint16 copies);
// The preview is a window of its own; a parent given is the window it belongs to, which a modal
// screen must be for the preview to take the mouse and keyboard while that screen is open.
bool PEOutputToWindow(qint16 job, const QString& title, int left, int top, int width, int height,
                      quint32 style, QWidget* parent);
bool PESetMargins(qint16 job, qint16 left, qint16 right, qint16 top, qint16 bottom);
bool PESetNthTableLocation(qint16 job, qint16 table, const TableLocation& location);
// Produces the report: 1 when it was printed or shown, 0 when it failed (see PEGetErrorText).
qint16 PEStartPrintJob(qint16 job, bool waitUntilDone);
bool PEGetErrorText(qint16 job, quintptr* textHandle, qint16* textLength);
bool PEGetHandleString(quintptr textHandle, QString* buffer, qint16 bufferLength);
bool PEClosePrintJob(qint16 job);

// Calls of this engine beyond the vendor's.
//
// A document gathers the printed jobs that follow, until PEEndDocument, into one output: one
// job in the printer's queue or one PDF file, with `title` as its name in the queue and its
// title in the PDF. A printed job outside a document makes a document of its own. Preview
// jobs are not gathered.
bool PEBeginDocument(const QString& title, bool bothSides = false);
// Whether the output set now prints both sides of a sheet in one document, as PEBeginDocument
// with bothSides makes it: a PDF folder does (the fronts and backs as the odd and even pages of
// one file), a printer where its queue offers it; the edge the sheet turns on.
TwoSided PEOutputTwoSided();
// Ends the document: the PDF file finished and in its place, or the printer's queue holding
// the job. False with the reason when it could not be written or the queue did not take it;
// nothing of it is left then. A document without sheets makes nothing and is no failure.
bool PEEndDocument(QString* error);
bool PEDocumentOpen();
// The sheets the open document holds so far.
int PEDocumentSheets();
// The job prints one blank sheet instead of its template.
bool PESetBlankPage(qint16 job);
// The job prints the calibration page for the paper instead of its template, with no margins.
bool PESetCalibrationPage(qint16 job);
// The name a preview's warning gives the job's page ("Addresses C/D, page 3").
bool PESetPageName(qint16 job, const QString& name);

// A whole side of a sheet: the jobs started from PEBeginSheet to PEEndSheet, one page each, are
// drawn together on one side of one sheet, each at its own margins. Printed, the side goes into
// the open document (or makes one of its own); previewed, into the open preview. A side without
// jobs is a blank one. False from PEEndSheet, with the reason, when the side could not be
// printed.
bool PEBeginSheet();
bool PEEndSheet(QString* error);
// The preview jobs (and sides) that follow, until PEEndPreview, are shown in one window titled
// `title`, at the place of their last job and closed with it. With `paired`, its sides come in
// twos, the front and the back of each sheet. False from PEEndPreview when nothing went in.
bool PEBeginPreview(const QString& title, bool paired);
bool PEEndPreview();
// The job's page is a planner page on the left or the right side of the sheet: it must lie
// wholly on the paper, and with cropMarks it gets crop marks at its corners.
bool PESetPlannerPage(qint16 job, bool rightSide, bool cropMarks);
// The progress the next jobs report: one step for each sheet printed or page shown, counted
// from this call. When the progress is cancelled a job stops after the sheet it is on; what
// it printed stays printed (see PEJobStopped). Null for none.
void PESetProgress(Progress* progress);
bool PEJobStopped(qint16 job);
// Whether a job of the report would fit the paper set now with these margins (and, for a
// planner page on the given side, the planner page too); false with the reason a job would
// give. True when the template cannot be read: its job reports that.
bool PEReportFits(const QString& reportFile, qint16 left, qint16 right, qint16 top, qint16 bottom,
                  bool plannerPage, bool rightSide, QString* why);

// For tests and the batch: the preview window of a job, the number of open jobs, and the
// PDF files written so far in this run.
PreviewWindow* PEPreviewWindow(qint16 job);
int PEOpenJobCount();
QStringList PEWrittenFiles();

} // namespace zuk::engine

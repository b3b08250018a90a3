#pragma once

#include <QString>
#include <QStringList>

namespace zuk {

// The commands that work without the screens: import, export and print. Each returns the
// program's exit code and writes its messages to stdout and stderr.
int RunImportCommand(const QString& file, const QString& bookDir);
int RunExportCommand(const QString& file, const QString& bookDir);

// The choices of the printing options screen, given as options.
struct PrintCommandOptions {
    int kind = 0;        // 0 persons, 1 businesses
    int reportType = 0;  // optReportType index
    int plannerSize = 1; // optPlannerType index: large, classic, compact, mini
    QString group;       // a letter group ("A/B") or a month; empty for the first entry
    int side = 0;        // 0 left, 1 right
    bool bothLines = false;
    bool allPages = false;
    bool trimLines = false;
    bool cropMarks = false;
    bool wholeSheets = false;
    int recordsPerPage = 0; // 0: the stored number of the planner size
    bool help = false;
    QString outputDir; // where the PDF files go
    QString bookDir;
};

// Reads the print command's arguments (after "print"); false with the reason in *error.
bool ParsePrintArguments(const QStringList& args, PrintCommandOptions* options, QString* error);
// Needs a QApplication. Prints through the printing options screen, never shown, into PDFs.
int RunPrintCommand(const PrintCommandOptions& options);

// The print command's options, in the user's language.
QString PrintUsage();

} // namespace zuk

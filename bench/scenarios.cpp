// Whole-process scenarios on a book, timed inside and from outside by bench/run:
//   zuk-bench-run startup DIR        start-up to the first record shown, then quit
//   zuk-bench-run report DIR         one address group (R/S) printed to the PDF folder
//   zuk-bench-run batch DIR          every address page of the book previewed
//   zuk-bench-run labels DIR CSV     every person's label printed; the label rows into CSV
// Each prints "key value" lines: ms, jobs, rss_mib, peak_mib.
#include "BenchBook.h"
#include "app/CachedStyle.h"
#include "engine/PrintEngine.h"
#include "main/frmMain.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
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

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zuk-bench-run startup|report|batch|labels DIR [CSV]\n");
        return 2;
    }
    QApplication app(argc, argv);
    zuk::UseCachedStyle(); // as the program does
    const QString what = QString::fromLocal8Bit(argv[1]);
    BenchBook book(QString::fromLocal8Bit(argv[2]));
    if (what == QLatin1String("startup")) {
        return Startup(book);
    }
    return Print(book, what, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
}

// The cutting of a batch into pages and the order of the pages over the passes.
#include "reports/BatchPages.h"

#include <QTest>

using namespace zuk;

namespace {

// "first+count first+count ..."
QString Pages(const std::vector<BatchPage>& pages) {
    QStringList parts;
    for (const BatchPage& p : pages) {
        parts << QStringLiteral("%1+%2").arg(p.FirstRow).arg(p.RowCount);
    }
    return parts.join(QLatin1Char(' '));
}

// Passes as "L 1 5 9 | R 2 0": side, then the jobs in order, 0 for a job without rows.
QString Passes(const std::vector<BatchPass>& passes) {
    QStringList parts;
    for (const BatchPass& pass : passes) {
        QStringList jobs{pass.Left ? QStringLiteral("L") : QStringLiteral("R")};
        for (int job : pass.Jobs) {
            jobs << QString::number(job);
        }
        parts << jobs.join(QLatin1Char(' '));
    }
    return parts.join(QStringLiteral(" | "));
}

// Whole sheets as "F 1L 4R / B 2R 3L | F 5L ...": per sheet its front and back, each page with
// its place.
QString Sheets(const std::vector<WholeSheet>& sheets) {
    auto face = [](const std::vector<SheetPlace>& places) {
        QStringList parts;
        for (const SheetPlace& place : places) {
            parts << QStringLiteral("%1%2").arg(place.Page).arg(place.Left ? 'L' : 'R');
        }
        return parts.join(QLatin1Char(' '));
    };
    QStringList parts;
    for (const WholeSheet& sheet : sheets) {
        parts << (QStringLiteral("F ") + face(sheet.Front) + QStringLiteral(" / B ") +
                  face(sheet.Back))
                     .trimmed();
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

class tst_BatchPages : public QObject {
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void passes_data();
    void passes();
    void everyPageOnceAndEveryPassAsLongAsTheFirst();
    void cycleByPlannerSize();
    void wholeSheets_data();
    void wholeSheets();
};

void tst_BatchPages::cut_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("pages");
    QTest::newRow("no rows") << QStringList{} << 5 << "";
    QTest::newRow("a group of exactly limit rows: one page")
        << QStringList{"A/B", "A/B", "A/B"} << 3 << "0+3";
    QTest::newRow("limit + 1 rows: the second page holds one")
        << QStringList{"A/B", "A/B", "A/B", "A/B"} << 3 << "0+3 3+1";
    QTest::newRow("every group starts a page")
        << QStringList{"A/B", "C/D", "C/D", "E/F"} << 25 << "0+1 1+2 3+1";
    QTest::newRow("a full page then a new group")
        << QStringList{"0", "0", "1", "1", "1"} << 2 << "0+2 2+2 4+1";
    QTest::newRow("limit 1") << QStringList{"X", "X", "Y"} << 1 << "0+1 1+1 2+1";
    QTest::newRow("a limit below 1 counts as 1") << QStringList{"X", "X"} << 0 << "0+1 1+1";
    QTest::newRow("two full pages of one group")
        << QStringList{"M", "M", "M", "M"} << 2 << "0+2 2+2";
}

void tst_BatchPages::cut() {
    QFETCH(QStringList, keys);
    QFETCH(int, limit);
    QFETCH(QString, pages);
    QCOMPARE(Pages(CutBatchPages(keys, limit)), pages);
}

void tst_BatchPages::passes_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("cycle");
    QTest::addColumn<QString>("passes");
    QTest::addColumn<int>("firstCount");
    // Four positions per sheet: P1, P5 ... first, then P2, P6 ..., P3, P7 ..., P4, P8 ...
    QTest::newRow("cycle 4, 13 pages")
        << 13 << 4 << "L 1 5 9 13 | R 2 6 10 0 | L 3 7 11 0 | R 4 8 12 0" << 4;
    QTest::newRow("cycle 4, 12 pages")
        << 12 << 4 << "L 1 5 9 | R 2 6 10 | L 3 7 11 | R 4 8 12" << 3;
    QTest::newRow("cycle 4, 8 pages") << 8 << 4 << "L 1 5 | R 2 6 | L 3 7 | R 4 8" << 2;
    QTest::newRow("cycle 4, 6 pages") << 6 << 4 << "L 1 5 | R 2 6 | L 3 0 | R 4 0" << 2;
    QTest::newRow("cycle 4, 5 pages") << 5 << 4 << "L 1 5 | R 2 0 | L 3 0 | R 4 0" << 2;
    QTest::newRow("cycle 4, 4 pages") << 4 << 4 << "L 1 | R 2 | L 3 | R 4" << 1;
    // The fourth pass finds nothing left and prints its page table empty, as one sheet.
    QTest::newRow("cycle 4, 3 pages") << 3 << 4 << "L 1 | R 2 | L 3 | R 0" << 1;
    QTest::newRow("cycle 4, 2 pages: done after the second pass") << 2 << 4 << "L 1 | R 2" << 1;
    QTest::newRow("cycle 4, 1 page") << 1 << 4 << "L 1 | R 0" << 1;
    QTest::newRow("cycle 4, nothing") << 0 << 4 << "L 0 | R 0" << 1;
    // Two positions: odd pages, then even pages.
    QTest::newRow("cycle 2, 13 pages") << 13 << 2 << "L 1 3 5 7 9 11 13 | R 2 4 6 8 10 12 0" << 7;
    QTest::newRow("cycle 2, 12 pages") << 12 << 2 << "L 1 3 5 7 9 11 | R 2 4 6 8 10 12" << 6;
    QTest::newRow("cycle 2, 3 pages") << 3 << 2 << "L 1 3 | R 2 0" << 2;
    QTest::newRow("cycle 2, 1 page") << 1 << 2 << "L 1 | R 0" << 1;
}

void tst_BatchPages::passes() {
    QFETCH(int, pageCount);
    QFETCH(int, cycle);
    QFETCH(QString, passes);
    QFETCH(int, firstCount);
    const std::vector<BatchPass> plan = PlanBatchPasses(pageCount, cycle);
    QCOMPARE(Passes(plan), passes);
    QCOMPARE(plan.front().PagesCounted, firstCount);
    for (size_t i = 0; i < plan.size(); ++i) {
        QCOMPARE(plan[i].Number, int(i) + 1);
    }
}

// Over many sizes: each page is printed exactly once, and every later pass runs as many jobs
// as the first pass printed pages.
void tst_BatchPages::everyPageOnceAndEveryPassAsLongAsTheFirst() {
    for (int cycle : {2, 4}) {
        for (int pageCount = 0; pageCount <= 40; ++pageCount) {
            const std::vector<BatchPass> plan = PlanBatchPasses(pageCount, cycle);
            std::vector<int> printed(size_t(pageCount) + 1, 0);
            for (const BatchPass& pass : plan) {
                QCOMPARE(int(pass.Jobs.size()), plan.front().PagesCounted);
                for (int job : pass.Jobs) {
                    ++printed[size_t(job)];
                }
            }
            for (int page = 1; page <= pageCount; ++page) {
                QVERIFY2(printed[size_t(page)] == 1,
                         qPrintable(QStringLiteral("cycle %1, %2 pages: page %3 printed %4 times")
                                        .arg(cycle)
                                        .arg(pageCount)
                                        .arg(page)
                                        .arg(printed[size_t(page)])));
            }
            QVERIFY(plan.size() == 2 || (cycle == 4 && plan.size() == 4));
        }
    }
}

void tst_BatchPages::cycleByPlannerSize() {
    QCOMPARE(BatchCycleLength(0), 2);
    QCOMPARE(BatchCycleLength(1), 2);
    QCOMPARE(BatchCycleLength(2), 4);
    QCOMPARE(BatchCycleLength(3), 4);
}

// Each sheet holds the pages that the passes print on it, at their places, in the order of the
// sheets; the jobs without rows leave their places empty.
void tst_BatchPages::wholeSheets_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("cycle");
    QTest::addColumn<QString>("sheets");
    QTest::newRow("four places, 13 pages")
        << 13 << 4 << "F 1L 4R / B 2R 3L | F 5L 8R / B 6R 7L | F 9L 12R / B 10R 11L | F 13L / B";
    QTest::newRow("four places, 2 pages") << 2 << 4 << "F 1L / B 2R";
    QTest::newRow("two places, 5 pages") << 5 << 2 << "F 1L / B 2R | F 3L / B 4R | F 5L / B";
}

void tst_BatchPages::wholeSheets() {
    QFETCH(int, pages);
    QFETCH(int, cycle);
    QFETCH(QString, sheets);
    QCOMPARE(Sheets(PlanWholeSheets(PlanBatchPasses(pages, cycle))), sheets);
}

QTEST_GUILESS_MAIN(tst_BatchPages)
#include "tst_batchpages.moc"

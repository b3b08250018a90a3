// A process that saves in a loop is killed with SIGKILL at random moments; after every kill the
// book passes the integrity check and holds every save that had returned.
#include "common/BookFixture.h"
#include "common/Reliability.h"
#include "common/Seed.h"
#include "data/Database.h"
#include "data/Recordset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <csignal>
#include <map>

using namespace zuk;

namespace {

constexpr int Rows = 16;

int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

} // namespace

class tst_Crash : public QObject {
    Q_OBJECT

private slots:
    void killedWhileSavingLosesNothing();
};

void tst_Crash::killedWhileSavingLosesNothing() {
    const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/crash_saver");
    QVERIFY(QFile::exists(saver));
    BookFixture book;
    QVERIFY(book.IsValid());
    QList<int> ids;
    for (int i = 1; i <= Rows; ++i) {
        ids << i;
    }
    Seed(book, {Persons(ids)});

    // A fixed number of kills, however long they take on the machine.
    const int kills = EnvInt("ZUK_CRASH_KILLS", 220);
    QRandomGenerator random(12);
    std::map<int, qint64> returned; // row -> the last save of it that returned
    qint64 next = 0;
    int killed = 0;
    int lost = 0;
    int damaged = 0;
    QElapsedTimer clock;
    clock.start();
    while (killed < kills) {
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(saver, {book.DbPath(), QString::number(next), QString::number(Rows)});
        QVERIFY2(p.waitForStarted(), qPrintable(p.errorString()));
        // Wait for the book to be open, then kill at a random moment within the saves.
        while (!p.canReadLine() && p.state() == QProcess::Running) {
            p.waitForReadyRead(2000);
        }
        QCOMPARE(p.readLine().trimmed(), QByteArray("open"));
        QTest::qSleep(int(random.bounded(1, 25)));
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY2(p.readAllStandardError().isEmpty(), "the saver failed by itself");
        ++killed;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts[0] == "saved") {
                const qint64 n = parts[1].toLongLong();
                returned[parts[2].toInt()] = n;
                next = qMax(next, n + 1);
            }
        }
        // A save that ran but was not yet printed may be in the file too: skip past it.
        next += 1;

        Database db;
        Error error;
        QVERIFY2(db.Open(book.DbPath(), &error), qPrintable(error.Description));
        if (db.Scalar(QStringLiteral("PRAGMA integrity_check"), {}, &error).toString() !=
            QLatin1String("ok")) {
            ++damaged;
        }
        Recordset rs;
        QVERIFY(rs.Open(db, QStringLiteral("Select * from Person order by ID"),
                        Recordset::Mode::Snapshot, &error));
        QCOMPARE(rs.RecordCount(), Rows);
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            const int id = rs.Value(QStringLiteral("ID")).toInt();
            const auto it = returned.find(id);
            if (it == returned.end()) {
                continue;
            }
            // The row holds the last returned save of it, or a later one that ran unprinted.
            const QString first = rs.Text(QStringLiteral("FirstName"));
            bool whole = first.toLongLong() >= it->second;
            for (int i = 1; i <= 6; ++i) {
                whole = whole && rs.Text(QStringLiteral("PhoneNumber%1").arg(i)) == first;
            }
            whole = whole && rs.Text(QStringLiteral("City")) == first;
            if (!whole) {
                ++lost;
            }
        }
    }
    qInfo("%d kills, %lld saves returned, %d lost, %d integrity failures, %lld ms", killed, next,
          lost, damaged, qint64(clock.elapsed()));
    QVERIFY(WriteReliability(
        QStringLiteral("tst_crash.reliability"),
        {{QStringLiteral("SIGKILL"), QStringLiteral("during record saves in a loop"), killed, lost,
          damaged, QStringLiteral("tst_crash")}}));
    QCOMPARE(damaged, 0);
    QCOMPARE(lost, 0);
    QVERIFY(returned.size() == size_t(Rows));
}

QTEST_GUILESS_MAIN(tst_Crash)
#include "tst_crash.moc"

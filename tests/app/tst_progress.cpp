// The progress of long work: the window's dialog after half a second with its Cancel, and the
// terminal's line that only a terminal gets.
#include "app/WindowProgress.h"
#include "data/Progress.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

using namespace zuk;

namespace {

// Everything that can be read from a descriptor now, without waiting.
QByteArray ReadAvailable(int fd) {
    // The descriptor's flags are kept so that they can be put back at the end. In non-blocking
    // mode read returns -1 when nothing is waiting, while a blocking read would hang on a terminal
    // whose other end is still open.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    QByteArray all;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero means the writing end is closed and all data has been taken, as in the pipe test. A
        // negative count means nothing is waiting or the read failed; either way, what was
        // gathered so far is returned.
        if (n <= 0) {
            break;
        }
        all.append(buffer, int(n));
    }
    ::fcntl(fd, F_SETFL, flags);
    return all;
}

} // namespace

class TestProgress : public QObject {
    Q_OBJECT

private slots:
    // Numbers formatted with the default locale then look the same whatever the language of the
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void quickWorkShowsNoDialog();
    void dialogAfterHalfASecond();
    void cancelStopsAfterTheStep_data();
    void cancelStopsAfterTheStep();
    void dialogGoesAtTheEnd();

    void progressLine_data();
    void progressLine();
    void terminalGetsALineWipedAtTheEnd();
    void pipeGetsNothing();
};

// The fifty steps run without a pause, so they are expected to finish within the default delay,
// and the dialog must stay away at each of them.
void TestProgress::quickWorkShowsNoDialog() {
    QWidget window;
    window.show();
    WindowProgress progress(&window);
    progress.Begin(QStringLiteral("Printing"), 50);
    for (int i = 1; i <= 50; ++i) {
        QVERIFY(progress.Step(i));
        QVERIFY(!progress.Dialog());
    }
    progress.End();
    // Looks among the window's children as well, so a dialog that was created but not given out by
    // Dialog() is also noticed.
    QVERIFY(window.findChildren<QProgressDialog*>().isEmpty());
}

void TestProgress::dialogAfterHalfASecond() {
    QWidget window;
    window.show();
    WindowProgress progress(&window);
    progress.Begin(QStringLiteral("Printing the address pages"), 10);
    QVERIFY(progress.Step(1));
    QVERIFY(!progress.Dialog());
    // The extra 50 ms put the next step clearly past the delay. The dialog is asked for only after
    // that step, so the test does not require it to appear during the wait itself.
    QTest::qWait(WindowProgress::DefaultDelayMs + 50);
    QVERIFY(progress.Step(3));
    QProgressDialog* dialog = progress.Dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    // The text given to Begin is the first line and the count the second.
    QCOMPARE(dialog->labelText(), QStringLiteral("Printing the address pages\n3 of 10"));
    QCOMPARE(dialog->maximum(), 10);
    QCOMPARE(dialog->value(), 3);
    // A text given with a step replaces the first line, while the count goes on below it.
    QVERIFY(progress.Step(4, QStringLiteral("Pass 2 of 2")));
    QCOMPARE(dialog->labelText(), QStringLiteral("Pass 2 of 2\n4 of 10"));
}

void TestProgress::cancelStopsAfterTheStep_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Escape") << true;
}

void TestProgress::cancelStopsAfterTheStep() {
    QFETCH(bool, escape);
    QWidget window;
    window.show();
    // With a delay of 0 the dialog is there straight after Begin, before the first step, so the
    // test needs no waiting.
    WindowProgress progress(&window, 0);
    progress.Begin(QStringLiteral("Printing"), 0);
    QProgressDialog* dialog = progress.Dialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->maximum(), 0); // busy, count not known
    QVERIFY(progress.Step(1));
    if (escape) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    // The cancel is known at once, before another step is reported. The next Step returns false to
    // stop the work but still counts as done, hence 2 and not 1 below.
    QVERIFY(progress.IsCancelled());
    QVERIFY(!progress.Step(2));
    QCOMPARE(progress.Done(), 2);
}

void TestProgress::dialogGoesAtTheEnd() {
    QWidget window;
    window.show();
    WindowProgress progress(&window, 0);
    progress.Begin(QStringLiteral("Printing"), 2);
    // QPointer turns null when the dialog is destroyed, so the test can watch the deletion without
    // touching a dead object.
    QPointer<QProgressDialog> dialog = progress.Dialog();
    QVERIFY(dialog);
    progress.End();
    QVERIFY(!progress.Dialog());
    // Dialog() must be null straight after End, but the object itself may be deleted a little
    // later by the event loop, which this check keeps running while it waits.
    QTRY_VERIFY(!dialog);
}

void TestProgress::progressLine_data() {
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("line");
    QTest::newRow("start") << qint64(0) << qint64(2458) << QStringLiteral("Pages: 0 of 2458 (0%)");
    // 1229 is exactly half of 2458, so the expected 50% does not depend on rounding.
    QTest::newRow("middle") << qint64(1229) << qint64(2458)
                            << QStringLiteral("Pages: 1229 of 2458 (50%)");
    QTest::newRow("end") << qint64(2458) << qint64(2458)
                         << QStringLiteral("Pages: 2458 of 2458 (100%)");
    // A total of 0 stands for an unknown count: the line then has neither total nor percentage,
    // which could not be worked out from 0.
    QTest::newRow("count not known") << qint64(12) << qint64(0) << QStringLiteral("Pages: 12");
}

void TestProgress::progressLine() {
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(QString, line);
    QCOMPARE(ProgressLine(QStringLiteral("Pages"), done, total), line);
}

// A pseudo-terminal makes the stream a real terminal for the code under test, while the test reads
// from the master side what a user would get on the screen.
void TestProgress::terminalGetsALineWipedAtTheEnd() {
    int master = -1;
    int slave = -1;
    QCOMPARE(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::FILE* stream = ::fdopen(slave, "w");
    QVERIFY(stream);
    {
        TerminalProgress progress(stream);
        QVERIFY(progress.Shows());
        progress.Begin(QStringLiteral("Printing"), 3);
        QVERIFY(progress.Step(1));
        QVERIFY(progress.Step(3)); // the last step is always written
        progress.End();
    }
    // Read while the stream is still open, so the text must have been flushed by the progress
    // itself. It has no newline that would make a line-buffered stream send it.
    const QByteArray out = ReadAvailable(master);
    // The carriage return goes back to the start of the line and the escape sequence erases to its
    // end, so a shorter text leaves nothing of a longer one behind.
    QVERIFY2(out.startsWith("\rPrinting: 0 of 3 (0%)\x1b[K"), out.constData());
    QVERIFY2(out.contains("\rPrinting: 3 of 3 (100%)\x1b[K"), out.constData());
    QVERIFY2(out.endsWith("\r\x1b[K"), out.constData());
    // Closes the slave descriptor too, since fdopen handed it to the stream.
    std::fclose(stream);
    ::close(master);
}

void TestProgress::pipeGetsNothing() {
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    std::FILE* stream = ::fdopen(fds[1], "w");
    {
        TerminalProgress progress(stream);
        QVERIFY(!progress.Shows());
        progress.Begin(QStringLiteral("Printing"), 3);
        QVERIFY(progress.Step(3));
        progress.End();
    }
    // Closing first flushes whatever may still be buffered and ends the pipe, so the empty result
    // below proves that nothing was written at all.
    std::fclose(stream);
    QCOMPARE(ReadAvailable(fds[0]), QByteArray());
    ::close(fds[0]);
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"

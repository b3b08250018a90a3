// The real program on a 1024 x 600 X display of its own under openbox, at scale factors 1 and
// 2: its windows lie whole on the screen with the frames the window manager gives them, which
// it learns only once they are shown; the two halves of a Large planner preview too.
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/XSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <memory>

namespace {

const QRect Screen(0, 0, 1024, 600);

} // namespace

class tst_PlacementX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void windowsOnScreen_data();
    void windowsOnScreen();

private:
    // The window of that title, waited for, whole on the screen with its frame and with the
    // keyboard; empty otherwise.
    QRect WholeOnScreen(const QString& title);

    std::unique_ptr<XSession> x;
    std::unique_ptr<QProcess> program;
};

void tst_PlacementX11::initTestCase() {
    x = std::make_unique<XSession>(Screen.size());
    QString error;
    QVERIFY2(x->Start(&error), qPrintable(error));
}

void tst_PlacementX11::cleanup() {
    if (program && program->state() != QProcess::NotRunning) {
        program->kill();
        program->waitForFinished(15000);
    }
    program.reset();
}

// Polled: a window just shown is placed and framed a moment later.
QRect tst_PlacementX11::WholeOnScreen(const QString& title) {
    const quint64 window = x->WaitForWindow(QLatin1Char('^') + title + QLatin1Char('$'));
    if (!window) {
        qWarning("no window \"%s\"", qPrintable(title));
        return {};
    }
    QRect frame;
    if (!XSession::WaitFor([&] { return Screen.contains(frame = x->FrameGeometry(window)); })) {
        qWarning("\"%s\" at %d,%d to %d,%d with its frame", qPrintable(title), frame.left(),
                 frame.top(), frame.right(), frame.bottom());
        return {};
    }
    if (!x->WaitForActive(window)) {
        qWarning("\"%s\" did not get the keyboard", qPrintable(title));
        return {};
    }
    return frame;
}

void tst_PlacementX11::windowsOnScreen_data() {
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << QStringLiteral("1");
    QTest::newRow("scale 2") << QStringLiteral("2");
}

void tst_PlacementX11::windowsOnScreen() {
    QFETCH(QString, scale);
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(QStringLiteral("X Book"));

    program = std::make_unique<QProcess>();
    QProcessEnvironment env = x->ProgramEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), book.SettingsPath());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    program->setProcessEnvironment(env);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->start(ProgramPath(), {book.Dir()});
    QVERIFY(program->waitForStarted(15000));
    QVERIFY(!WholeOnScreen(QStringLiteral("X Book")).isEmpty());

    // Printing options: a Large planner page, previewed.
    QVERIFY(x->Key(QStringLiteral("ctrl+p")));
    QVERIFY(!WholeOnScreen(QStringLiteral("Printing Options")).isEmpty());
    // At a person's pace: a choice of report type is taken in before the next key.
    for (const char* key : {"alt+z", "alt+1", "alt+r", "alt+g", "alt+v"}) {
        QVERIFY(x->Key(QString::fromLatin1(key)));
        QTest::qWait(300);
    }
    const QString preview = QStringLiteral("^Planner Page Printout$");
    QRect frames[2];
    const bool placed = XSession::WaitFor([&] {
        const QList<quint64> halves = x->Windows(preview);
        if (halves.size() != 2) {
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            frames[i] = x->FrameGeometry(halves[i]);
        }
        return Screen.contains(frames[0]) && Screen.contains(frames[1]) &&
               frames[0].left() != frames[1].left();
    });
    QVERIFY2(placed, qPrintable(QStringLiteral("the halves at %1,%2 to %3,%4 and %5,%6 to %7,%8 "
                                               "with their frames")
                                    .arg(frames[0].left())
                                    .arg(frames[0].top())
                                    .arg(frames[0].right())
                                    .arg(frames[0].bottom())
                                    .arg(frames[1].left())
                                    .arg(frames[1].top())
                                    .arg(frames[1].right())
                                    .arg(frames[1].bottom())));
    // Side by side at scale 1; where they cannot be, they overlap.
    if (scale == QLatin1String("1")) {
        QVERIFY(!frames[0].intersects(frames[1]));
    }
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const int skip = XSession::SkipWhereMissing()) {
        return skip;
    }
    tst_PlacementX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement_x11.moc"

// Every screen placed inside a small screen's free area, at scale factors 1 and 2, with each of
// its controls within reach: inside the window, or inside a page that scrolls to it.
#include "app/frmAbout.h"
#include "app/frmSplash.h"
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "main/frmMain.h"
#include "print/frmPrint.h"
#include "reports/frmLabels.h"
#include "search/frmBusinessSearch.h"
#include "search/frmPersonLookup.h"
#include "search/frmPersonSearch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Puts the program's windows on an offscreen screen of 1024 x 600 device pixels and checks their
// frames against its free area. The main function describes that screen to Qt before the
// application object exists; initTestCase then seeds one book and builds the application frame and
// main window that the tests share. The screens test opens one window for each data row and checks
// that its controls can be reached, while largePlannerPreviews opens two preview windows from one
// print form.
class tst_Placement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void screens_data();
    void screens();
    void largePlannerPreviews();

private:
    // The order of these members matters: they are destroyed in reverse, so main goes before the
    // frame it was built on, and the frame before the book that made it.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> main;
};

void tst_Placement::initTestCase() {
    // 1024 x 600 pixels: 512 x 300 at a scale factor of 2.
    QCOMPARE(QGuiApplication::primaryScreen()->size() *
                 QGuiApplication::primaryScreen()->devicePixelRatio(),
             QSize(1024, 600));
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(QStringLiteral("Placement Book"));
    // The IDs tie in with the screens test, which opens person 1 for dependents and person info,
    // and business 1 for business info. The dependent row belongs to person 1.
    Seed(*book, {Persons({1, 2}),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                                "(1, 1, 'Tom')"),
                 QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (1, "
                                "'Acme')")});
    app = book->MakeFrame();
    main = std::make_unique<frmMain>(*app);
    QVERIFY(main->Load());
}

void tst_Placement::screens_data() {
    QTest::addColumn<QString>("screen");
    for (const char* name :
         {"main", "dependents", "person info", "business info", "person search", "business search",
          "person results", "print", "labels", "about", "splash"}) {
        // A name needs a matching branch in the screens test. The last branch there takes whatever
        // is left, so a misspelt name would show the splash screen rather than fail.
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void tst_Placement::screens() {
    QFETCH(QString, screen);
    // The window pointer is what gets checked; owned deletes a form made just for this row. Rows
    // whose window belongs to something else set the pointer themselves and leave owned empty.
    std::unique_ptr<QWidget> owned;
    QWidget* window = nullptr;
    std::unique_ptr<frmPrint> print;
    if (screen == QLatin1String("main")) {
        window = main.get();
    } else if (screen == QLatin1String("dependents")) {
        auto* d = new frmDependent(*app, QStringLiteral("1"), QStringLiteral("Person1"),
                                   QStringLiteral("Last1"));
        d->Load();
        owned.reset(d);
    } else if (screen == QLatin1String("person info")) {
        auto* d = new frmPMemo(*app, QStringLiteral("1"));
        d->Load();
        owned.reset(d);
    } else if (screen == QLatin1String("business info")) {
        auto* d = new frmBMemo(*app, QStringLiteral("1"));
        d->Load();
        owned.reset(d);
    } else if (screen == QLatin1String("person search")) {
        owned = std::make_unique<frmPersonSearch>(*main);
    } else if (screen == QLatin1String("business search")) {
        owned = std::make_unique<frmBusinessSearch>(*main);
    } else if (screen == QLatin1String("person results")) {
        // Parented to the main window, so the search form is not deleted at the end of the row.
        // The window under test is the results form reached through it.
        auto* search = new frmPersonSearch(*main, main.get());
        search->txtPSearch->setText(QStringLiteral("Last"));
        search->optPSearch[1]->setChecked(true);
        search->cmdSearch->click();
        QVERIFY(search->ListRequested());
        window = &search->PersonLookup();
    } else if (screen == QLatin1String("print") || screen == QLatin1String("labels")) {
        // The labels form is built on a loaded print form, so both rows create one, but only the
        // print row shows it.
        print = std::make_unique<frmPrint>(*app);
        print->Load();
        if (screen == QLatin1String("print")) {
            window = print.get();
        } else {
            auto* labels = new frmLabels(*app, *print);
            labels->Load();
            owned.reset(labels);
        }
    } else if (screen == QLatin1String("about")) {
        owned = std::make_unique<frmAbout>(*app);
    } else {
        owned = std::make_unique<frmSplash>(*app);
    }
    if (!window) {
        window = owned.get();
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect free = window->screen()->availableGeometry();
    // The frame geometry includes the window manager's borders and title bar, so it is read only
    // after the window has been exposed.
    QVERIFY2(free.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                            .arg(screen)
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(free.width())
                            .arg(free.height())));
    // A page scrolls across, or down, only where the screen has no more room that way (but
    // for what a window manager's frame may take): a window that scrolls one way has the room
    // for that scroll bar too.
    if (auto* page = window->findChild<QScrollArea*>(QStringLiteral("scrollPage"))) {
        // With 512 pixels free, a visible horizontal bar passes only if the frame is at least 504
        // wide.
        QVERIFY2(!page->horizontalScrollBar()->isVisible() ||
                     window->frameGeometry().width() >= free.width() - 8,
                 qPrintable(screen + QStringLiteral(" scrolls across, %1 of %2 wide")
                                         .arg(window->frameGeometry().width())
                                         .arg(free.width())));
        // The same rule for height with a larger allowance: with 300 pixels free, a visible
        // vertical bar needs a frame at least 268 high.
        QVERIFY2(!page->verticalScrollBar()->isVisible() ||
                     window->frameGeometry().height() >= free.height() - 32,
                 qPrintable(screen + QStringLiteral(" scrolls down, %1 of %2 high")
                                         .arg(window->frameGeometry().height())
                                         .arg(free.height())));
    }
    if (auto* bar = window->findChild<QMenuBar*>()) {
        QVERIFY(window->rect().contains(QRect(bar->mapTo(window, QPoint()), bar->size())));
    }
    // Every control lies in the window, or in a scrolling page that brings it into view.
    QList<QWidget*> controls;
    // Gathers the visible widgets of these kinds that can take focus. Controls on a hidden page
    // are passed over.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus &&
            (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
             qobject_cast<QPlainTextEdit*>(w))) {
            controls << w;
        }
    }
    for (QWidget* control : controls) {
        QScrollArea* area = nullptr;
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
            // The walk does not stop at the first hit, so with nested areas the outermost is kept.
            // The ancestor test leaves out parts of the area that lie outside its page, such as
            // its scroll bars.
            if (auto* a = qobject_cast<QScrollArea*>(up); a && a->widget()->isAncestorOf(control)) {
                area = a;
            }
        }
        // Scrolled to its start, a control shows at least that start in the window.
        QWidget* view = window;
        if (area) {
            // The control's position in the page serves as the scroll offset, and a scroll bar
            // limits values to its range. In a page 500 high with a viewport of 300, a control at
            // 450 scrolls only to 200 and appears at 250, which still passes.
            const QPoint in = control->mapTo(area->widget(), QPoint());
            area->horizontalScrollBar()->setValue(in.x());
            area->verticalScrollBar()->setValue(in.y());
            view = area->viewport();
        }
        const QPoint start = control->mapTo(view, QPoint());
        // The top left pixel is tested against both the viewport and the window, because a
        // viewport could itself reach past the window's edge.
        QVERIFY2(view->rect().contains(start) &&
                     window->rect().contains(QRect(control->mapTo(window, QPoint()), QSize(1, 1))),
                 qPrintable(screen + QLatin1Char(' ') + control->objectName()));
        // With no page to scroll, the whole control has to fit, not just its first pixel.
        if (!area) {
            QVERIFY2(window->rect().contains(QRect(start, control->size())),
                     qPrintable(screen + QLatin1Char(' ') + control->objectName()));
        }
    }
    // The main window outlives its row, so it has to be hidden here to be out of the way of the
    // next one.
    window->hide();
}

// The two halves of a Large planner page previewed: each window inside the free area, the left
// half on the left, also where the screen is too narrow for both side by side.
void tst_Placement::largePlannerPreviews() {
    // This changes the frame all tests share, so the directory stays in force for tests that run
    // later.
    app->SystemDir = qEnvironmentVariable("ZUK_TEMPLATE_DIR");
    frmPrint print(*app);
    print.Load();
    print.optPlannerType[0]->setChecked(true);
    print.optReportType[2]->setChecked(true); // Planner Pages
    print.show();
    QVERIFY(QTest::qWaitForWindowExposed(&print));
    print.cmdPreview->click();
    // One click must open exactly two jobs, which also makes the indexing below valid. Job 0 is
    // taken as the left half and job 1 as the right.
    QCOMPARE(print.OpenJobs.size(), size_t(2));
    const QRect free = print.screen()->availableGeometry();
    QRect halves[2];
    for (int i = 0; i < 2; ++i) {
        QWidget* preview = zuk::engine::PEPreviewWindow(print.OpenJobs[size_t(i)]);
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        halves[i] = preview->frameGeometry();
        QVERIFY2(free.contains(halves[i]),
                 qPrintable(QStringLiteral("half %1 at %2,%3 %4x%5 in %6x%7")
                                .arg(i)
                                .arg(halves[i].x())
                                .arg(halves[i].y())
                                .arg(halves[i].width())
                                .arg(halves[i].height())
                                .arg(free.width())
                                .arg(free.height())));
    }
    // Comparing only the left edges allows an overlap: halves starting at 0 and 100 pass even if
    // each is 400 wide.
    QVERIFY(halves[0].left() < halves[1].left());
    print.cmdClose->click();
}

// Stands in for QTEST_MAIN because Qt loads its platform plugin while QApplication is constructed.
// The configuration file must be written and closed, and the environment variable set, before
// that. The temporary directory lives until this function returns, and a file that cannot be
// opened or written ends the run with code 1.
int main(int argc, char* argv[]) {
    // A screen of 1024 x 600 device pixels, with the window manager's frames.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,
                   "width": 1024, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96,
                   "dpr": 1}]})") < 0) {
        return 1;
    }
    file.close();
    // Replaces any platform chosen by the caller. The configured ratio is 1, so a scale factor of
    // 2 has to come from outside, for example through QT_SCALE_FACTOR.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication application(argc, argv);
    tst_Placement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_placement.moc"

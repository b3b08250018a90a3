// Text boxes and group boxes drawn through the cache look exactly as the style draws them.
#include "app/CachedStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <memory>

// Paints the same widget with a plain style and with the cached one built on the same base style,
// and requires equal images. Each paint gets a new window and widget, so only the style object
// carries anything from one paint to the next. The cached style also lives on from row to row,
// which lets a picture kept for one look turn up wrongly in a later row.
class tst_CachedStyle : public QObject {
    Q_OBJECT

private slots:
    void looksAsTheStyleDrawsIt_data();
    void looksAsTheStyleDrawsIt();
};

namespace {

// Bits that can be combined, such as Checkable | Focused = 17. NoFrame means no frame for a text
// box and flat for a group box.
enum Look { Plain = 0, Focused = 1, Disabled = 2, ReadOnly = 4, NoFrame = 8, Checkable = 16 };

// The widget of a row inside a window, styled and set to its look.
QWidget* MakeWidget(const QString& kind, QSize size, int look, QStyle* style, QWidget* window) {
    QWidget* widget = nullptr;
    if (kind == QLatin1String("edit")) {
        auto* box = new QLineEdit(QStringLiteral("Riverside"), window);
        box->setReadOnly(look & ReadOnly);
        box->setFrame(!(look & NoFrame));
        widget = box;
    } else {
        auto* box = new QGroupBox(QStringLiteral("&Mailing Address"), window);
        box->setCheckable(look & Checkable);
        box->setFlat(look & NoFrame);
        widget = box;
    }
    // The widget does not take ownership of the style, so the style must outlive it. Focus is not
    // set here, since it needs a window that is shown and active.
    widget->setStyle(style);
    widget->setGeometry(QRect(QPoint(4, 4), size));
    widget->setEnabled(!(look & Disabled));
    return widget;
}

} // namespace

void tst_CachedStyle::looksAsTheStyleDrawsIt_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("look");
    // Rows of one kind and size share the cache, so a picture kept for another look shows.
    QTest::newRow("edit") << "edit" << QSize(140, 24) << int(Plain);
    QTest::newRow("edit focused") << "edit" << QSize(140, 24) << int(Focused);
    QTest::newRow("edit disabled") << "edit" << QSize(140, 24) << int(Disabled);
    QTest::newRow("edit read-only") << "edit" << QSize(90, 30) << int(ReadOnly);
    QTest::newRow("edit without frame") << "edit" << QSize(90, 30) << int(NoFrame);
    QTest::newRow("group") << "group" << QSize(220, 120) << int(Plain);
    QTest::newRow("group disabled") << "group" << QSize(220, 120) << int(Disabled);
    QTest::newRow("group checkable") << "group" << QSize(220, 120) << int(Checkable);
    QTest::newRow("group checkable focused")
        << "group" << QSize(220, 120) << int(Checkable | Focused);
    QTest::newRow("group flat") << "group" << QSize(220, 120) << int(NoFrame);
    QTest::newRow("group small") << "group" << QSize(60, 40) << int(Plain);
}

void tst_CachedStyle::looksAsTheStyleDrawsIt() {
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(int, look);
    const QString base = QApplication::style()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    // Made once, at the first row, while the plain style is made anew for each row.
    static zuk::CachedStyle cached(QStyleFactory::create(base));

    QImage images[2];
    QStyle* styles[2] = {plain.get(), &cached};
    for (int i = 0; i < 2; ++i) {
        // twice with the cache: the second paint copies the kept picture
        for (int pass = 0; pass < (i == 1 ? 2 : 1); ++pass) {
            QWidget window;
            QWidget* widget = MakeWidget(kind, size, look, styles[i], &window);
            // With the widget at (4, 4), this leaves 4 pixels on every side: a 140 x 24 box gets a
            // 148 x 32 window.
            window.resize(size + QSize(8, 8));
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (look & Focused) {
                widget->setFocus();
                // Focus may arrive only after some events, so this waits for it; grabbing earlier
                // could catch the unfocused look.
                QTRY_VERIFY(widget->hasFocus());
            }
            // Each pass overwrites the image, so the one compared for the cache is from its second
            // pass.
            images[i] = widget->grab().toImage();
        }
    }
    QCOMPARE(images[1], images[0]);
}

QTEST_MAIN(tst_CachedStyle)
#include "tst_cachedstyle.moc"

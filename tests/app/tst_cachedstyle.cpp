// The cached text-box frames look exactly like the frames the style draws itself.
#include "app/CachedStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <memory>

class tst_CachedStyle : public QObject {
    Q_OBJECT

private slots:
    void framesMatchTheStyle_data();
    void framesMatchTheStyle();
};

void tst_CachedStyle::framesMatchTheStyle_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("framed");
    QTest::newRow("plain") << QSize(140, 24) << false << true << false << true;
    QTest::newRow("focused") << QSize(140, 24) << true << true << false << true;
    QTest::newRow("disabled") << QSize(140, 24) << false << false << false << true;
    QTest::newRow("read-only") << QSize(90, 30) << false << true << true << true;
    QTest::newRow("no frame") << QSize(90, 22) << false << true << false << false;
}

void tst_CachedStyle::framesMatchTheStyle() {
    QFETCH(QSize, size);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(bool, readOnly);
    QFETCH(bool, framed);
    const QString base = QApplication::style()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    // one cache for every row, so a frame kept for another look would show up here
    static zuk::CachedStyle cached(QStyleFactory::create(base));

    QImage images[2];
    QStyle* styles[2] = {plain.get(), &cached};
    for (int i = 0; i < 2; ++i) {
        // twice with the cached style: the second paint copies the kept frame
        for (int pass = 0; pass < (i == 1 ? 2 : 1); ++pass) {
            QWidget window;
            auto* box = new QLineEdit(QStringLiteral("Riverside"), &window);
            box->setStyle(styles[i]);
            box->setGeometry(QRect(QPoint(4, 4), size));
            box->setEnabled(enabled);
            box->setReadOnly(readOnly);
            box->setFrame(framed);
            window.resize(size + QSize(8, 8));
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (focused) {
                box->setFocus();
                QTRY_VERIFY(box->hasFocus());
            }
            images[i] = box->grab().toImage();
        }
    }
    QCOMPARE(images[1], images[0]);
}

QTEST_MAIN(tst_CachedStyle)
#include "tst_cachedstyle.moc"

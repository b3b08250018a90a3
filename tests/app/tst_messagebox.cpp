// The program's message boxes: a message of long lines is shown in lines as long as the screen
// allows, not squeezed into a tall, narrow box; a short one keeps the size Qt gives it.
#include "app/Prompter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <memory>

using namespace zuk;

// Shows each message twice, in a plain QMessageBox and in the box from MakeMessageBox, and
// compares the two once both are on the screen. A data row says whether the second box must come
// out wider or exactly the same size, and whether its longest line must fit the label unwrapped.
// Whatever the row, the box may not be wider than the screen's free area and the label must lie
// inside it.
class tst_MessageBox : public QObject {
    Q_OBJECT

private slots:
    void longLinesAreNotSqueezed_data();
    void longLinesAreNotSqueezed();
};

namespace {

QLabel* TextLabel(const QMessageBox& box) {
    // Finds the label by the object name Qt gives it internally; the result is null if there is no
    // such child, so the caller checks it.
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

int WidestLine(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Splitting at "\n" leaves the "\r" of a "\r\n" pair on the line, where it could add to
        // the measured width.
        line.remove(QLatin1Char('\r'));
        widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

} // namespace

void tst_MessageBox::longLinesAreNotSqueezed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<bool>("widened");
    QTest::addColumn<bool>("linesFit");
    QTest::newRow("import summary")
        << QStringLiteral("Imported from /home/user/Downloads/contacts-export-2026.vcf:\n"
                          "1,204 persons, 37 businesses and 15 dependents added.\n\n"
                          "2 entries left out:\n"
                          "  Line 1190: the ID 99999 is outside 1 to 32,767 (Łukasz Nowak), "
                          "card left out\n"
                          "  Line 3001: no name, card left out")
        << Buttons::Ok << true << true;
    QTest::newRow("refeed prompt")
        << QStringLiteral("Refeed the 12 pages that were just printed so that the next set will "
                          "be printed on the back side of the page.\r\nPress OK to continue.")
        << Buttons::OkCancel << true << true;
    // The repeated part alone is 16 x 30 = 480 characters, so the box is expected to grow and the
    // line still to wrap: widened is true, linesFit false.
    QTest::newRow("a line wider than the screen")
        << QStringLiteral("Changed here and on the server: ") +
               QStringLiteral("Émile Ångström, ").repeated(30) +
               QStringLiteral("Łukasz Nowak. Both versions are kept.")
        << Buttons::Ok << true << false;
    QTest::newRow("short question") << QStringLiteral("Save changes to Émile Ångström?")
                                    << Buttons::YesNoCancel << false << true;
}

void tst_MessageBox::longLinesAreNotSqueezed() {
    QFETCH(QString, text);
    QFETCH(Buttons, buttons);
    QFETCH(bool, widened);
    QFETCH(bool, linesFit);

    // The same message in a box as Qt makes it.
    QMessageBox plain(QMessageBox::Information, QStringLiteral("Title"), text);
    // Buttons influence the size of a box, so the plain one needs the same set for a fair
    // comparison. Values other than Ok and OkCancel get Yes, No and Cancel; a row with a new value
    // needs its own branch.
    plain.setStandardButtons(buttons == Buttons::Ok ? QMessageBox::Ok
                             : buttons == Buttons::OkCancel
                                 ? QMessageBox::Ok | QMessageBox::Cancel
                                 : QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));

    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(text, QStringLiteral("Title"), buttons, Icon::Information, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QLabel* label = TextLabel(*box);
    QVERIFY(label);
    // The text must arrive unchanged, "\r\n" included, so line breaks inserted to shape the box
    // would fail here.
    QCOMPARE(label->text(), text);

    if (widened) {
        QVERIFY2(box->width() > plain.width(),
                 qPrintable(QStringLiteral("%1 <= %2").arg(box->width()).arg(plain.width())));
    } else {
        QCOMPARE(box->size(), plain.size());
    }
    if (linesFit) {
        // Measured with the label's own font, since that is the one the lines are drawn in.
        const int widest = WidestLine(text, label->fontMetrics());
        QVERIFY2(label->width() >= widest,
                 qPrintable(QStringLiteral("%1 < %2").arg(label->width()).arg(widest)));
    }
    // However long the line, the box stays on the screen and its text inside the box.
    QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    QVERIFY(box->rect().contains(label->geometry()));
}

QTEST_MAIN(tst_MessageBox)
#include "tst_messagebox.moc"

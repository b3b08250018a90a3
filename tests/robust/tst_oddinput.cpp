// The main screen fed huge pastes, control characters, NUL, right-to-left text and emoji:
// it keeps working, and stores and shows back exactly what it accepted.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "main/InputRules.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

using namespace zuk;

// For each test, init builds a fresh book with one person, and cleanup takes everything down. The
// paste test calls Start twice on that book, so the second window can only show what was saved.
// The phone test calls the PhoneBackspace rule directly and needs no window.
class tst_OddInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pastedTextIsStoredAndShownBack_data();
    void pastedTextIsStoredAndShownBack();
    void phoneBackspaceKeepsPairsWhole_data();
    void phoneBackspaceKeepsPairsWhole();

private:
    // The window is made active because the test then moves the focus and pastes. A check failing
    // in here returns from Start alone; the calling test carries on with the failure recorded.
    void Start() {
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_OddInput::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(QStringLiteral("Odd Book"));
    Seed(*book, {Persons({1})});
}

// The window works on the frame and the frame comes from the book, so they go in that order.
void tst_OddInput::cleanup() {
    form.reset();
    app.reset();
    book.reset();
}

void tst_OddInput::pastedTextIsStoredAndShownBack_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("paste");
    QTest::addColumn<bool>("accepted");
    // A string one character long, so the NUL really sits within the paste: "12", NUL and "Main
    // St" make ten characters.
    const QString nul = QString(QChar(0));
    QTest::newRow("1 MB paste refused")
        << "txtAddressOne" << QString(1 << 20, QLatin1Char('x')) << false;
    // An emoji takes two UTF-16 units, so 524,288 of them make 1,048,576 units, as long as the row
    // above.
    QTest::newRow("1 MB of emoji refused")
        << "txtAddressTwo" << QStringLiteral("\U0001F600").repeated(1 << 19) << false;
    QTest::newRow("NUL inside") << "txtAddressOne" << QStringLiteral("12") + nul + "Main St"
                                << true;
    QTest::newRow("control characters")
        << "txtAddressTwo" << QStringLiteral("a\x01\x07\x1b[31m\x7f") << true;
    QTest::newRow("right-to-left")
        << "txtLastName" << QStringLiteral("\u05db\u05d4\u05df\u202e") << true;
    // "Jo" and three emoji are 2 + 3 * 2 = 8 units. The eight emoji of the next row are 16.
    QTest::newRow("emoji at the limit")
        << "txtFirstName" << QStringLiteral("Jo\U0001F600\U0001F600\U0001F600") << true;
    QTest::newRow("emoji past the limit")
        << "txtFirstName" << QStringLiteral("\U0001F600").repeated(8) << false;
    QTest::newRow("combining marks") << "txtCity" << QStringLiteral("Ko\u0308ln") << true;
    QTest::newRow("phone with emoji")
        << "txtPhoneNumber_0" << QStringLiteral("(555) 1\U0001F600") << true;
}

void tst_OddInput::pastedTextIsStoredAndShownBack() {
    QFETCH(QString, box);
    QFETCH(QString, paste);
    QFETCH(bool, accepted);
    Start();
    QLineEdit* edit = form->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    const QString before = edit->text();
    edit->setFocus();
    // With the old text selected, the paste replaces it instead of being added to it.
    edit->selectAll();
    QApplication::clipboard()->setText(paste);
    edit->paste();
    // What a box shows is what Qt accepted from the paste after the rules.
    const QString shown = edit->text();
    // The two huge pastes must leave the box as it was. The row of eight emoji, 16 units long,
    // meets neither branch and is held only to the checks that follow.
    if (accepted) {
        QVERIFY(shown != before);
    } else if (paste.size() > 50) {
        QCOMPARE(shown, before);
    }
    // The form's own record of the last text must agree with the box.
    QVERIFY(form->LastText(edit) == shown);
    // A limit that cuts by UTF-16 units could split an emoji. Each low half must follow a high
    // half and each high half must be followed by a low one.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QVERIFY(!shown[i].isLowSurrogate() || (i > 0 && shown[i - 1].isHighSurrogate()));
        QVERIFY(!shown[i].isHighSurrogate() ||
                (i + 1 < shown.size() && shown[i + 1].isLowSurrogate()));
    }
    form->SaveButton->trigger();
    QVERIFY(book->prompter.Boxes().isEmpty());

    // The next start shows exactly what was saved.
    form.reset();
    app.reset();
    Start();
    QCOMPARE(form->findChild<QLineEdit*>(box)->text(), shown);
    // A second box still takes text after the odd value has been loaded.
    form->findChild<QLineEdit*>(QStringLiteral("txtMiddleName"))->setText(QStringLiteral("Q"));
    QCOMPARE(form->txtMiddleName->text(), QStringLiteral("Q"));
}

void tst_OddInput::phoneBackspaceKeepsPairsWhole_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");
    // "(555) 1" fills units 0 to 6 and the emoji 7 and 8. Keeping 8 units would leave half an
    // emoji at the end, so the whole pair goes and 7 units remain. In the next row a cut at 3
    // likewise falls back to 2, while plain digits are cut from 10 to exactly 8.
    QTest::newRow("pair across the cut at 8")
        << QStringLiteral("(555) 1\U0001F600x") << QStringLiteral("(555) 1");
    QTest::newRow("pair across the cut at 3")
        << QStringLiteral("(5\U0001F600x ") << QStringLiteral("(5");
    QTest::newRow("plain digits") << QStringLiteral("(555) 123-") << QStringLiteral("(555) 12");
}

void tst_OddInput::phoneBackspaceKeepsPairsWhole() {
    QFETCH(QString, current);
    QFETCH(QString, expected);
    // The expected text is wrapped in an optional, so an empty result from the rule fails the
    // comparison too.
    QCOMPARE(PhoneBackspace(current, current, true), std::optional<QString>(expected));
}

QTEST_MAIN(tst_OddInput)
#include "tst_oddinput.moc"

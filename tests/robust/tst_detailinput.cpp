// The main and detail screens fed huge pastes, control characters, NUL, right-to-left text,
// emoji and combining marks: each keeps working, and stores and shows back exactly what it
// accepted.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using zuk::Answer;

namespace {

const QString Seeded = QStringLiteral("old memo");

// A text of about 1 MiB: one unbroken line, short lines, or words with no line break.
QString Megabyte(const char* shape) {
    // Comes out at exactly 1,048,576 UTF-16 units, and the same on every run. "lines" gives 39
    // letters and a break, "words" six letters and a blank; another shape name gives unbroken
    // letters. With i starting at 1, the first letter is b.
    QString text;
    text.reserve(1 << 20);
    for (int i = 1; text.size() < (1 << 20); ++i) {
        if (qstrcmp(shape, "lines") == 0 && i % 40 == 0) {
            text += QLatin1Char('\n');
        } else if (qstrcmp(shape, "words") == 0 && i % 7 == 0) {
            text += QLatin1Char(' ');
        } else {
            text += QLatin1Char(char('a' + i % 26));
        }
    }
    return text;
}

// What a box holds: a line box's text, a memo's text as its document keeps it.
QString Held(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        return line->text();
    }
    // The raw text keeps no-break spaces and U+2028 as they are, where toPlainText() would turn
    // them into blanks and line breaks. It also gives U+2029 between paragraphs, so a memo with
    // line breaks differs here from its stored field, which has \n. The argument must be one of
    // the two box types, as the second cast is not checked.
    return qobject_cast<const QPlainTextEdit*>(box)->document()->toRawText();
}

// Where two texts part, for a failure message that a megabyte would not fit.
QByteArray FirstDifference(const QString& actual, const QString& expected) {
    // Counts UTF-16 units up to the first mismatch or the end of the shorter text. "abc" against
    // "abd" gives "at 2 of 3: U+0063 for U+0064"; when one text is the beginning of the other, the
    // shorter side reads "the end".
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const auto code = [](const QString& s, qsizetype i) {
        return i < s.size() ? QStringLiteral("U+%1").arg(s[i].unicode(), 4, 16, QLatin1Char('0'))
                            : QStringLiteral("the end");
    };
    return QStringLiteral("at %1 of %2: %3 for %4")
        .arg(at)
        .arg(expected.size())
        .arg(code(actual, at), code(expected, at))
        .toUtf8();
}

} // namespace

// QTest runs init() and cleanup() around each data row, so a row starts on a new book with the
// same three records, and the boxes the prompter has recorded belong to that row alone.
class tst_DetailInput : public QObject {
    Q_OBJECT

private slots:
    // Seeds one Person, one Business and one Dependent, all with key 1, the record the screens
    // open and Stored() reads. The seeded values come back as expected results in the refused
    // rows, so a change here must be made there too. The address fields are left out, which is why
    // refused addresses expect an empty text.
    void init();
    // Fails the row if a queued answer was left over: a memo screen that closed without asking
    // whether to save had not noticed the edit.
    void cleanup();
    void memoWrapFollowsItsText_data();
    void memoWrapFollowsItsText();
    void pastedTextIsStoredAndShownBack_data();
    void pastedTextIsStoredAndShownBack();

private:
    // The screen ("main", "person", "business" or "dependent") loaded and shown on record 1.
    std::unique_ptr<QWidget> Open(const QString& screen) {
        std::unique_ptr<QWidget> form;
        if (screen == QLatin1String("main")) {
            // The main screen opens the book itself, on a frame of its own.
            app.reset();
            // A form opened earlier must be gone by now, since it refers to the frame just
            // released. The tests see to that by keeping their first form in an inner block. The
            // new frame also means that a reopened main screen shows what the book holds, not what
            // the old frame remembered.
            app = book->MakeFrame();
            auto s = std::make_unique<frmMain>(*app);
            if (!s->Load()) {
                // A warning, because QVERIFY returns without a value and so cannot be used in a
                // function that returns the form.
                qWarning("the main screen did not load");
            }
            s->show();
            s->activateWindow();
            // Keyboard focus reaches a box only while its window is active, so the wait comes
            // before a test calls setFocus() on one.
            if (!QTest::qWaitForWindowActive(s.get())) {
                qWarning("the main screen is not active");
            }
            return s;
        }
        if (screen == QLatin1String("person")) {
            auto s = std::make_unique<frmPMemo>(*app, QStringLiteral("1"));
            s->Load();
            form = std::move(s);
        } else if (screen == QLatin1String("business")) {
            auto s = std::make_unique<frmBMemo>(*app, QStringLiteral("1"));
            s->Load();
            form = std::move(s);
        } else {
            // The key and the name are those of the seeded Person, to whom the seeded Dependent
            // belongs.
            auto s = std::make_unique<frmDependent>(*app, QStringLiteral("1"),
                                                    QStringLiteral("Ann"), QStringLiteral("Lee"));
            s->Load();
            form = std::move(s);
        }
        form->show();
        return form;
    }
    // Meant for the three memo screens only: a form that is neither of the first two types is
    // taken for the business one.
    static QPlainTextEdit* Memo(QWidget* form) {
        return form->findChild<QPlainTextEdit*>(
            qobject_cast<frmDependent*>(form) ? QStringLiteral("txtMemo")
            : qobject_cast<frmPMemo*>(form)   ? QStringLiteral("txtPMemo")
                                              : QStringLiteral("txtBMemo"));
    }
    // Stores the screen's edits the way its user would, and closes it.
    void SaveAndClose(QWidget* form) {
        if (auto* main = qobject_cast<frmMain*>(form)) {
            // The main screen saves in place and stays open until its owner destroys it; the
            // cleared change flag shows that the save went through.
            main->SaveButton->trigger();
            QVERIFY(!main->PersonChanged);
            return;
        }
        if (auto* dependents = qobject_cast<frmDependent*>(form)) {
            // Saving before closing leaves nothing to ask about, so no answer is queued on this
            // path.
            QVERIFY(dependents->cmdSave->isEnabled());
            dependents->cmdSave->click();
            dependents->cmdClose->click();
        } else {
            // The answer has to be queued before the click, because the question is asked while
            // click() is still running.
            book->prompter.QueueAnswer(Answer::Yes);
            static_cast<frmMemoScreen*>(form)->cmdClose->click();
        }
        QVERIFY(!form->isVisible());
    }
    // No error box: the screens asked nothing but whether to save.
    void OnlySaveQuestions() {
        // An empty list passes too, as it should for the main and dependent screens, which save by
        // their own button.
        for (const PromptCall& call : book->prompter.Boxes()) {
            QVERIFY2(call.text == QLatin1String("Do you want to save your changes?"),
                     qPrintable(call.text));
        }
    }
    // Reads the field straight from the database, past the screens. "business" and "Memo" give
    // SELECT Memo FROM Business WHERE BusinessID = 1. "main" and "person" share the Person table,
    // and a NULL field comes back as an empty text.
    QString Stored(const QString& screen, const QString& field) {
        const bool person = screen == QLatin1String("person") || screen == QLatin1String("main");
        const QString table = person                                ? QStringLiteral("Person")
                              : screen == QLatin1String("business") ? QStringLiteral("Business")
                                                                    : QStringLiteral("Dependent");
        const QString id = person                                ? QStringLiteral("ID")
                           : screen == QLatin1String("business") ? QStringLiteral("BusinessID")
                                                                 : QStringLiteral("DependentID");
        zuk::Error error;
        const QVariant v = app->Db.Scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1").arg(field, table, id), {}, &error);
        return v.toString();
    }

    std::unique_ptr<BookFixture> book;
    // Made from the book, so it is declared after it and reset before it.
    std::unique_ptr<zuk::AppFrame> app;
};

void tst_DetailInput::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    Seed(
        *book,
        {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, BirthMonth, BirthDate, "
                        "BirthYear, Company, SSN, Email, Internet, PlannerNotes, Memo) VALUES (1, "
                        "'Ann', 'Lee', 'May', 3, '1960', 'Acme', '123456789', 'ann@example.org', "
                        "'example.org', 'Call', '%1')")
             .arg(Seeded),
         QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, Email, Internet, "
                        "PlannerNotes, Memo) VALUES (1, 'Birch', 'b@example.org', 'birch.example', "
                        "'Visit', '%1')")
             .arg(Seeded),
         QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, MiddleName, "
                        "LastName, BirthMonth, BirthDate, BirthYear, SSN, Memo) VALUES (1, 1, "
                        "'Tom', 'Q', 'Lee', 'June', 9, '1990', '987654321', '%1')")
             .arg(Seeded)});
    book->Name(QStringLiteral("Odd Detail Book"));
    app = book->MakeFrame();
    // The detail screens expect a named frame with its database open. The main screen does this
    // itself in Load(), so Open() gives it another frame.
    app->AppName = QStringLiteral("Odd Detail Book");
    QVERIFY(app->OpenAppDatabase());
}

void tst_DetailInput::cleanup() {
    QVERIFY(book->prompter.AllAnswersUsed());
    app.reset();
    book.reset();
}

void tst_DetailInput::memoWrapFollowsItsText_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("person") << "person";
    QTest::newRow("business") << "business";
    QTest::newRow("dependent") << "dependent";
}

// A memo wraps at word boundaries, as a plain box does, unless it holds a run of over 1,000
// characters with no break opportunity: then anywhere (at word boundaries a megabyte of such a
// run takes minutes to lay out).
void tst_DetailInput::memoWrapFollowsItsText() {
    QFETCH(QString, screen);
    const auto words = QTextOption::WrapAtWordBoundaryOrAnywhere;
    // Pins the default of a plain box, which the checks below take as the normal mode.
    QCOMPARE(QPlainTextEdit().wordWrapMode(), words);
    const QString run(5000, QLatin1Char('x'));
    {
        auto form = Open(screen);
        QPlainTextEdit* memo = Memo(form.get());
        QCOMPARE(memo->wordWrapMode(), words);
        memo->moveCursor(QTextCursor::End);
        // The blank keeps the run apart from the seeded "old memo", so the run begins at position
        // 9, which is Seeded.size() + 1.
        memo->insertPlainText(QLatin1Char(' ') + run);
        QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAnywhere);
        // Undo and redo change the text without typing, and the mode has to follow them as well.
        memo->undo();
        QCOMPARE(memo->wordWrapMode(), words);
        memo->redo();
        QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAnywhere);
        // Blanks typed into the run leave words short enough.
        for (int at = 900; at < run.size(); at += 900) {
            QTextCursor cursor = memo->textCursor();
            // Five blanks go in, at 900 to 4500. Each one shifts the rest by a place, so the
            // pieces are 900, four times 899, and 504 long. After four blanks 1,403 characters are
            // still unbroken, so the mode is checked only after the last.
            cursor.setPosition(Seeded.size() + 1 + at);
            memo->setTextCursor(cursor);
            QTest::keyClick(memo, Qt::Key_Space);
        }
        QCOMPARE(memo->wordWrapMode(), words);
        // A long run made by joining two words.
        memo->setPlainText(QString(600, QLatin1Char('y')) + QLatin1Char(' ') + run.left(600));
        QCOMPARE(memo->wordWrapMode(), words);
        QTextCursor cursor = memo->textCursor();
        // Position 601 is just behind the blank, so Backspace removes it and joins two runs of 600
        // into one of 1,200, over the limit of 1,000.
        cursor.setPosition(601);
        memo->setTextCursor(cursor);
        QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->wordWrapMode(), QTextOption::WrapAnywhere);
        SaveAndClose(form.get());
    }
    // The stored run is shown wrapped anywhere from the start.
    auto form = Open(screen);
    // Nothing has been typed in this form, so the mode must come from loading the text.
    QCOMPARE(Memo(form.get())->wordWrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(Held(Memo(form.get())), QString(600, QLatin1Char('y')) + run.left(600));
    OnlySaveQuestions();
}

void tst_DetailInput::pastedTextIsStoredAndShownBack_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QString>("stored"); // the field after the save
    // Accepted as pasted, or refused: the field keeps what the seed stored.
    const auto kept = [](const char* name, const char* screen, const char* box, const char* field,
                         const QString& paste) {
        QTest::newRow(name) << screen << box << field << paste << paste;
    };
    // `before` must repeat the seeded value of the field, or be empty where init() stores none.
    const auto refused = [](const char* name, const char* screen, const char* box,
                            const char* field, const QString& paste, const char* before) {
        QTest::newRow(name) << screen << box << field << paste << QString::fromUtf8(before);
    };
    const QString nul = QString(QChar(0));
    // One character to the user but two UTF-16 units, a surrogate pair. The limit rows below count
    // units, not visible characters.
    const QString emoji = QStringLiteral("\U0001F600");
    // Three letters and U+202E, the right-to-left override, which has no width but counts as a
    // fourth unit.
    const QString hebrew = QStringLiteral("\u05db\u05d4\u05df\u202e");
    const QString controls = QStringLiteral("a\x01\x07\x1b[31m\x7f");

    // Memo boxes: no limit.
    kept("person memo, 1 MB line", "person", "txtPMemo", "Memo", Megabyte("line"));
    kept("business memo, 1 MB of short lines", "business", "txtBMemo", "Memo", Megabyte("lines"));
    kept("dependent memo, 1 MB of words", "dependent", "txtMemo", "Memo", Megabyte("words"));
    // One NUL stands inside the text and one at its end: a save that stopped at the first would
    // keep only "a".
    kept("memo with NUL", "business", "txtBMemo", "Memo",
         QStringLiteral("a") + nul + QStringLiteral("b\n") + nul);
    kept("memo with control characters", "dependent", "txtMemo", "Memo", controls + "\tb");
    kept(
        "memo right-to-left", "person", "txtPMemo", "Memo",
        QStringLiteral("\u05e9\u05dc\u05d5\u05dd 12 \u0627\u0644\u0633\u0644\u0627\u0645\u202e x"));
    kept("memo of emoji", "business", "txtBMemo", "Memo",
         emoji.repeated(2000) + QStringLiteral("\U0001F469\u200D\U0001F467"));
    // The marks must come back as separate characters, 6,000 units in all, not composed with their
    // letter.
    kept("memo of combining marks", "dependent", "txtMemo", "Memo",
         QStringLiteral("e\u0301\u0302").repeated(2000));
    // No-break spaces and line separators stay what they are; a paragraph separator is a line
    // break.
    for (const auto& [screen, box] :
         {std::pair{"person", "txtPMemo"}, std::pair{"business", "txtBMemo"},
          std::pair{"dependent", "txtMemo"}}) {
        QTest::addRow("%s memo, no-break spaces and separators", screen)
            << screen << box << "Memo" << QStringLiteral("10\u00a0km\u2028Ann\u202fLee\u2029end")
            << QStringLiteral("10\u00a0km\u2028Ann\u202fLee\nend");
    }
    QTest::newRow("memo's line breaks as one")
        << "person"
        << "txtPMemo"
        << "Memo" << QStringLiteral("one\r\ntwo\rthree\n") << QStringLiteral("one\ntwo\nthree\n");

    // Limited boxes: refused past their limits (1 MB is cut by the box first, then refused).
    refused("1 MB into the e-mail", "person", "txtEmail", "Email", Megabyte("line"),
            "ann@example.org");
    refused("1 MB into the planner notes", "business", "txtPlannerNotes", "PlannerNotes",
            Megabyte("words"), "Visit");
    refused("1 MB into a name", "dependent", "txtFirstName", "FirstName", Megabyte("lines"), "Tom");
    refused("1 MB of digits into the SSN", "person", "txtSSN", "SSN",
            QString(1 << 20, QLatin1Char('7')), "123456789");
    kept("NUL in the company", "person", "txtCompany", "Company",
         QStringLiteral("Ac") + nul + QStringLiteral("me"));
    // The whole paste is refused; were the text cut at the NUL, the day would become 1.
    refused("NUL after a day", "dependent", "txtBirthDate", "BirthDate", QStringLiteral("1") + nul,
            "9");
    kept("control characters in the internet box", "business", "txtInternet", "Internet", controls);
    kept("right-to-left last name", "dependent", "txtLastName", "LastName", hebrew);
    refused("right-to-left past the e-mail limit", "business", "txtEmail", "Email",
            hebrew.repeated(13), "b@example.org");
    // 15 emoji are 30 units and fit; the 16 in the next row are 32 and do not.
    kept("emoji at the planner notes limit", "person", "txtPlannerNotes", "PlannerNotes",
         emoji.repeated(15));
    refused("emoji past the planner notes limit", "person", "txtPlannerNotes", "PlannerNotes",
            emoji.repeated(16), "Call");
    // 1 + 7 × 2 = 15 units, the most a name takes. Eight emoji make 16, and cutting them at 15
    // would split the last pair.
    kept("emoji at the name limit", "dependent", "txtFirstName", "FirstName",
         QStringLiteral("J") + emoji.repeated(7));
    refused("emoji past the name limit", "dependent", "txtMiddleName", "MiddleName",
            emoji.repeated(8), "Q");
    kept("combining marks in the company", "person", "txtCompany", "Company",
         QStringLiteral("Ko\u0308ln"));
    // Four units repeated four times make 16, one too many, although only 12 letters are seen.
    refused("combining marks past the name limit", "dependent", "txtLastName", "LastName",
            QStringLiteral("Lee\u0301").repeated(4), "Lee");
    refused("Arabic-Indic digits as a year", "person", "txtBirthYear", "BirthYear",
            QStringLiteral("\u0661\u0669\u0666\u0660"), "1960");

    // The main screen's boxes, with American formatting on.
    refused("main, 1 MB into an address", "main", "txtAddressOne", "AddressOne",
            QString(1 << 20, QLatin1Char('x')), "");
    refused("main, 1 MB of emoji into an address", "main", "txtAddressTwo", "AddressTwo",
            emoji.repeated(1 << 19), "");
    kept("main, NUL in an address", "main", "txtAddressOne", "AddressOne",
         QStringLiteral("12") + nul + QStringLiteral("Main St"));
    kept("main, control characters in an address", "main", "txtAddressTwo", "AddressTwo", controls);
    kept("main, right-to-left last name", "main", "txtLastName", "LastName", hebrew);
    kept("main, emoji within the name limit", "main", "txtFirstName", "FirstName",
         QStringLiteral("Jo") + emoji.repeated(3));
    kept("main, emoji at the name limit", "main", "txtFirstName", "FirstName",
         QStringLiteral("J") + emoji.repeated(7));
    refused("main, emoji past the name limit", "main", "txtFirstName", "FirstName",
            emoji.repeated(8), "Ann");
    kept("main, combining marks in the city", "main", "txtCity", "City",
         QStringLiteral("Ko\u0308ln"));
    // Nine characters long: the dash after the sixth digit's place follows the emoji.
    QTest::newRow("main, phone with emoji")
        << "main"
        << "txtPhoneNumber_0"
        << "PhoneNumber1" << QStringLiteral("(555) 1") + emoji
        << QStringLiteral("(555) 1") + emoji + QStringLiteral("-");
}

void tst_DetailInput::pastedTextIsStoredAndShownBack() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, paste);
    QFETCH(QString, stored);
    // Outlives the first form, to be compared with what the second one shows.
    QString shown;
    {
        auto form = Open(screen);
        auto* edit = form->findChild<QWidget*>(box);
        QVERIFY(edit);
        edit->setFocus();
        QApplication::clipboard()->setText(paste);
        if (auto* line = qobject_cast<QLineEdit*>(edit)) {
            // Selecting everything makes the paste replace the seeded text. Pasting takes the path
            // of a user's input, which setText() would bypass.
            line->selectAll();
            line->paste();
        } else {
            auto* memo = qobject_cast<QPlainTextEdit*>(edit);
            memo->selectAll();
            memo->paste();
        }
        shown = Held(edit);
        if (auto* main = qobject_cast<frmMain*>(form.get())) {
            // The main screen's own record of the box must agree with the box, whether the paste
            // was taken or refused.
            QCOMPARE(main->LastText(qobject_cast<QLineEdit*>(edit)), shown);
        }
        // No half of a surrogate pair may be left alone, as would happen if a limit cut through an
        // emoji.
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QVERIFY(!shown[i].isLowSurrogate() || (i > 0 && shown[i - 1].isHighSurrogate()));
            QVERIFY(!shown[i].isHighSurrogate() ||
                    (i + 1 < shown.size() && shown[i + 1].isLowSurrogate()));
        }
        // Runs after a refused paste as well: the dependent screen must still offer Save and the
        // memo screens must still ask, and the save then has to leave the old value in place.
        SaveAndClose(form.get());
    }
    OnlySaveQuestions();
    const QString inBook = Stored(screen, field);
    QVERIFY2(inBook == stored, FirstDifference(inBook, stored).constData());

    // Opened again, the screen shows what it showed before the save, and takes typing.
    auto form = Open(screen);
    auto* edit = form->findChild<QWidget*>(box);
    // After a refused paste this also shows that the box had gone back to the stored value before
    // the save.
    QVERIFY2(Held(edit) == shown, FirstDifference(Held(edit), shown).constData());
    // A box that the chosen screen has and that takes plain letters. In some rows it is the very
    // box pasted into, so it is cleared first.
    QLineEdit* other = form->findChild<QLineEdit*>(screen == QLatin1String("dependent") ||
                                                           screen == QLatin1String("main")
                                                       ? QStringLiteral("txtMiddleName")
                                                       : QStringLiteral("txtInternet"));
    other->clear();
    QTest::keyClicks(other, QStringLiteral("Zed"));
    QCOMPARE(other->text(), QStringLiteral("Zed"));
    // The form is dropped without being closed, so the typed text raises no question and is not
    // saved.
    OnlySaveQuestions();
}

QTEST_MAIN(tst_DetailInput)
#include "tst_detailinput.moc"

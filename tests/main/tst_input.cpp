// The input rules of the main screen's boxes: as pure functions, and typed into the real window.
#include "common/BookFixture.h"
#include "common/Icons.h"
#include "common/Seed.h"
#include "main/InputRules.h"
#include "main/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <memory>

using zuk::TextField;

// QtTest columns carry their values through the Qt metatype system, so TextField is registered
// here, at global scope and ahead of textRules_data, which uses it as a column type.
Q_DECLARE_METATYPE(zuk::TextField)

class tst_Input : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row, so no row sees the text, settings or records left by another.
    void init();
    void cleanup();

    // Pure rules
    void isNumeric_data();
    void isNumeric();
    void textRules_data();
    void textRules();
    void phoneRules_data();
    void phoneRules();
    void phoneBackspace_data();
    void phoneBackspace();

    // Typed into the window
    void typing_data();
    void typing();
    void backspaceInPhone_data();
    void backspaceInPhone();
    void pasteDropAndUndoFollowTheRules();
    void focusSelectsAll();
    void americanFormatSwitch();

private:
    // Builds the frame, then the form on top of it, and loads the form. The window must be active
    // before a test goes on, because setFocus and hasFocus take effect only in an active window.
    void Start() {
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Looks a box up by its object name, which lets a data row name its box as plain text. The
    // result is null when no line edit has that name.
    QLineEdit* Box(const QString& name) { return form->findChild<QLineEdit*>(name); }

    // The form refers to the frame, and the frame is made by the book. Members are destroyed in
    // reverse order, so this declaration order takes the window down first.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_Input::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    // This name is also the first key under which americanFormatSwitch later looks up the stored
    // setting.
    book->Name(QStringLiteral("Input Book"));
}

// Releases the window before the frame and the frame before the book. Rows of the pure tests never
// call Start, and resetting their empty pointers does nothing.
void tst_Input::cleanup() {
    form.reset();
    app.reset();
    book.reset();
}

void tst_Input::isNumeric_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // Signs, surrounding blanks, a bare leading or trailing point, exponents, thousands commas and
    // the &H and &o prefixes count as numeric. The text doubles as the row's name.
    for (const char* t :
         {"7", "-12", "3.5", "1E3", "1e-3", " 42 ", "+5", ".5", "5.", "1,000", "&H1F", "&o17"}) {
        QTest::newRow(t) << QString::fromLatin1(t) << true;
    }
    // Digits mixed with words fail, as do a lone sign or point, an exponent lacking its mantissa
    // or its digits, and the C style 0x prefix. So "3rd" can stand in a name although "3" cannot.
    for (const char* t : {"", " ", "3rd", "Apt 4", "12 Elm", "-", ".", "E3", "1E", "inf", "nan",
                          "0x1F", "&H", "1.2.3", "5-6"}) {
        // The empty text cannot serve as a readable row name, so that row is called "empty".
        QTest::newRow(*t ? t : "empty") << QString::fromLatin1(t) << false;
    }
}

void tst_Input::isNumeric() {
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(zuk::IsNumeric(text), numeric);
}

// A row gives the last accepted text, the text the edit produced and the text the box must show.
// The replaced flag is relative to typed, not to last: it is true exactly when shown differs from
// typed, whether the rule changed the case or went back to last.
void tst_Input::textRules_data() {
    QTest::addColumn<TextField>("field");
    QTest::addColumn<bool>("american");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("replaced");
    const QString fifteen = QStringLiteral("Abcdefghijklmno");
    QTest::newRow("first letter capital") << TextField::FirstName << true << ""
                                          << "j"
                                          << "J" << true;
    QTest::newRow("rest as typed") << TextField::FirstName << true << "J"
                                   << "Jo"
                                   << "Jo" << false;
    // Capitalising depends on the new text being one character long, not on the box having been
    // empty. Selecting "Jo" and typing "o" therefore gives "O".
    QTest::newRow("one character replaced") << TextField::FirstName << false << "Jo"
                                            << "o"
                                            << "O" << true;
    QTest::newRow("number refused") << TextField::FirstName << false << ""
                                    << "5"
                                    << "" << true;
    // The refusal looks at the whole resulting text. "12" typed over "Ab" is a number, so the box
    // goes back to "Ab" and is not left empty.
    QTest::newRow("number refused in a name") << TextField::LastName << true << "Ab"
                                              << "12"
                                              << "Ab" << true;
    // Text that merely contains digits passes, because "3rd" as a whole is not numeric.
    QTest::newRow("digits inside a name") << TextField::MiddleName << true << "3r"
                                          << "3rd"
                                          << "3rd" << false;
    // Names stop at 15 characters. The sixteenth brings back the last text unchanged, while the
    // next row shows that growing from 14 to 15 is still accepted.
    QTest::newRow("16th character")
        << TextField::LastName << true << fifteen << fifteen + "p" << fifteen << true;
    QTest::newRow("15 characters")
        << TextField::LastName << true << fifteen.left(14) << fifteen << fifteen << false;
    QTest::newRow("business name takes numbers") << TextField::BusinessName << true << ""
                                                 << "7"
                                                 << "7" << false;
    // A business name holds 50 characters, and here the fifty-first is refused.
    QTest::newRow("business name 51st") << TextField::BusinessName << true << QString(50, 'a')
                                        << QString(51, 'a') << QString(50, 'a') << true;
    QTest::newRow("contact refuses numbers") << TextField::ContactPerson << false << ""
                                             << "9"
                                             << "" << true;
    // An account number gets no capital, unlike the names: a lone "a" stays as it is.
    QTest::newRow("account number as typed") << TextField::AccountNumber << true << ""
                                             << "a"
                                             << "a" << false;
    QTest::newRow("address keeps case") << TextField::AddressOne << true << ""
                                        << "x"
                                        << "x" << false;
    QTest::newRow("address takes a number") << TextField::AddressTwo << true << ""
                                            << "12"
                                            << "12" << false;
    // Whether a city may be a number depends on the American switch. This row and the next give
    // "42" with the switch off and on, and only the second is refused.
    QTest::newRow("city 42 off") << TextField::City << false << "4"
                                 << "42"
                                 << "42" << false;
    QTest::newRow("city 42 on") << TextField::City << true << ""
                                << "42"
                                << "" << true;
    // The limit of 30 characters holds with the switch off as well.
    QTest::newRow("city 31 characters") << TextField::City << false << QString(30, 'a')
                                        << QString(31, 'a') << QString(30, 'a') << true;
    QTest::newRow("state ab off") << TextField::State << false << "A"
                                  << "Ab"
                                  << "Ab" << false;
    // With the switch on, a state of exactly two letters becomes upper case, as "Ab" turns into
    // "AB". The row before shows the same text left alone with the switch off.
    QTest::newRow("state ab on") << TextField::State << true << "A"
                                 << "Ab"
                                 << "AB" << true;
    QTest::newRow("state u then t") << TextField::State << true << "U"
                                    << "Ut"
                                    << "UT" << true;
    // The upper case rule is tied to length two, so a four letter text keeps the case it was typed
    // in.
    QTest::newRow("long state keeps case") << TextField::State << true << "Uta"
                                           << "Utah"
                                           << "Utah" << false;
    QTest::newRow("state number on") << TextField::State << true << ""
                                     << "12"
                                     << "" << true;
    // With the switch on, a zip code may not begin with a letter. Later letters are fine, as
    // "12345 AB" shows below.
    QTest::newRow("zip letter first on") << TextField::ZipCode << true << ""
                                         << "a"
                                         << "" << true;
    QTest::newRow("zip letter first off") << TextField::ZipCode << false << ""
                                          << "a"
                                          << "a" << false;
    QTest::newRow("zip digit first") << TextField::ZipCode << true << ""
                                     << "1"
                                     << "1" << false;
    QTest::newRow("zip letters later") << TextField::ZipCode << true << "12345 A"
                                       << "12345 AB"
                                       << "12345 AB" << false;
    // The first character is judged on the whole new text, so putting an x in front of an accepted
    // code is refused and "12345" comes back.
    QTest::newRow("zip edited to a letter first") << TextField::ZipCode << true << "12345"
                                                  << "x12345"
                                                  << "12345" << true;
    QTest::newRow("country first letter") << TextField::Country << true << ""
                                          << "n"
                                          << "N" << true;
    // A country may be a number even with the switch on, which sets it apart from city and state.
    QTest::newRow("country takes numbers") << TextField::Country << true << ""
                                           << "12"
                                           << "12" << false;
    // Clearing a box is a valid edit. An empty text must not be taken for a refusal, or the last
    // text would return and the box could never be emptied.
    QTest::newRow("emptied") << TextField::FirstName << true << "J"
                             << ""
                             << "" << false;
}

void tst_Input::textRules() {
    QFETCH(TextField, field);
    QFETCH(bool, american);
    QFETCH(QString, last);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, replaced);
    // The last accepted text goes in before the new one. Swapping the two strings would still
    // compile but would turn every refusal around.
    const zuk::RuleResult r = zuk::ApplyTextRules(field, last, typed, american);
    QCOMPARE(r.text, shown);
    QCOMPARE(r.replaced, replaced);
}

// With the switch on, punctuation is added when the text reaches certain lengths: one digit gets
// its opening bracket, four characters get ") " and nine get "-". A complete number such as "(555)
// 123-4567" is 14 characters long, which is also the limit.
void tst_Input::phoneRules_data() {
    QTest::addColumn<bool>("american");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("first digit") << true << ""
                                 << "5"
                                 << "(5" << true;
    QTest::newRow("letter first") << true << ""
                                  << "a"
                                  << "" << true;
    QTest::newRow("third digit") << true << "(55"
                                 << "(555"
                                 << "(555) " << true;
    // "(555) 123" has nine characters, so the dash is added at once and not when the seventh digit
    // arrives.
    QTest::newRow("sixth digit") << true << "(555) 12"
                                 << "(555) 123"
                                 << "(555) 123-" << true;
    QTest::newRow("tenth digit") << true << "(555) 123-456"
                                 << "(555) 123-4567"
                                 << "(555) 123-4567" << false;
    QTest::newRow("15th character") << true << "(555) 123-4567"
                                    << "(555) 123-45678"
                                    << "(555) 123-4567" << true;
    // Ten digits arriving in one edit do not match any of the lengths at which punctuation is
    // added. They stay as pasted and are not refused either.
    QTest::newRow("pasted other length") << true << ""
                                         << "5551234567"
                                         << "5551234567" << false;
    QTest::newRow("off: digits as typed") << false << ""
                                          << "5"
                                          << "5" << false;
    QTest::newRow("off: four digits") << false << "555"
                                      << "5551"
                                      << "5551" << false;
    // Switching the format off removes the punctuation but not the limit of 14 characters.
    QTest::newRow("off: 15th character")
        << false << QString(14, '5') << QString(15, '5') << QString(14, '5') << true;
}

void tst_Input::phoneRules() {
    QFETCH(bool, american);
    QFETCH(QString, last);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, replaced);
    const zuk::RuleResult r = zuk::ApplyPhoneRules(last, typed, american);
    QCOMPARE(r.text, shown);
    QCOMPARE(r.replaced, replaced);
}

// After automatic punctuation, a plain Backspace would remove just the blank or dash and leave the
// digit. These rows expect the punctuation and the digit before it to go together.
void tst_Input::phoneBackspace_data() {
    QTest::addColumn<bool>("american");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("result"); // "-" for the key working as usual
    QTest::newRow("(5") << true << "(5"
                        << "";
    // Six characters are cut to three: the blank, the closing bracket and the third digit go in
    // one step.
    QTest::newRow("(555) ") << true << "(555) "
                            << "(55";
    QTest::newRow("(555) 123-") << true << "(555) 123-"
                                << "(555) 12";
    // The last character here is a digit that brought no punctuation with it, so the key is left
    // to do its normal work.
    QTest::newRow("(555) 1") << true << "(555) 1"
                             << "-";
    QTest::newRow("full number") << true << "(555) 123-4567"
                                 << "-";
    QTest::newRow("off") << false << "(555) "
                         << "-";
    // The cut keeps a surrogate pair whole instead of leaving half of it.
    QTest::newRow("pair across the cut at 8")
        << true << QStringLiteral("(555) 1\U0001F600x") << QStringLiteral("(555) 1");
    // The emoji takes two UTF-16 units, so this text is six units long and a cut at three would
    // fall inside the pair. The expected result backs up to two units, "(5".
    QTest::newRow("pair across the cut at 3")
        << true << QStringLiteral("(5\U0001F600x ") << QStringLiteral("(5");
}

void tst_Input::phoneBackspace() {
    QFETCH(bool, american);
    QFETCH(QString, current);
    QFETCH(QString, result);
    const auto r = zuk::PhoneBackspace(current, current, american);
    // An empty optional means the key is not handled specially and becomes "-". A result that is
    // an empty string stays distinct from it, which the "(5" row relies on.
    QCOMPARE(r.value_or(QStringLiteral("-")), result);
}

// Each row types its keys into an empty box one by one, so the rules see every intermediate text
// and not just the final one.
void tst_Input::typing_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("american");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("J") << "txtLastName" << true << "j"
                       << "J";
    QTest::newRow("name as typed") << "txtMiddleName" << true << "jo ann"
                                   << "Jo ann";
    QTest::newRow("refused 5") << "txtLastName" << true << "5"
                               << "";
    // Sixteen letters are typed. The first becomes a capital and the sixteenth is refused, leaving
    // fifteen.
    QTest::newRow("16th character") << "txtLastName" << false << "abcdefghijklmnop"
                                    << "Abcdefghijklmno";
    QTest::newRow("42 city off") << "txtCity" << false << "42"
                                 << "42";
    QTest::newRow("42 city on") << "txtCity" << true << "42"
                                << "";
    QTest::newRow("ab state off") << "txtState" << false << "ab"
                                  << "Ab";
    QTest::newRow("ab state on") << "txtState" << true << "ab"
                                 << "AB";
    // The "a" is refused and the box stays empty, so the "1" that follows is again a first
    // character and is accepted. A refused key must not disturb the next one.
    QTest::newRow("zip letter on") << "txtZipCode" << true << "a1"
                                   << "1";
    QTest::newRow("zip digit on") << "txtZipCode" << true << "12345-6789"
                                  << "12345-6789";
    // The text grows through "(5", "(55", "(555) ", "(555) 12" and "(555) 123-" up to the full
    // number. The caret has to land behind the added punctuation each time, or the next digit
    // would go in the wrong place.
    QTest::newRow("ten digits") << "txtPhoneNumber_0" << true << "5551234567"
                                << "(555) 123-4567";
    QTest::newRow("15th character") << "txtPhoneNumber_5" << true << "55512345678"
                                    << "(555) 123-4567";
    QTest::newRow("letter first") << "txtPhoneNumber_2" << true << "x5"
                                  << "(5";
    // Fifteen digits are typed with the switch off, and the fifteenth is refused.
    QTest::newRow("digits off") << "txtPhoneNumber_1" << false << "555123456789012"
                                << "55512345678901";
    QTest::newRow("business name") << "txtBusinessName" << true << "acme 24"
                                   << "Acme 24";
}

// Real keystrokes: the caret ends at the end of what is shown, and every keystroke, refused or
// not, leaves the record marked as changed.
void tst_Input::typing() {
    QFETCH(QString, box);
    QFETCH(bool, american);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    // One stored person is put in place before the window loads. The query at the end names no ID,
    // so it counts on this single row.
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'Ann')")});
    Start();
    // Set after Start, which would otherwise replace it with the stored setting.
    app->AmericanFormat = american;
    QLineEdit* edit = Box(box);
    QVERIFY(edit);
    edit->setFocus();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), int(shown.size()));
    // The remembered text must keep pace with the box, since a later refusal goes back to it.
    QCOMPARE(form->LastText(edit), shown);
    // The business name marks the business as changed, while the other boxes used here, address
    // and phones included, mark the person. The opposite flag is checked too, so an edit cannot
    // mark both.
    const bool business = box == QLatin1String("txtBusinessName");
    QCOMPARE(business ? form->BusinessChanged : form->PersonChanged, true);
    QCOMPARE(business ? form->PersonChanged : form->BusinessChanged, false);
    QVERIFY(ShowsPicture(form->SaveButton->icon(), QStringLiteral("save-pending.svg")));

    // The text is what is saved.
    form->mnuSave->trigger();
    zuk::Error error;
    if (!business) {
        // The column name comes from the box's name. "txtPhoneNumber_5" leads to PhoneNumber6,
        // because boxes count from 0 and columns from 1; "txtLastName" loses its first three
        // letters and leads to LastName.
        const QString field = box.startsWith(QLatin1String("txtPhoneNumber_"))
                                  ? QStringLiteral("PhoneNumber%1").arg(box.right(1).toInt() + 1)
                                  : box.mid(3);
        // For rows where every key was refused, shown is empty. A NULL column matches it as well
        // as an empty one, because a null QString compares equal to an empty one.
        QCOMPARE(app->Db.Scalar(QStringLiteral("SELECT %1 FROM Person").arg(field), {}, &error)
                     .toString(),
                 shown);
    }
}

// The typed column holds digits alone; the form adds the punctuation, so "555" stands as "(555) "
// when Backspace is pressed.
void tst_Input::backspaceInPhone_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("(5") << "5"
                        << "";
    QTest::newRow("(555) ") << "555"
                            << "(55";
    QTest::newRow("(555) 123-") << "555123"
                                << "(555) 12";
    QTest::newRow("(555) 1") << "5551"
                             << "(555) ";
}

void tst_Input::backspaceInPhone() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    Start();
    QLineEdit* phone = form->txtPhoneNumber[3];
    phone->setFocus();
    QTest::keyClicks(phone, typed);
    // Kept so that the last step can check that removing a digit and typing it again leads back to
    // the same text.
    const QString before = phone->text();
    // Typing has already set the flag. It is cleared here so that Backspace alone can account for
    // its being set below.
    form->PersonChanged = false;
    QTest::keyClick(phone, Qt::Key_Backspace);
    QCOMPARE(phone->text(), after);
    QCOMPARE(phone->cursorPosition(), int(after.size()));
    QCOMPARE(form->LastPhoneNumber[3], after);
    QVERIFY(form->PersonChanged);
    // Retyping the removed digit brings the punctuation back.
    QTest::keyClick(phone, typed.back().toLatin1());
    // For "555", Backspace leaves "(55"; the retyped 5 makes "(555", which is four characters long
    // and becomes "(555) " again.
    QCOMPARE(phone->text(), before);
}

// Text that comes by paste, drop, undo or code meets the same rules as typing.
void tst_Input::pasteDropAndUndoFollowTheRules() {
    Start();
    QLineEdit* last = form->txtLastName;
    last->setFocus();
    QTest::keyClicks(last, QStringLiteral("smith"));
    QCOMPARE(last->text(), QStringLiteral("Smith"));

    // The paste replaces the selected name in one edit, so the rule sees "12345" as the whole text
    // and puts "Smith" back.
    QApplication::clipboard()->setText(QStringLiteral("12345"));
    last->selectAll();
    last->paste();
    QCOMPARE(last->text(), QStringLiteral("Smith")); // a number is refused
    QApplication::clipboard()->setText(QStringLiteral("-Jones-Worthington"));
    // Drops the selection and moves the caret to the end, so the next paste is appended. "Smith"
    // plus 18 characters makes 23, over the limit of 15, and the paste is refused whole, not cut
    // to fit.
    last->end(false);
    last->paste();
    QCOMPARE(last->text(), QStringLiteral("Smith")); // too long
    QApplication::clipboard()->setText(QStringLiteral("5551234"));
    form->txtPhoneNumber[0]->paste();
    QCOMPARE(form->txtPhoneNumber[0]->text(), QStringLiteral("5551234")); // length 7 as pasted

    // A drop into an empty state box: one letter, so it is capitalised.
    QMimeData data;
    // The mime data lives on the stack and must outlast both events, which hold just a pointer to
    // it.
    data.setText(QStringLiteral("v"));
    QLineEdit* state = form->txtState;
    // The events are sent by hand in the order of a real drag, entering first and dropping second.
    QDragEnterEvent enter(state->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(state, &enter);
    QDropEvent drop(QPointF(state->rect().center()), Qt::CopyAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(state, &drop);
    QCOMPARE(state->text(), QStringLiteral("V"));

    // Undo and redo change the text like any edit, and keep the last accepted text current.
    QLineEdit* middle = form->txtMiddleName;
    middle->setFocus();
    // Typed with its capital, so no rule has to rewrite the text and the undo history holds
    // nothing but the typing.
    QTest::keyClicks(middle, QStringLiteral("Jo"));
    middle->undo(); // the typing is undone as one step
    QCOMPARE(middle->text(), QString());
    // Undo must also move the remembered text back. Otherwise a later refusal would bring back
    // text the user had undone.
    QCOMPARE(form->LastText(middle), QString());
    middle->redo();
    QCOMPARE(middle->text(), QStringLiteral("Jo"));
    QCOMPARE(form->LastText(middle), QStringLiteral("Jo"));

    // Code writing a box outside a record's display is a change too.
    form->PersonChanged = false;
    // In Qt, setText emits textChanged but not textEdited. This line therefore checks that the
    // rules and the changed flag do not depend on the user typing.
    form->txtCity->setText(QStringLiteral("x"));
    QCOMPARE(form->txtCity->text(), QStringLiteral("X"));
    QVERIFY(form->PersonChanged);
}

void tst_Input::focusSelectsAll() {
    // The boxes need text, because an empty box would pass the comparison of selected text with
    // nothing selected.
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, MiddleName, LastName, City) "
                                "VALUES (1, 'Ann', 'May', 'Lee', 'Bern')")});
    Start();
    form->txtFirstName->setFocus();
    QTRY_VERIFY(form->txtFirstName->hasFocus());
    for (const char* name : {"txtMiddleName", "txtLastName"}) {
        // The key goes to whichever widget has the focus, so each round continues from the box the
        // previous one reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QLineEdit* box = Box(QString::fromLatin1(name));
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), box->text());
    }
    // Focus by code, as Add and the kind switch give it, selects too.
    form->txtCity->setFocus(Qt::OtherFocusReason);
    QCOMPARE(form->txtCity->selectedText(), QStringLiteral("Bern"));
    // The key replaces the selected "Bern", and the single letter that remains becomes a capital.
    QTest::keyClicks(form->txtCity, QStringLiteral("o"));
    QCOMPARE(form->txtCity->text(), QStringLiteral("O"));
}

void tst_Input::americanFormatSwitch() {
    Start();
    // A new book has no stored choice, so this also fixes the default: the format is on.
    QVERIFY(app->AmericanFormat);
    // The check mark is brought up to date when the menu opens. The signal is emitted directly, so
    // no menu has to pop up in the test.
    emit form->mnuEdit->aboutToShow();
    QVERIFY(form->mnuAmericanFormat->isChecked());
    form->mnuAmericanFormat->trigger();
    QVERIFY(!app->AmericanFormat);
    QVERIFY(!form->mnuAmericanFormat->isChecked());
    // The choice is stored at once, as the word "False" and not as a number.
    QCOMPARE(book->Settings().GetSetting(QStringLiteral("Input Book"), QStringLiteral("Defaults"),
                                         QStringLiteral("AmericanFormat")),
             QStringLiteral("False"));
    // The next keystroke follows the switch.
    form->txtCity->setFocus();
    QTest::keyClicks(form->txtCity, QStringLiteral("42"));
    QCOMPARE(form->txtCity->text(), QStringLiteral("42"));

    // The next start reads it, and the menu shows it.
    form.reset();
    // The form goes before the frame it refers to. The book stays, so its settings carry over to
    // the second start.
    app.reset();
    Start();
    QVERIFY(!app->AmericanFormat);
    app->AmericanFormat = true; // changed elsewhere: opening the menu shows the current state
    emit form->mnuEdit->aboutToShow();
    QVERIFY(form->mnuAmericanFormat->isChecked());
    // Two triggers turn the format off and on again. One would not be enough: it would store
    // "False", which is already there from the first half of the test.
    form->mnuAmericanFormat->trigger();
    form->mnuAmericanFormat->trigger();
    QCOMPARE(book->Settings().GetSetting(QStringLiteral("Input Book"), QStringLiteral("Defaults"),
                                         QStringLiteral("AmericanFormat")),
             QStringLiteral("True"));
    // The switch is changed several times without a message box or a question to the user.
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Supplies the main function along with the application object that widgets, focus and the
// clipboard need.
QTEST_MAIN(tst_Input)
#include "tst_input.moc"

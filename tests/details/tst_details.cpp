// The detail screens: other information of a person and a business, the dependents, and the
// birthday, age and SSN rules they share.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "details/DetailRules.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "main/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using zuk::Answer;

namespace {

// The exact text both kinds of screen ask with; personInfoClose and switchingWithEdits compare it
// against what the book's prompter recorded, so a reworded question fails there.
const QString SaveQuestion = QStringLiteral("Do you want to save your changes?");

// A real click on the entry's rectangle in the list's viewport.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
    // The rectangle is in viewport coordinates, which is why the click below goes to the viewport
    // and not to the list widget, whose frame would shift it.
    const QRect rect = list->visualItemRect(list->item(row));
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// Entry texts from top to bottom, so one comparison covers the number of entries, their order and
// their wording, trailing blanks included.
QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        items << list->item(i)->text();
    }
    return items;
}

} // namespace

// Drives the detail screens offscreen or on screen without a person at the keyboard. A test seeds
// a book through OpenBook, opens a screen on the resulting frame, queues the answers its questions
// will get, works the widgets, and then checks the widgets, the recorded boxes and the stored
// rows. Answers must be queued before the action that asks, because the question is asked and
// answered inside that action. The rule tests at the top call the functions directly and need no
// database.
class tst_Details : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and around each row of those with a
    // _data function, so no row sees what another one stored.
    void init();
    void cleanup();

    // Rules
    void age_data();
    void age();
    void guards_data();
    void guards();
    void nextFreeDependentId_data();
    void nextFreeDependentId();

    // Other information
    void personInfoShowsTheRow();
    void personInfoTyping_data();
    void personInfoTyping();
    void personInfoClose_data();
    void personInfoClose();
    void personInfoSavesEveryField();
    void personInfoKeepsEditsWhenTheSaveFails();
    void businessInfoChangesExactlyItsFields();
    void infoScreensFromTheMainScreen();

    // Dependents
    void noDependents();
    void addTakesTheLowestFreeIdOfTheTable();
    void showsAndSavesADependent();
    void switchingWithEdits_data();
    void switchingWithEdits();
    void failedSaveKeepsLabelAndEdits();
    void deleteDependents();
    void closeAsksAndCancelStays();
    void nameRulesTyped();
    void everyWayOfPickingEditsThatRow_data();
    void everyWayOfPickingEditsThatRow();
    void cancelKeepsSelectionAndFocusTogether_data();
    void cancelKeepsSelectionAndFocusTogether();
    void listAccessKeyFocusesTheList();
    void longTextsShowTheirStart_data();
    void longTextsShowTheirStart();

private:
    // First value of the query as text, read past the screen straight from the database. Null
    // comes back as "<null>" so it can be told from an empty text, a difference the save tests
    // depend on.
    QString Stored(const QString& sql) {
        zuk::Error error;
        const QVariant v = app->Db.Scalar(sql, {}, &error);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Seeds first and opens afterwards, so the frame finds the rows in place. Screens must be made
    // after this call, since they take the frame by reference.
    void OpenBook(const QStringList& seed) {
        Seed(*book, seed);
        app = book->MakeFrame();
        app->AppName = QStringLiteral("Detail Book");
        QVERIFY(app->OpenAppDatabase());
        // Pins the date to 20 December 2026, so expected ages do not move with the calendar:
        // someone born on 1 January 1960 is 66, on 25 December 1960 still 65.
        app->Today = [] { return QDate(2026, 12, 20); };
    }
    // Builds and loads the dependents screen; the caller owns it. The name Ann Smith is passed in
    // for the window title and does not come from the seeded person.
    std::unique_ptr<frmDependent> Dependents(const QString& personId = QStringLiteral("1")) {
        auto screen = std::make_unique<frmDependent>(*app, personId, QStringLiteral("Ann"),
                                                     QStringLiteral("Smith"));
        screen->Load();
        return screen;
    }
    // Makes SQLite refuse writes on this connection while reads still work, so a loaded screen
    // stays usable and just its save fails. Call it after the seeding, which has to write.
    void FailWrites() {
        zuk::Error error;
        QVERIFY(app->Db.Execute(QStringLiteral("PRAGMA query_only = ON"), &error));
    }

    // Owns the database, the prompter and the help recorder that the frame works with, so it has
    // to outlive the frame. Declared first, it is also destroyed last.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
};

// Makes just the book; the frame waits for OpenBook or the test itself, because the rows have to
// be seeded before the database is opened.
void tst_Details::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
}

// The frame goes before the book it was made from. Screens are locals of the tests and are gone by
// now, so none is left holding a reference to the frame.
void tst_Details::cleanup() {
    app.reset();
    book.reset();
}

// Months are list indexes, so 2 is March and 11 December. Two dates are used: 13 March 2030 for
// the comparison of month and day, 20 December 2026 for the reading of short years. The first row
// is 2030 - 2001 = 29, less one because the 14th is still to come.
void tst_Details::age_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month"); // list index; 12 the empty entry, -1 none
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("age"); // -1 for no age
    const QDate march13(2030, 3, 13);
    const QDate december20(2026, 12, 20);
    QTest::newRow("day after today") << march13 << 2 << "14"
                                     << "2001" << 28;
    // A year of one or two digits is filled up to the latest year that is not after the current
    // one: "01" and "1" both become 2001 here.
    QTest::newRow("year as 01") << march13 << 2 << "14"
                                << "01" << 28;
    QTest::newRow("year as 1") << march13 << 2 << "14"
                               << "1" << 28;
    QTest::newRow("on the day") << march13 << 2 << "13"
                                << "2001" << 29;
    // The empty entry has index 12, past March's 2, so it counts as a later month and the birthday
    // as still ahead: 29 - 1 = 28.
    QTest::newRow("empty month entry") << march13 << 12 << "13"
                                       << "2001" << 28;
    // With no entry chosen the index is -1, below March's 2, so the month counts as already past
    // and the full 29 stands. This and the row above differ by design of the index comparison, so
    // changing the position of the empty entry changes ages.
    QTest::newRow("no month chosen") << march13 << -1 << "13"
                                     << "2001" << 29;
    QTest::newRow("later month") << march13 << 3 << "1"
                                 << "2001" << 28;
    QTest::newRow("earlier month") << march13 << 1 << "28"
                                   << "2001" << 29;
    QTest::newRow("empty day") << march13 << 2 << ""
                               << "2001" << -1;
    QTest::newRow("empty year") << march13 << 2 << "14"
                                << "" << -1;
    QTest::newRow("1 January 1960") << december20 << 0 << "1"
                                    << "1960" << 66;
    QTest::newRow("25 December 1960") << december20 << 11 << "25"
                                      << "1960" << 65;
    QTest::newRow("60 read as 1960") << december20 << 0 << "1"
                                     << "60" << 66;
    // "26" can be the current year, 2026, but 25 December is five days ahead. The difference of 0
    // less one would be negative, which gives no age; the next row has the birthday behind it and
    // gives 0.
    QTest::newRow("26 later this year") << december20 << 11 << "25"
                                        << "26" << -1;
    QTest::newRow("26 earlier this year") << december20 << 0 << "1"
                                          << "26" << 0;
    // 2027 would lie in the future, so "27" falls back a century: 2026 - 1927 = 99. A four-digit
    // year gets no such shift, as the 2030 row shows.
    QTest::newRow("27 read as 1927") << december20 << 0 << "1"
                                     << "27" << 99;
    QTest::newRow("future year") << december20 << 0 << "1"
                                 << "2030" << -1;
    // The year and day must be plain digits: a sign or a decimal point gives no age, while blanks
    // around the digits are tolerated.
    QTest::newRow("signed year") << december20 << 0 << "1"
                                 << "-60" << -1;
    QTest::newRow("decimal day") << december20 << 0 << "1."
                                 << "1960" << -1;
    QTest::newRow("blanks around") << december20 << 0 << " 1"
                                   << "1960 " << 66;
    // The day is not checked for its range: 0 still gives an age. January is before December, so
    // the month alone decides it: 2026 - 1960 = 66.
    QTest::newRow("day 0") << december20 << 0 << "0"
                           << "1960" << 66;
}

// AgeOn returns an optional; value_or maps the empty one to the -1 that the table uses for no age,
// so an age of 0 stays distinct from none.
void tst_Details::age() {
    QFETCH(QDate, today);
    QFETCH(int, month);
    QFETCH(QString, day);
    QFETCH(QString, year);
    QFETCH(int, age);
    QCOMPARE(zuk::AgeOn(today, month, day, year).value_or(-1), age);
}

// One row is one keystroke: what the box held, what it holds after the key, and what the rule
// leaves standing. A refused text falls back to the last one, as "32" after "3" shows "3". The
// last column says whether the caret is sent to the start.
void tst_Details::guards_data() {
    QTest::addColumn<QString>("box"); // day, year, ssn, ssnOff, name, company
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("atStart");
    QTest::newRow("day 3") << "day"
                           << ""
                           << "3"
                           << "3" << false;
    QTest::newRow("day 32") << "day"
                            << "3"
                            << "32"
                            << "3" << false;
    QTest::newRow("day 31") << "day"
                            << "3"
                            << "31"
                            << "31" << false;
    // A zero day passes, alone or doubled: the rule stops days above 31 but does not demand a real
    // day while typing.
    QTest::newRow("day 00") << "day"
                            << "0"
                            << "00"
                            << "00" << false;
    // 011 is 11 as a number and so within range; it is the limit of two characters that refuses
    // it.
    QTest::newRow("day third character") << "day"
                                         << "01"
                                         << "011"
                                         << "01" << false;
    QTest::newRow("day letter") << "day"
                                << ""
                                << "a"
                                << "" << false;
    // Emptying a box must pass in any rule, otherwise the last character could not be deleted.
    QTest::newRow("day emptied") << "day"
                                 << "12"
                                 << ""
                                 << "" << false;
    QTest::newRow("year 1960") << "year"
                               << "196"
                               << "1960"
                               << "1960" << false;
    QTest::newRow("year 19601") << "year"
                                << "1960"
                                << "19601"
                                << "1960" << false;
    QTest::newRow("year letter") << "year"
                                 << "19"
                                 << "19a"
                                 << "19" << false;
    // In American format the SSN box takes digits alone, and a refused key sends the caret to the
    // start. The other refusals in this table leave that flag false.
    QTest::newRow("ssn letter, American") << "ssn"
                                          << "12"
                                          << "12a"
                                          << "12" << true;
    QTest::newRow("ssn dashes, American") << "ssn"
                                          << "123"
                                          << "123-"
                                          << "123" << true;
    QTest::newRow("ssn emptied") << "ssn"
                                 << "1"
                                 << ""
                                 << "" << false;
    // With American format off, dashes are allowed but the limit stays at nine characters, dashes
    // counted: "123-45-67" is full and the tenth character is dropped.
    QTest::newRow("ssn dashes, off") << "ssnOff"
                                     << "123-45-67"
                                     << "123-45-678"
                                     << "123-45-67" << false;
    QTest::newRow("ssn nine, off") << "ssnOff"
                                   << "123-45-6"
                                   << "123-45-67"
                                   << "123-45-67" << false;
    QTest::newRow("name capital") << "name"
                                  << ""
                                  << "t"
                                  << "T" << false;
    // Names refuse digits, whereas the company box below accepts a leading "3"; that is the
    // difference between NameRules and CapitalRules besides the first letter both capitalise.
    QTest::newRow("name digit") << "name"
                                << ""
                                << "4"
                                << "" << false;
    QTest::newRow("name 16th") << "name" << QString(15, 'a') << QString(16, 'a') << QString(15, 'a')
                               << false;
    QTest::newRow("company capital") << "company"
                                     << ""
                                     << "a"
                                     << "A" << false;
    QTest::newRow("company number") << "company"
                                    << ""
                                    << "3"
                                    << "3" << false;
    QTest::newRow("company 51st") << "company" << QString(50, 'x') << QString(51, 'x')
                                  << QString(50, 'x') << false;
}

// Maps the box column to a rule. The limits of 15 and 50 are passed in here, not known by the
// rules, so they have to match the lengths used in the rows.
void tst_Details::guards() {
    QFETCH(QString, box);
    QFETCH(QString, last);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, atStart);
    zuk::GuardResult r;
    if (box == QLatin1String("day")) {
        r = zuk::DayRules(last, typed);
    } else if (box == QLatin1String("year")) {
        // Both "ssn" and "ssnOff" reach the next branch by their common prefix; the comparison
        // inside it then turns American format on for the first and off for the second.
        r = zuk::YearRules(last, typed);
    } else if (box.startsWith(QLatin1String("ssn"))) {
        r = zuk::SsnRules(last, typed, box == QLatin1String("ssn"));
    } else if (box == QLatin1String("name")) {
        r = zuk::NameRules(last, typed, 15);
    } else {
        // What is left is "company". A misspelt box name in a new row would land here too and be
        // tested against the wrong rule.
        r = zuk::CapitalRules(last, typed, 50);
    }
    QCOMPARE(r.text, shown);
    QCOMPARE(r.caretAtStart, atStart);
}

// The result is the smallest positive number not in the list: 1, 2, 4 gives 3, and a list without
// a gap gives one past its end. The rows are in ascending order; other orders are not covered.
void tst_Details::nextFreeDependentId_data() {
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("next");
    QTest::newRow("empty") << QList<int>{} << 1;
    QTest::newRow("gap") << QList<int>{1, 2, 4} << 3;
    QTest::newRow("full") << QList<int>{1, 2, 3} << 4;
    QTest::newRow("first free") << QList<int>{2, 3} << 1;
}

void tst_Details::nextFreeDependentId() {
    QFETCH(QList<int>, ids);
    QFETCH(int, next);
    // The rule takes a std::vector, which QTest's column type is copied into; an empty list makes
    // an empty vector and yields 1.
    QCOMPARE(zuk::NextFreeDependentId(std::vector<qint32>(ids.begin(), ids.end())), next);
}

// Loading must show the row as stored and leave the screen unchanged, although filling the boxes
// goes through the same widgets as typing. Person 1 has all birthday fields, 2 has none, and 3 has
// an empty month and a year without a day.
void tst_Details::personInfoShowsTheRow() {
    // Forty characters, past the thirty that typing into this box allows, so the test notices if
    // the typing limit were applied to loaded values.
    const QString longNotes(40, 'n');
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, BirthMonth, BirthDate, "
                             "BirthYear, Company, SSN, Email, Internet, PlannerNotes, Memo) VALUES "
                             "(1, 'Ann', 'January', 1, '1960', 'Acme', '123456789', 'a@b.c', "
                             "'b.c', '%1', 'line one\r\nline two'), (2, 'Bo', NULL, NULL, NULL, "
                             "NULL, NULL, NULL, NULL, NULL, NULL), (3, 'Cy', '', NULL, '1970', "
                             "NULL, NULL, NULL, NULL, NULL, NULL)")
                  .arg(longNotes)});
    frmPMemo screen(*app, QStringLiteral("1"));
    screen.Load();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Other Information Screen"));
    // Twelve months and the empty entry, which sits last at index 12.
    QCOMPARE(screen.cboBirthMonth->count(), 13);
    QCOMPARE(screen.cboBirthMonth->currentText(), QStringLiteral("January"));
    QCOMPARE(screen.txtBirthDate->text(), QStringLiteral("1"));
    QCOMPARE(screen.txtBirthYear->text(), QStringLiteral("1960"));
    QCOMPARE(screen.pnlAge->text(), QStringLiteral("66"));
    QCOMPARE(screen.txtCompany->text(), QStringLiteral("Acme"));
    QCOMPARE(screen.txtSSN->text(), QStringLiteral("123456789"));
    QCOMPARE(screen.txtPlannerNotes->text(), longNotes); // stored values are shown in full
    // The stored line break is CR LF; the plain text edit reports it as a single newline.
    QCOMPARE(screen.txtPMemo->toPlainText(), QStringLiteral("line one\nline two"));
    // If loading set this flag, an untouched screen would ask to save on Close.
    QVERIFY(!screen.InfoChanged);

    // Null birthday fields, or an empty month text: the empty entry, no age.
    for (const char* id : {"2", "3"}) {
        frmPMemo empty(*app, QString::fromLatin1(id));
        empty.Load();
        QCOMPARE(empty.cboBirthMonth->currentIndex(), 12);
        QVERIFY(empty.txtBirthDate->text().isEmpty());
        QVERIFY(empty.pnlAge->text().isEmpty());
        QVERIFY(!empty.InfoChanged);
    }
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Whole key sequences go through the real boxes, so the rule runs after each key and the caret it
// leaves is checked as well. For "32" the 3 stays, the 2 is refused, and the caret stands at 1
// behind the 3.
void tst_Details::personInfoTyping_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("american");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");
    QTest::newRow("day 3 then 2") << "txtBirthDate" << true << "32"
                                  << "3" << 1;
    QTest::newRow("day 31") << "txtBirthDate" << true << "31"
                            << "31" << 2;
    QTest::newRow("year 19601") << "txtBirthYear" << true << "19601"
                                << "1960" << 4;
    // The caret at 0 is the visible effect of the start flag from the guard table: the "a" is
    // refused and the caret jumps in front of "12".
    QTest::newRow("ssn letter, American") << "txtSSN" << true << "12a"
                                          << "12" << 0;
    QTest::newRow("ssn dashes, off") << "txtSSN" << false << "123-45-6789"
                                     << "123-45-67" << 9;
    QTest::newRow("company letter") << "txtCompany" << true << "acme"
                                    << "Acme" << 4;
    // The first x becomes a capital and 49 more fit, 50 in all; the 51st is dropped and the caret
    // stays at the end.
    QTest::newRow("51st in company")
        << "txtCompany" << true << QString(51, 'x') << QStringLiteral("X") + QString(49, 'x') << 50;
    QTest::newRow("31st in planner notes")
        << "txtPlannerNotes" << true << QString(31, 'p') << QString(30, 'p') << 30;
    QTest::newRow("51st in email")
        << "txtEmail" << true << QString(51, 'e') << QString(50, 'e') << 50;
}

void tst_Details::personInfoTyping() {
    QFETCH(QString, box);
    QFETCH(bool, american);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, caret);
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'Ann')")});
    // Set before the screen is made, so the screen has the right format whether it reads the
    // setting on construction, on loading or while typing.
    app->AmericanFormat = american;
    frmPMemo screen(*app, QStringLiteral("1"));
    screen.Load();
    // Boxes are looked up by object name, so the box column must match the names the screen gives
    // its widgets; a renamed box fails here with a clear message.
    auto* edit = screen.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), caret);
    QVERIFY(screen.InfoChanged);
}

void tst_Details::personInfoClose_data() {
    QTest::addColumn<int>("answer"); // -1: nothing changed, nothing asked
    QTest::newRow("untouched") << -1;
    QTest::newRow("No") << int(Answer::No);
    QTest::newRow("Cancel") << int(Answer::Cancel);
}

// No and Cancel both leave the row alone; they differ in whether the screen closes. The untouched
// case proves that no question is asked without a change.
void tst_Details::personInfoClose() {
    QFETCH(int, answer);
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, Company) VALUES (1, 'Ann', "
                             "'Acme')")});
    frmPMemo screen(*app, QStringLiteral("1"));
    screen.Load();
    // Without this, isVisible would be false from the start and the check that Cancel keeps the
    // screen open could not hold.
    screen.show();
    if (answer >= 0) {
        // Changed and changed back still counts.
        screen.txtCompany->setText(QStringLiteral("Acmex"));
        screen.txtCompany->setText(QStringLiteral("Acme"));
        book->prompter.QueueAnswer(Answer(answer));
    }
    screen.cmdClose->click();
    QCOMPARE(book->prompter.Boxes().size(), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(book->prompter.Boxes()[0].text, SaveQuestion);
        QCOMPARE(book->prompter.Boxes()[0].buttons, zuk::Buttons::YesNoCancel);
    }
    const bool stays = answer == int(Answer::Cancel);
    QCOMPARE(screen.isVisible(), stays);
    // The company was put back to its old text, so this shows that the row is intact, while the
    // earlier box count shows that the question came anyway.
    QCOMPARE(Stored(QStringLiteral("SELECT Company FROM Person")), QStringLiteral("Acme"));
    if (stays) {
        // The next Close asks again; Escape goes the same way.
        QVERIFY(screen.InfoChanged);
        book->prompter.QueueAnswer(Answer::No);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QCOMPARE(book->prompter.Boxes().size(), 2);
        QVERIFY(!screen.isVisible());
    }
}

// Changes all fields at once and saves through Close and Yes. Person 2 is there to catch an update
// that forgets its WHERE.
void tst_Details::personInfoSavesEveryField() {
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, BirthMonth, BirthDate, "
                             "BirthYear, SSN, Memo) VALUES (1, 'Ann', 'May', 9, '1980', '1', "
                             "'old'), (2, 'Bo', 'June', 2, '1990', '2', 'keep')")});
    frmPMemo screen(*app, QStringLiteral("1"));
    screen.Load();
    // Picks the empty month entry, which has to be stored as an empty text and not as the index.
    screen.cboBirthMonth->setCurrentIndex(12);
    screen.txtBirthDate->clear();
    screen.txtBirthYear->clear();
    screen.txtCompany->setText(QStringLiteral("Birch Ltd"));
    screen.txtSSN->clear();
    screen.txtEmail->setText(QStringLiteral("ann@example.org"));
    screen.txtInternet->setText(QStringLiteral("example.org"));
    screen.txtPlannerNotes->setText(QStringLiteral("Call in May"));
    screen.txtPMemo->setPlainText(QStringLiteral("new memo"));
    book->prompter.QueueAnswer(Answer::Yes);
    screen.cmdClose->click();
    // quote() makes empty text and Null visible and keeps a Null from turning the whole joined
    // text into Null. Read from the left: '' for the month, NULL for the cleared day, '' for the
    // year, 'Birch Ltd', '' for the SSN, then the plain texts. So a cleared day is stored as Null
    // but cleared texts as empty.
    QCOMPARE(Stored(QStringLiteral(
                 "SELECT quote(BirthMonth) || quote(BirthDate) || quote(BirthYear) || "
                 "quote(Company) || quote(SSN) || Email || Internet || PlannerNotes || Memo "
                 "FROM Person WHERE ID = 1")),
             QStringLiteral("''NULL'''Birch Ltd'''ann@example.orgexample.orgCall in Maynew memo"));
    QCOMPARE(Stored(QStringLiteral("SELECT BirthMonth || BirthDate || Memo FROM Person WHERE ID "
                                   "= 2")),
             QStringLiteral("June2keep"));
}

void tst_Details::personInfoKeepsEditsWhenTheSaveFails() {
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (1, 'Ann')")});
    frmPMemo screen(*app, QStringLiteral("1"));
    screen.Load();
    screen.show();
    screen.txtEmail->setText(QStringLiteral("ann@example.org"));
    FailWrites();
    book->prompter.QueueAnswer(Answer::Yes);
    screen.cmdClose->click();
    // The first box is the save question, the second the error. After it the screen must stay
    // open, still marked changed, so that the typed text is not lost and can be saved again.
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QCOMPARE(book->prompter.Boxes()[1].icon, zuk::Icon::Critical);
    QVERIFY(screen.isVisible());
    QVERIFY(screen.InfoChanged);
    QCOMPARE(screen.txtEmail->text(), QStringLiteral("ann@example.org"));
}

// The business screen edits four fields of a row that the main screen shares, so the columns it
// does not show are read before and after the save and must match.
void tst_Details::businessInfoChangesExactlyItsFields() {
    OpenBook({QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, ContactPerson, "
                             "AddressOne, Email, Internet, PlannerNotes, Memo) VALUES (4, "
                             "'Acme', 'Pat', '1 Main', 'old@a.b', 'a.b', 'notes', 'memo')")});
    // The two columns the seed leaves out are Null and go through quote(); joined bare, they would
    // make the whole value Null and the comparison would pass whatever changed.
    const QString others =
        QStringLiteral("SELECT BusinessID || BusinessName || ContactPerson || AddressOne || "
                       "quote(AccountNumber) || quote(City) FROM Business");
    const QString before = Stored(others);
    frmBMemo screen(*app, QStringLiteral("4"));
    screen.Load();
    QCOMPARE(screen.txtEmail->text(), QStringLiteral("old@a.b"));
    QCOMPARE(screen.txtBMemo->toPlainText(), QStringLiteral("memo"));
    screen.txtEmail->setText(QStringLiteral("new@a.b"));
    screen.txtInternet->clear();
    screen.txtPlannerNotes->setText(QStringLiteral("Visit"));
    screen.txtBMemo->setPlainText(QStringLiteral("two\nlines"));
    book->prompter.QueueAnswer(Answer::Yes);
    screen.cmdClose->click();
    QCOMPARE(Stored(QStringLiteral("SELECT Email || '|' || quote(Internet) || '|' || "
                                   "PlannerNotes || '|' || Memo FROM Business")),
             QStringLiteral("new@a.b|''|Visit|two\nlines"));
    QCOMPARE(Stored(others), before);
}

// Checks that the buttons of the main screen open the detail screens on the record it shows. The
// ids 5 and 2 are not 1 and differ from each other, so a fixed or swapped id would show up.
void tst_Details::infoScreensFromTheMainScreen() {
    Seed(*book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, Company) VALUES "
                                "(5, 'Ann', 'Smith', 'Acme')"),
                 QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, Email) VALUES "
                                "(2, 'Birch', 'b@c.d')")});
    book->Name(QStringLiteral("Detail Book"));
    app = book->MakeFrame();
    // OpenBook is not used here: the main form loads itself on a frame that the test has not
    // opened.
    frmMain form(*app);
    QVERIFY(form.Load());
    form.show();
    QString company;
    QString caption;
    // Registered before the click, because the modal screen is up during the click and is closed
    // by this callback. The value is copied out and compared after the click has returned.
    WhenModal<frmPMemo>(&form, [&company](frmPMemo* screen) {
        company = screen->txtCompany->text();
        screen->cmdClose->click();
    });
    form.cmdAdditionalPInfo->click();
    QCOMPARE(company, QStringLiteral("Acme"));
    WhenModal<frmDependent>(&form, [&caption](frmDependent* screen) {
        caption = screen->windowTitle();
        screen->cmdClose->click();
    });
    form.cmdDependents->click();
    QCOMPARE(caption, QStringLiteral("Dependents of Ann Smith"));
    // The second page shows businesses; the button for their information is clicked after the
    // switch so that a business is the current record.
    form.KelvoTab->setCurrentIndex(1);
    QString email;
    WhenModal<frmBMemo>(&form, [&email](frmBMemo* screen) {
        email = screen->txtEmail->text();
        screen->cmdClose->click();
    });
    form.cmdAdditionalBInfo->click();
    QCOMPARE(email, QStringLiteral("b@c.d"));
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// With an empty list there is nothing to edit, delete or save, so both frames and those buttons
// are off, and Add is the one way on.
void tst_Details::noDependents() {
    OpenBook({Persons({1})});
    auto screen = Dependents();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Dependents of Ann Smith"));
    QCOMPARE(screen->lstDependent->count(), 0);
    QVERIFY(!screen->cmdDelete->isEnabled());
    QVERIFY(!screen->fraName->isEnabled());
    QVERIFY(!screen->fraOtherInfo->isEnabled());
    QVERIFY(screen->cmdAdd->isEnabled());
    QVERIFY(!screen->cmdSave->isEnabled());
    QVERIFY(screen->pnlAge->text().isEmpty());
}

// Ids are unique over the whole table, not per person. Person 2 holds 1, 2 and 4, so the first
// dependent added for person 1 gets 3 and the next one 5; counting just person 1's own rows would
// give 1 and collide.
void tst_Details::addTakesTheLowestFreeIdOfTheTable() {
    OpenBook({Persons({1, 2}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 2, 'A'), (2, 2, 'B'), (4, 2, 'C')")});
    auto screen = Dependents();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    screen->cmdAdd->click();
    QCOMPARE(Stored(QStringLiteral("SELECT PersonID || '|' || FirstName || '|' || "
                                   "quote(LastName) FROM Dependent WHERE DependentID = 3")),
             QStringLiteral("1|NewDependent|NULL"));
    // The trailing blank belongs to the text: an entry is the first name, a blank and the last
    // name, and the last name is still Null.
    QCOMPARE(Items(screen->lstDependent), QStringList{QStringLiteral("NewDependent ")});
    QCOMPARE(screen->lstDependent->currentRow(), 0);
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("NewDependent"));
    // The placeholder name is selected so that the first key typed replaces it.
    QCOMPARE(screen->txtFirstName->selectedText(), QStringLiteral("NewDependent"));
    QVERIFY(screen->fraName->isEnabled() && screen->fraOtherInfo->isEnabled());
    QVERIFY(screen->cmdDelete->isEnabled());
    // Add writes the row at once, so there is nothing left to save until the user edits it.
    QVERIFY(!screen->cmdSave->isEnabled());
    screen->cmdAdd->click();
    // The inner query sorts the ids before they are joined, so the expected text has a definite
    // order.
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(DependentID) FROM (SELECT DependentID "
                                   "FROM Dependent WHERE PersonID = 1 ORDER BY 1)")),
             QStringLiteral("3,5"));
    QCOMPARE(screen->DependentIndex, 1);
}

// Walks one dependent from loading through an edit to the saved row, then moves to one whose
// fields are Null to see that nothing of the first is left in the boxes.
void tst_Details::showsAndSavesADependent() {
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, "
                             "Spouse, BirthMonth, BirthDate, BirthYear, SSN, Memo) VALUES "
                             "(7, 1, 'Tom', 'Smith', 1, 'December', 25, '1960', '987', 'm'), "
                             "(9, 1, 'Sue', NULL, NULL, NULL, NULL, NULL, NULL, NULL)")});
    auto screen = Dependents();
    QCOMPARE(Items(screen->lstDependent), (QStringList{"Tom Smith", "Sue "}));
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("Tom"));
    QVERIFY(screen->chkSpouse->isChecked());
    QCOMPARE(screen->cboBirthMonth->currentText(), QStringLiteral("December"));
    // Born on 25 December 1960 and seen on 20 December 2026: 66 less one. Day 1 set below moves
    // the birthday behind today, which makes it 66 once saved.
    QCOMPARE(screen->pnlAge->text(), QStringLiteral("65"));
    QVERIFY(!screen->DependentChanged && !screen->cmdSave->isEnabled());

    screen->txtLastName->setText(QStringLiteral("Smyth"));
    screen->txtBirthDate->setText(QStringLiteral("1"));
    QVERIFY(screen->DependentChanged && screen->cmdSave->isEnabled());
    screen->cmdSave->click();
    QCOMPARE(Items(screen->lstDependent), (QStringList{"Tom Smyth", "Sue "}));
    QCOMPARE(screen->pnlAge->text(), QStringLiteral("66")); // the age follows a save
    QVERIFY(!screen->DependentChanged && !screen->cmdSave->isEnabled());
    // Joined from "Smyth", day 1, spouse 1 and its type: the check box has to be stored as an
    // integer, not as a text that merely looks like one.
    QCOMPARE(Stored(QStringLiteral("SELECT LastName || BirthDate || Spouse || typeof(Spouse) "
                                   "FROM Dependent WHERE DependentID = 7")),
             QStringLiteral("Smyth11integer"));

    // The second: Null fields leave the boxes empty and the spouse box cleared.
    screen->lstDependent->setCurrentRow(1);
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("Sue"));
    QVERIFY(screen->txtLastName->text().isEmpty());
    QVERIFY(!screen->chkSpouse->isChecked());
    // Going from December to a Null month has to move the list to the empty entry; otherwise the
    // second dependent would show the first one's month.
    QCOMPARE(screen->cboBirthMonth->currentIndex(), 12);
    QVERIFY(screen->pnlAge->text().isEmpty());
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Details::switchingWithEdits_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(Answer::Yes);
    QTest::newRow("No") << int(Answer::No);
    QTest::newRow("Cancel") << int(Answer::Cancel);
}

// The three answers differ as follows. Yes stores Q and moves on, No drops it and moves on, Cancel
// stays on Tom with Q still in the box and stores nothing.
void tst_Details::switchingWithEdits() {
    QFETCH(int, answer);
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) "
                             "VALUES (1, 1, 'Tom', 'Smith'), (2, 1, 'Sue', 'Smith')")});
    auto screen = Dependents();
    screen->txtMiddleName->setText(QStringLiteral("Q"));
    book->prompter.QueueAnswer(Answer(answer));
    // The question comes up inside this call. On Cancel the screen has to set the row back itself,
    // and doing so must not ask a second time, which the box count below checks.
    screen->lstDependent->setCurrentRow(1);
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].text, SaveQuestion);
    const bool cancelled = Answer(answer) == Answer::Cancel;
    QCOMPARE(screen->lstDependent->currentRow(), cancelled ? 0 : 1);
    QCOMPARE(screen->DependentIndex, cancelled ? 0 : 1);
    QCOMPARE(screen->txtFirstName->text(),
             cancelled ? QStringLiteral("Tom") : QStringLiteral("Sue"));
    QCOMPARE(screen->txtMiddleName->text(), cancelled ? QStringLiteral("Q") : QString());
    QCOMPARE(screen->cmdSave->isEnabled(), cancelled);
    // The cancel mark must be down again by the end, whatever the answer, or the next switch would
    // start with it set.
    QVERIFY(!screen->SaveCancelled);
    QCOMPARE(Stored(QStringLiteral("SELECT quote(MiddleName) FROM Dependent WHERE DependentID = "
                                   "1")),
             Answer(answer) == Answer::Yes ? QStringLiteral("'Q'") : QStringLiteral("NULL"));
}

// The list entry follows the stored name, not the typed one, so after a failed save it still reads
// Tom Smith while the box reads Jones.
void tst_Details::failedSaveKeepsLabelAndEdits() {
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) "
                             "VALUES (1, 1, 'Tom', 'Smith'), (2, 1, 'Sue', 'Smith')")});
    auto screen = Dependents();
    screen->txtLastName->setText(QStringLiteral("Jones"));
    FailWrites();
    screen->cmdSave->click();
    QCOMPARE(Items(screen->lstDependent), (QStringList{"Tom Smith", "Sue Smith"}));
    QVERIFY(screen->DependentChanged && screen->cmdSave->isEnabled());
    // Yes to the question of a switch: not stored, so the screen stays on the edits.
    book->prompter.QueueAnswer(Answer::Yes);
    screen->lstDependent->setCurrentRow(1);
    // A save that fails under Yes has to act like Cancel: moving on would replace the boxes with
    // Sue's row and lose the edits.
    QCOMPARE(screen->lstDependent->currentRow(), 0);
    QCOMPARE(screen->txtLastName->text(), QStringLiteral("Jones"));
    QVERIFY(!screen->SaveCancelled);
    QCOMPARE(book->prompter.Boxes().size(), 3); // error, question, error
}

// Deletes from the second entry down to an empty list, with unsaved text in the first round. Three
// boxes in all, one for each press of Delete, prove that the unsaved memo raised no save question.
void tst_Details::deleteDependents() {
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 1, 'Tom'), (2, 1, 'Sue')")});
    auto screen = Dependents();
    screen->lstDependent->setCurrentRow(1);
    screen->txtMemo->setPlainText(QStringLiteral("unsaved"));
    // No: nothing changes, unsaved edits included.
    book->prompter.QueueAnswer(Answer::No);
    screen->cmdDelete->click();
    QCOMPARE(screen->txtMemo->toPlainText(), QStringLiteral("unsaved"));
    QCOMPARE(book->prompter.Boxes()[0].text,
             QStringLiteral("Are you sure you want to delete this dependent?"));
    QCOMPARE(book->prompter.Boxes()[0].title, QStringLiteral("Confirm Deletion"));
    QCOMPARE(book->prompter.Boxes()[0].icon, zuk::Icon::Question);
    // Yes: the first remaining one is shown, without a save question.
    book->prompter.QueueAnswer(Answer::Yes);
    screen->cmdDelete->click();
    QCOMPARE(Items(screen->lstDependent), QStringList{QStringLiteral("Tom ")});
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("Tom"));
    QVERIFY(!screen->cmdSave->isEnabled());
    // The only one: empty list, empty boxes, frames off.
    book->prompter.QueueAnswer(Answer::Yes);
    screen->cmdDelete->click();
    // The rows are gone from the list and from the table; the frames go off as they do for a
    // person who had no dependents to begin with.
    QCOMPARE(screen->lstDependent->count(), 0);
    QVERIFY(screen->txtFirstName->text().isEmpty());
    QVERIFY(!screen->fraName->isEnabled() && !screen->cmdDelete->isEnabled());
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Dependent")), QStringLiteral("0"));
    QCOMPARE(book->prompter.Boxes().size(), 3);
}

// Close and Escape lead to the same question: the first is answered with Cancel and keeps the
// screen and its edit, the second with Yes, which stores the spouse mark and closes.
void tst_Details::closeAsksAndCancelStays() {
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 1, 'Tom')")});
    auto screen = Dependents();
    screen->show();
    screen->chkSpouse->setChecked(true);
    book->prompter.QueueAnswer(Answer::Cancel);
    screen->cmdClose->click();
    QVERIFY(screen->isVisible());
    QVERIFY(screen->chkSpouse->isChecked() && screen->cmdSave->isEnabled());
    book->prompter.QueueAnswer(Answer::Yes);
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    QVERIFY(!screen->isVisible());
    QCOMPARE(Stored(QStringLiteral("SELECT Spouse FROM Dependent")), QStringLiteral("1"));
    QCOMPARE(book->prompter.Boxes().size(), 2);
    // Help opens its topic.
    screen->cmdDependentHelp->click();
    QCOMPARE(book->help.Contexts(), QList<int>{2});
}

// The rules are tested by themselves above; this shows that the boxes of this screen are wired to
// them, and with the right limits.
void tst_Details::nameRulesTyped() {
    OpenBook({Persons({1}),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 1, 'Tom')")});
    auto screen = Dependents();
    // Cleared first, as keyClicks types at the caret and the capital applies to the first letter
    // of the box. Of "4t" the 4 is refused and the t becomes T.
    screen->txtFirstName->clear();
    QTest::keyClicks(screen->txtFirstName, QStringLiteral("4t"));
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("T"));
    // Sixteen letters, one more than fits: the p is dropped and the caret stays behind the
    // fifteenth.
    QTest::keyClicks(screen->txtLastName, QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(screen->txtLastName->text(), QStringLiteral("Abcdefghijklmno"));
    QCOMPARE(screen->txtLastName->cursorPosition(), 15);
    QTest::keyClicks(screen->txtBirthDate, QStringLiteral("32"));
    QCOMPARE(screen->txtBirthDate->text(), QStringLiteral("3"));
    QVERIFY(screen->DependentChanged);
}

namespace {

// Ids follow the order of the list, so row n is DependentID n + 1. Emil is the one name starting
// with E, which the typed letter relies on.
const QString ThreeDependents =
    QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) VALUES "
                   "(1, 1, 'Åsa', 'Ek'), (2, 1, 'Emil', 'Ek'), (3, 1, 'Łukasz', 'Ek')");

// Picks an entry of the dependents list the way a user or the program does.
void Pick(QListWidget* list, const QString& way, int target) {
    if (way == QLatin1String("click")) {
        ClickRow(list, target);
    } else if (way == QLatin1String("Down")) {
        QTest::keyClick(list, Qt::Key_Down);
    } else if (way == QLatin1String("Up")) {
        QTest::keyClick(list, Qt::Key_Up);
    } else if (way == QLatin1String("Home")) {
        QTest::keyClick(list, Qt::Key_Home);
    } else if (way == QLatin1String("End")) {
        QTest::keyClick(list, Qt::Key_End);
    } else if (way == QLatin1String("letter")) {
        QTest::keyClick(list, Qt::Key_E);
    } else if (way == QLatin1String("setCurrentRow")) {
        list->setCurrentRow(target);
    } else if (way == QLatin1String("setSelected")) {
        // Changes the selection without moving the current row, unlike the other ways; the screen
        // has to bring the two together.
        list->item(target)->setSelected(true);
    }
}

} // namespace

// Start and target differ in each row, so a pick that does nothing is noticed. The stored column
// lists the first names by id after the edit: from row 2, Up leads to row 1, so Emil becomes Zed
// and the other two stay.
void tst_Details::everyWayOfPickingEditsThatRow_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("stored");
    QTest::newRow("click second") << 0 << "click" << 1 << "Åsa,Zed,Łukasz";
    QTest::newRow("click third") << 0 << "click" << 2 << "Åsa,Emil,Zed";
    QTest::newRow("click first from third") << 2 << "click" << 0 << "Zed,Emil,Łukasz";
    QTest::newRow("Down") << 0 << "Down" << 1 << "Åsa,Zed,Łukasz";
    QTest::newRow("Up") << 2 << "Up" << 1 << "Åsa,Zed,Łukasz";
    QTest::newRow("Home") << 2 << "Home" << 0 << "Zed,Emil,Łukasz";
    QTest::newRow("End") << 0 << "End" << 2 << "Åsa,Emil,Zed";
    QTest::newRow("typed letter") << 0 << "letter" << 1 << "Åsa,Zed,Łukasz";
    QTest::newRow("setCurrentRow") << 0 << "setCurrentRow" << 2 << "Åsa,Emil,Zed";
    QTest::newRow("setSelected") << 0 << "setSelected" << 2 << "Åsa,Emil,Zed";
}

// Guards against an edit reaching the wrong row: the index the screen saves by, the boxes, the
// selection and the current row must agree on the target before the name is changed.
void tst_Details::everyWayOfPickingEditsThatRow() {
    QFETCH(int, start);
    QFETCH(QString, way);
    QFETCH(int, target);
    QFETCH(QString, stored);
    OpenBook({Persons({1}), ThreeDependents});
    auto screen = Dependents();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QListWidget* list = screen->lstDependent;
    list->setCurrentRow(start);
    list->setFocus();
    Pick(list, way, target);

    const QStringList names{QStringLiteral("Åsa"), QStringLiteral("Emil"),
                            QStringLiteral("Łukasz")};
    QCOMPARE(screen->DependentIndex, target);
    QCOMPARE(screen->txtFirstName->text(), names[target]);
    // The whole selection is compared, so a leftover highlight on the start row fails as well as a
    // missing one.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(target)});
    QCOMPARE(list->currentRow(), target);

    screen->txtFirstName->setFocus();
    screen->txtFirstName->selectAll();
    // Typed over the selected name, so "zed" replaces it and the name rule makes it Zed.
    QTest::keyClicks(screen->txtFirstName, QStringLiteral("zed"));
    QTest::mouseClick(screen->cmdSave, Qt::LeftButton);
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(FirstName) FROM (SELECT FirstName FROM "
                                   "Dependent ORDER BY DependentID)")),
             stored);
    QCOMPARE(list->item(target)->text(), QStringLiteral("Zed Ek"));
    // Nothing was edited before the pick and the edit was saved at once, so no question may have
    // come up.
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// A mouse click, a step and a jump each move the list in their own way, and each has to be undone
// by Cancel.
void tst_Details::cancelKeepsSelectionAndFocusTogether_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("click") << "click";
    QTest::newRow("Down") << "Down";
    QTest::newRow("End") << "End";
}

// After Cancel the selection, the current row and the focus must be on the edited dependent
// together. If the current row had stayed on the new entry, the highlight would look right but the
// next arrow key would start from the wrong place.
void tst_Details::cancelKeepsSelectionAndFocusTogether() {
    QFETCH(QString, way);
    OpenBook({Persons({1}), ThreeDependents});
    auto screen = Dependents();
    screen->show();
    screen->activateWindow();
    // A widget reports the focus just while its window is active, so hasFocus below depends on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    QListWidget* list = screen->lstDependent;
    screen->txtMiddleName->setText(QStringLiteral("Q"));
    list->setFocus();

    book->prompter.QueueAnswer(Answer::Cancel);
    // The target of 1 matters to the click and Down; End aims at the last entry, row 2. All three
    // have to come back to row 0.
    Pick(list, way, 1);
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    QCOMPARE(list->currentRow(), 0);
    QVERIFY(list->hasFocus());
    QCOMPARE(screen->txtMiddleName->text(), QStringLiteral("Q"));
    QVERIFY(screen->cmdSave->isEnabled());

    QCoreApplication::processEvents(); // back in the event loop, as between two key presses
    // Checked a second time after pending events have run, in case something queued during the
    // pick moves the list afterwards.
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});
    QCOMPARE(list->currentRow(), 0);

    // The arrows go on from the row shown: Down asks again, and No shows the next one.
    book->prompter.QueueAnswer(Answer::No);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("Emil"));
    // COUNT of a column skips Nulls, so 0 means that the Q was stored for none of the three,
    // neither by Cancel nor by No.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(MiddleName) FROM Dependent")),
             QStringLiteral("0"));

    // A Ctrl+click on the shown entry cannot leave the list without a selection.
    ClickRow(list, 1, Qt::ControlModifier);
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
    QCOMPARE(screen->txtFirstName->text(), QStringLiteral("Emil"));
}

// The access key belongs to the title of the frame, and a group box hands the focus to one of its
// children. Without further steps by the screen that could be the Add button, so the test puts the
// focus there first and then outside the frame.
void tst_Details::listAccessKeyFocusesTheList() {
    OpenBook({Persons({1}), ThreeDependents});
    auto screen = Dependents();
    screen->show();
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    // The Add button had the focus last inside the frame.
    screen->cmdAdd->setFocus();
    screen->txtMemo->setFocus();
    QTest::keyClick(screen.get(), Qt::Key_O, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), screen->lstDependent);
    QCOMPARE(screen->fraDependent->title(), QStringLiteral("List &of Dependents"));
}

// Each name picks a screen in the test below: the prefix "main" opens the main form and its ending
// selects the page, the others open a detail screen directly.
void tst_Details::longTextsShowTheirStart_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("main, person") << "main person";
    QTest::newRow("main, business") << "main business";
    QTest::newRow("person information") << "person info";
    QTest::newRow("business information") << "business info";
    QTest::newRow("dependents") << "dependents";
}

// A line edit whose text is too wide scrolls to its caret, so a box filled with the caret at the
// end shows the tail of an address. The test opens each screen on long texts and checks that the
// start is what shows.
void tst_Details::longTextsShowTheirStart() {
    QFETCH(QString, screen);
    // 50 characters whose start differs from their end.
    const QString street = QStringLiteral("Émile-Zola-Straße ") + QString(32, QLatin1Char('w'));
    const QString mail =
        QStringLiteral("łukasz.") + QString(33, QLatin1Char('m')) + QStringLiteral("@example.org");
    const QString city = QStringLiteral("Ångström ") + QString(41, QLatin1Char('c'));
    // The beginnings are 18, 7 and 9 characters long, and the mail has a tail of 12; these checks
    // keep the counted fillers right when a text is changed.
    QCOMPARE(street.size(), 50);
    QCOMPARE(mail.size(), 52);
    QCOMPARE(city.size(), 50);
    // The arguments go to the markers by number: %1 the street, %2 the mail address, used for both
    // Email and Internet, and %3 the city. Person 2 is nearly empty and gives the main form a
    // record to come from.
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressOne, City, "
                             "Email, Internet) VALUES (1, 'Ann', 'Smith', '%1', '%3', '%2', '%2'), "
                             "(2, 'Bo', 'Smith', NULL, NULL, NULL, NULL)")
                  .arg(street, mail, city),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressOne, City, "
                             "Email, Internet) VALUES (1, 'Birch', '%1', '%3', '%2', '%2')")
                  .arg(street, mail, city),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) "
                             "VALUES (1, 1, 'Wwwwwwwwwwwwwwx', 'Mmmmmmmmmmmmmmy')")});
    // Holds whichever screen the row asks for, so the checks below are the same for all. It is
    // destroyed at the end of the test, before cleanup takes the frame away.
    std::unique_ptr<QWidget> shown;
    if (screen.startsWith(QLatin1String("main"))) {
        book->Name(QStringLiteral("Detail Book"));
        auto form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // From another record, with the focus in a box: that box keeps its text selected.
        form->cmdNavigation[3]->click();
        form->txtAddressOne->setFocus();
        if (screen.endsWith(QLatin1String("business"))) {
            form->KelvoTab->setCurrentIndex(1);
        } else {
            form->cmdNavigation[0]->click();
        }
        // Shows that the long record has really been reached. The same box serves both pages, and
        // person 2 has no city.
        QCOMPARE(form->txtCity->text(), city);
        shown = std::move(form);
    } else if (screen == QLatin1String("dependents")) {
        shown = Dependents();
    } else if (screen == QLatin1String("person info")) {
        auto info = std::make_unique<frmPMemo>(*app, QStringLiteral("1"));
        info->Load();
        shown = std::move(info);
    } else {
        auto info = std::make_unique<frmBMemo>(*app, QStringLiteral("1"));
        info->Load();
        shown = std::move(info);
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    int wider = 0;
    for (QLineEdit* box : shown->findChildren<QLineEdit*>()) {
        // Boxes on a page not in front, and those without text, have no start to show and are
        // skipped.
        if (!box->isVisible() || box->text().isEmpty()) {
            continue;
        }
        const int textWidth = box->fontMetrics().horizontalAdvance(box->text());
        // Counted so that the test cannot pass on texts that fit anyway: a box wide enough shows
        // its start whatever the caret does.
        wider += textWidth > box->width() ? 1 : 0;
        // The caret, and so the part shown, at the first character.
        const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Two average characters leave room for the frame and margin of the box; a caret behind 50
        // characters would be far to the right of that.
        QVERIFY2(caret.left() < box->fontMetrics().averageCharWidth() * 2,
                 qPrintable(box->objectName() + QStringLiteral(": ") + box->text()));
    }
    // The names of a dependent fit their boxes; elsewhere some text does not fit.
    QCOMPARE(wider > 0, screen != QLatin1String("dependents"));
    // Tabbing into a box selects its whole text and still shows its start.
    QLineEdit* first = nullptr;
    for (QLineEdit* box : shown->findChildren<QLineEdit*>()) {
        if (box->isVisible() && box->fontMetrics().horizontalAdvance(box->text()) > box->width()) {
            first = box;
            break;
        }
    }
    if (first) {
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        // Dropped first, because setFocus on a box that already has the focus sends no focus
        // event, and the selection on tabbing hangs on that event.
        first->clearFocus();
        first->setFocus(Qt::TabFocusReason);
        QCOMPARE(first->selectedText(), first->text());
        // Selecting a whole text normally leaves the caret at its end, which would scroll the
        // start out of view; the screen has to select it with the caret in front.
        QVERIFY(first->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <
                first->fontMetrics().averageCharWidth() * 2);
    }
}

// Supplies a main with the QApplication that the widgets need and runs the slots of the class. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(tst_Details)
#include "tst_details.moc"

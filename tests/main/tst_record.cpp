// The record index and the shown record: display, change tracking, save, add and delete, on
// real address-book files.
#include "common/BookFixture.h"
#include "common/Icons.h"
#include "common/Mouse.h"
#include "common/Seed.h"
#include "data/Database.h"
#include "main/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

using zuk::Answer;

namespace {

// Compared as exact text with the first message box in saveQuestion, so a change of wording in the
// program has to be made here too.
const QString SaveQuestion = QStringLiteral("Do you want to save your changes?");
// Given to the fixture in init and expected again as the title of the "book is full" message,
// which shows that this title follows the book's own name. The database error in
// openRecordSetFailures is titled "ZUK" instead.
const QString BookName = QStringLiteral("Record Book");

} // namespace

// Runs the program's record handling against a new address-book file for each test row and checks
// both the screen and the stored rows. A test seeds the file first, then either opens the database
// through the frame alone or calls Start to load the main screen as well. Message boxes go to the
// fixture's prompter, which hands out the answers queued beforehand and keeps a list of the boxes
// shown. Stored reads the file back through the program's own connection. CurrentTable selects
// whether the shared commands act on a person or a business.
class tst_Record : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The record index
    void personIndex_data();
    void personIndex();
    void dependentIndex_data();
    void dependentIndex();
    void indexOfIdOutsideTheLists();
    void openRecordSetFailures();
    void placeholderOnlyForAnEmptyTable();
    void deleteAllRecords();

    // Display
    void newBookStartsOnPlaceholders();
    void navigationFollowsPosition_data();
    void navigationFollowsPosition();
    void showPersonFillsEveryField();
    void retrievalShowsAndMovesTheIndex();

    // Changes and save
    void editsMarkTheirKind();
    void saveWritesTheScreen();
    void saveWithoutEditsWritesNothing();
    void saveQuestion_data();
    void saveQuestion();
    void failedSaveKeepsTheEdits_data();
    void failedSaveKeepsTheEdits();

    // Add and delete
    void addTakesTheFirstGap();
    void addBusiness();
    void addRefusedWhenTheBookIsFull();
    void deleteShowsTheRecordBefore_data();
    void deleteShowsTheRecordBefore();
    void deleteTakesTheDependents();
    void deleteBusinessAsksWithQuestionIcon();
    void failedDeleteKeepsPersonAndDependents();

private:
    // Starts the main screen on the fixture's book.
    void Start() {
        // The form is built on the frame, so the frame has to exist first. Seeding belongs before
        // this call: loading builds the index, shows the first record and gives empty tables their
        // placeholder rows.
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
    }
    QVariant Stored(const QString& sql) {
        zuk::Error error;
        // Uses the program's own connection, so it needs an open database. It also sees what
        // belongs to that connection alone, such as total_changes(). A failing statement is only
        // logged here; the comparison in the calling test then has to catch the wrong value.
        const QVariant v = app->Db.Scalar(sql, {}, &error);
        if (error.IsSet()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(error.Description));
        }
        return v;
    }
    // A command that leaves the record: the menu item, or with "button" the toolbar's.
    void Run(const QString& command, bool button = false) {
        if (command == QLatin1String("Add")) {
            (button ? form->AddButton : form->mnuAdd)->trigger();
        } else if (command == QLatin1String("Delete")) {
            (button ? form->DeleteButton : form->mnuDelete)->trigger();
        } else if (command == QLatin1String("Exit")) {
            (button ? form->ExitButton : form->mnuExit)->trigger();
        } else {
            // Any other word ends up here, which is how the "Close" rows work, and "button" has no
            // effect on it. "Save" would close the window too, so failedSaveKeepsTheEdits triggers
            // the save itself.
            form->close();
        }
    }
    bool SavePending() const {
        // Judges by the icon the user sees, not by PersonChanged or BusinessChanged. The two can
        // differ, and saveWithoutEditsWritesNothing sets up just that case.
        return ShowsPicture(form->SaveButton->icon(), QStringLiteral("save-pending.svg"));
    }
    bool SaveNormal() const {
        return ShowsPicture(form->SaveButton->icon(), QStringLiteral("save.svg"));
    }
    // The shown person's position by the index, as the navigation will use it.
    qint32 ShownId() const { return form->txtID->text().toInt(); }

    // Declared in order of dependence: the frame comes from the book and the form refers to the
    // frame. Members are destroyed in reverse order, so keep this order.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_Record::init() {
    // Qt Test calls init before each data row, not just once per test function, so no row sees
    // what an earlier one stored.
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(BookName);
}

void tst_Record::cleanup() {
    // One test object serves the whole run, so these pointers would otherwise live on into the
    // next init, which replaces the book first. The form goes before the frame it refers to, and
    // the frame before the book.
    form.reset();
    app.reset();
    book.reset();
}

void tst_Record::personIndex_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("index");
    QTest::addColumn<QList<int>>("lookups"); // pairs of ID and expected position
    // The placeholder gets ID 1 at position 0. ID 2 is absent and gives 1, the number of entries.
    QTest::newRow("empty table gets its placeholder")
        << QList<int>{} << QList<int>{1} << QList<int>{1, 0, 2, 1};
    // Stored as 5, 2, 9 and indexed as 2, 5, 9. ID 9 is at position 2 and ID 2 at position 0. The
    // absent IDs 7 and 1 both give 3, one past the last position, whether they would fall inside
    // the list or before it.
    QTest::newRow("unordered") << QList<int>{5, 2, 9} << QList<int>{2, 5, 9}
                               << QList<int>{9, 2, 7, 3, 2, 0, 1, 3};
    // 32767 is the highest ID a book can use, see addRefusedWhenTheBookIsFull.
    QTest::newRow("one row") << QList<int>{32767} << QList<int>{32767}
                             << QList<int>{32767, 0, 1, 1};
}

void tst_Record::personIndex() {
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, index);
    QFETCH(QList<int>, lookups);
    // The empty case stays unseeded, so loading the index has to create the row itself.
    if (!stored.isEmpty()) {
        Seed(*book, {Persons(stored)});
    }
    app = book->MakeFrame();
    QVERIFY(app->OpenAppDatabase());
    QVERIFY(app->LoadIdList(QStringLiteral("Person")));
    QCOMPARE(QList<int>(app->PersonIds.begin(), app->PersonIds.end()), index);
    // PersonIdMax is the last position, not the count: 2 for three persons and 0 for one.
    QCOMPARE(app->PersonIdMax, index.size() - 1);
    for (qsizetype i = 0; i + 1 < lookups.size(); i += 2) {
        QCOMPARE(app->IndexOfId(QStringLiteral("Person"), lookups[i]), lookups[i + 1]);
    }
    // The placeholder must be a real row in the file, and exactly one, not just an entry in the
    // index.
    if (stored.isEmpty()) {
        QCOMPARE(Stored(QStringLiteral("SELECT FirstName FROM Person WHERE ID = 1")).toString(),
                 QStringLiteral("NewPerson"));
        QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 1);
    }
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::dependentIndex_data() {
    QTest::addColumn<QStringList>("dependents"); // rows for person 7
    QTest::addColumn<QList<int>>("index");
    QTest::addColumn<QStringList>("names");
    // Dependents get no placeholder row. The index holds a single 0 instead, so DependentIdMax is
    // 0 both here and with one dependent; only the entry itself tells the cases apart.
    QTest::newRow("none") << QStringList{} << QList<int>{0} << QStringList{};
    QTest::newRow("one") << QStringList{"(4, 7, 'Ann', 'Lee')"} << QList<int>{4}
                         << QStringList{"Ann Lee"};
    // Row 9 is inserted before row 3, so the expected order can only come from sorting. A Null
    // last name counts as empty but the separating space stays, giving "Ann " with a blank at the
    // end.
    QTest::newRow("null last name, ordered by ID")
        << QStringList{"(9, 7, 'Bo', 'Lee')", "(3, 7, 'Ann', NULL)"} << QList<int>{3, 9}
        << QStringList{"Ann ", "Bo Lee"};
}

void tst_Record::dependentIndex() {
    QFETCH(QStringList, dependents);
    QFETCH(QList<int>, index);
    QFETCH(QStringList, names);
    // Person 8 has a dependent as well. It appears in none of the expected lists, so a load that
    // ignored the person's ID would fail in every row.
    QStringList seed{Persons({7, 8}),
                     QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                                    "LastName) VALUES (20, 8, 'Other', 'Person')")};
    for (const QString& row : dependents) {
        seed << QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                               "LastName) VALUES ") +
                    row;
    }
    Seed(*book, seed);
    app = book->MakeFrame();
    QVERIFY(app->OpenAppDatabase());
    QListWidget list;
    // Loading must replace the list's contents, also when the person has no dependents and nothing
    // new is added.
    list.addItem(QStringLiteral("left over"));
    app->DependentList = &list;
    // The ID comes as the text of the hidden ID box.
    QVERIFY(app->LoadIdList(QStringLiteral("Dependent"), QStringLiteral("7")));
    QCOMPARE(QList<int>(app->DependentIds.begin(), app->DependentIds.end()), index);
    QCOMPARE(app->DependentIdMax, index.size() - 1);
    auto listed = [&list] {
        QStringList items;
        for (int i = 0; i < list.count(); ++i) {
            items << list.item(i)->text();
        }
        return items;
    };
    QCOMPARE(listed(), names);
    // Not a number: the lists stay as they were.
    QVERIFY(!app->LoadIdList(QStringLiteral("Dependent"), QStringLiteral("7 OR 1=1")));
    QCOMPARE(listed(), names);
    // The one box belongs to the refused text; the successful load before it said nothing.
    QCOMPARE(book->prompter.Boxes().size(), 1);
}

void tst_Record::indexOfIdOutsideTheLists() {
    app = book->MakeFrame();
    // An unknown table name gives 0 without a message. Since 0 is also the position of a first
    // record, the result alone does not tell a caller that the ID was found.
    QCOMPARE(app->IndexOfId(QStringLiteral("Memo"), 1), 0);
    QVERIFY(book->prompter.Boxes().isEmpty());
    // A list that was never loaded reports an error rather than reading past its end.
    QCOMPARE(app->IndexOfId(QStringLiteral("Business"), 1), 0);
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].icon, zuk::Icon::Critical);
}

void tst_Record::openRecordSetFailures() {
    app = book->MakeFrame();
    QVERIFY(app->OpenAppDatabase());
    // The same recordset goes through two failed opens and then a good one, so a failure has to
    // leave it closed and fit for use again.
    zuk::Recordset rs;
    // An empty snapshot cannot take the placeholder.
    QVERIFY(!app->OpenRecordSet(rs, QStringLiteral("Select * from Person"),
                                QStringLiteral("Snapshot"), QStringLiteral("Person")));
    QVERIFY(!rs.IsOpen());
    QVERIFY(!app->OpenRecordSet(rs, QStringLiteral("Select * from Nowhere"),
                                QStringLiteral("Dynaset"), QStringLiteral("Print")));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    // One box for each failed open. The first is the placeholder that a snapshot cannot take, the
    // second the missing table.
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes[1].text.startsWith(QStringLiteral("Error ")));
    QCOMPARE(boxes[1].title, QStringLiteral("ZUK"));
    // The failed attempt must not leave a half-made placeholder behind.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 0);
    // Other kinds take an empty result as it is.
    QVERIFY(app->OpenRecordSet(rs, QStringLiteral("Select * from Person"),
                               QStringLiteral("Dynaset"), QStringLiteral("PSearch")));
    // Being before the first and after the last row at once is how an empty set looks. The last
    // argument makes the difference: "Person" asks for a placeholder, "PSearch" does not.
    QVERIFY(rs.IsBOF() && rs.IsEOF());
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 0);
}

void tst_Record::placeholderOnlyForAnEmptyTable() {
    Seed(*book, {Persons({4})});
    app = book->MakeFrame();
    QVERIFY(app->OpenAppDatabase());
    zuk::Recordset rs;
    // The result is empty but the table is not, as person 4 exists. The placeholder depends on the
    // table, so a search without a match must not add a record.
    QVERIFY(app->OpenRecordSet(rs, QStringLiteral("Select * from Person where ID = ?"), {99},
                               QStringLiteral("Dynaset"), QStringLiteral("Person")));
    QVERIFY(rs.IsEOF());
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(ID) FROM Person")).toString(),
             QStringLiteral("4"));
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::deleteAllRecords() {
    // Three rows, so that deleting only the current one, or stopping early, would leave some
    // behind.
    Seed(*book, {QStringLiteral("INSERT INTO TempDayPlannerNotes (Name) VALUES ('a'), ('b'), "
                                "('c')")});
    app = book->MakeFrame();
    QVERIFY(app->OpenAppDatabase());
    zuk::Recordset rs;
    QVERIFY(app->OpenRecordSet(rs, QStringLiteral("Select * from TempDayPlannerNotes"),
                               QStringLiteral("Dynaset"), QStringLiteral("DayPlanner")));
    app->DeleteAllRecords(rs);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM TempDayPlannerNotes")).toInt(), 0);
    // Again, on the now empty set: nothing happens, nothing is said.
    QVERIFY(app->OpenRecordSet(rs, QStringLiteral("Select * from TempDayPlannerNotes"),
                               QStringLiteral("Dynaset"), QStringLiteral("DayPlanner")));
    app->DeleteAllRecords(rs);
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::newBookStartsOnPlaceholders() {
    Start();
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("NewPerson"));
    QCOMPARE(form->txtID->text(), QStringLiteral("1"));
    QVERIFY(form->txtLastName->text().isEmpty());
    QVERIFY(!form->chkAddressList->isChecked());
    for (QComboBox* type : form->cboPhoneType) {
        // Position 6 is what a box shows when the stored type is Null or not among its entries,
        // see showPersonFillsEveryField. It is saved as an empty text, see saveWritesTheScreen.
        QCOMPARE(type->currentIndex(), 6);
    }
    // The business table gets its placeholder at start too, although a person is on screen.
    QCOMPARE(
        Stored(QStringLiteral("SELECT BusinessName FROM Business WHERE BusinessID = 1")).toString(),
        QStringLiteral("NewBusiness"));
    QCOMPARE(QList<int>(app->BusinessIds.begin(), app->BusinessIds.end()), QList<int>{1});
    QCOMPARE(form->PersonIndex, 0);
    QCOMPARE(form->BusinessIndex, 0);
    QVERIFY(!form->PersonChanged && !form->BusinessChanged && !form->RetrieveRecord);
    QVERIFY(SaveNormal());
    // With a single record there is nowhere to go in either direction, so all four buttons and
    // their menu items are off.
    for (QPushButton* button : form->cmdNavigation) {
        QVERIFY(!button->isEnabled());
    }
    for (QAction* item : {form->mnuFirst, form->mnuPrevious, form->mnuNext, form->mnuLast}) {
        QVERIFY(!item->isEnabled());
    }
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::navigationFollowsPosition_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("forward");
    QTest::newRow("first") << 0 << false << true;
    QTest::newRow("middle") << 1 << true << true;
    QTest::newRow("last") << 2 << true << false;
}

void tst_Record::navigationFollowsPosition() {
    QFETCH(int, position);
    QFETCH(bool, backward);
    QFETCH(bool, forward);
    Seed(*book, {Persons({3, 6, 8})});
    Start();
    // ShowPerson takes an ID, not a position. The position is therefore set first, and the
    // navigation checked below has to agree with it.
    form->PersonIndex = position;
    form->ShowPerson(app->PersonIds[size_t(position)]);
    QCOMPARE(ShownId(), app->PersonIds[size_t(position)]);
    // Buttons 0 and 1 go with First and Previous, 2 and 3 with Next and Last. A button and its
    // menu item must always be on or off together.
    QCOMPARE(form->cmdNavigation[0]->isEnabled(), backward);
    QCOMPARE(form->cmdNavigation[1]->isEnabled(), backward);
    QCOMPARE(form->mnuFirst->isEnabled(), backward);
    QCOMPARE(form->mnuPrevious->isEnabled(), backward);
    QCOMPARE(form->cmdNavigation[2]->isEnabled(), forward);
    QCOMPARE(form->cmdNavigation[3]->isEnabled(), forward);
    QCOMPARE(form->mnuNext->isEnabled(), forward);
    QCOMPARE(form->mnuLast->isEnabled(), forward);
}

void tst_Record::showPersonFillsEveryField() {
    // The first person mixes filled columns, Nulls, a phone type that is not in the list ('Telex')
    // and the last phone slot. The second leaves nearly everything Null, so anything left over
    // from the first would show.
    Seed(*book,
         {QStringLiteral(
              "INSERT INTO Person (ID, FirstName, MiddleName, LastName, AddressOne, AddressTwo, "
              "City, State, ZipCode, Country, AddressList, PhoneNumber1, PhoneType1, "
              "PhoneNumber3, PhoneType3, PhoneNumber6, PhoneType6) VALUES (1, 'Ada', NULL, "
              "'Byron', '12 Elm St', NULL, 'Salem', 'OR', '97301', 'USA', 1, '(555) 123-4567', "
              "'Cellular', '555 0000', 'Telex', '1', 'Fax')"),
          QStringLiteral("INSERT INTO Person (ID, FirstName, PhoneNumber1, PhoneType1) VALUES "
                         "(2, 'Bo', '9', 'Home')")});
    Start();
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Ada"));
    // QString treats null and empty as equal, so this only asks that nothing is shown.
    QCOMPARE(form->txtMiddleName->text(), QString());
    QCOMPARE(form->txtLastName->text(), QStringLiteral("Byron"));
    QCOMPARE(form->txtAddressOne->text(), QStringLiteral("12 Elm St"));
    QCOMPARE(form->txtCity->text(), QStringLiteral("Salem"));
    QCOMPARE(form->txtState->text(), QStringLiteral("OR"));
    QCOMPARE(form->txtZipCode->text(), QStringLiteral("97301"));
    QCOMPARE(form->txtCountry->text(), QStringLiteral("USA"));
    QVERIFY(form->chkAddressList->isChecked());
    // The boxes count from 0 and the columns from 1: box 2 shows PhoneNumber3 and box 5 shows
    // PhoneNumber6.
    QCOMPARE(form->txtPhoneNumber[0]->text(), QStringLiteral("(555) 123-4567"));
    QCOMPARE(form->cboPhoneType[0]->currentText(), QStringLiteral("Cellular"));
    QCOMPARE(form->cboPhoneType[1]->currentIndex(), 6);
    QCOMPARE(form->txtPhoneNumber[2]->text(), QStringLiteral("555 0000"));
    QCOMPARE(form->cboPhoneType[2]->currentIndex(), 6); // not one of the entries
    QCOMPARE(form->cboPhoneType[5]->currentText(), QStringLiteral("Fax"));
    // The remembered texts have to follow the record on display, and below they are emptied along
    // with the boxes.
    QCOMPARE(form->LastText(form->txtLastName), QStringLiteral("Byron"));
    QCOMPARE(form->LastPhoneNumber[0], QStringLiteral("(555) 123-4567"));

    // The next person replaces every field, Null or not, and marks nothing.
    form->PersonIndex = 1;
    form->ShowPerson(2);
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Bo"));
    QVERIFY(form->txtLastName->text().isEmpty());
    QVERIFY(form->txtAddressOne->text().isEmpty());
    QVERIFY(form->txtCountry->text().isEmpty());
    QVERIFY(!form->chkAddressList->isChecked());
    QCOMPARE(form->txtPhoneNumber[0]->text(), QStringLiteral("9"));
    QCOMPARE(form->cboPhoneType[0]->currentText(), QStringLiteral("Home"));
    QVERIFY(form->txtPhoneNumber[5]->text().isEmpty());
    QCOMPARE(form->cboPhoneType[5]->currentIndex(), 6);
    QCOMPARE(form->LastText(form->txtLastName), QString());
    // Writing to a box by code counts as an edit, see editsMarkTheirKind. Showing a record writes
    // to them all, so it has to end with both marks off.
    QVERIFY(!form->PersonChanged && !form->BusinessChanged);
    QVERIFY(SaveNormal());
}

void tst_Record::retrievalShowsAndMovesTheIndex() {
    Seed(*book, {Persons({2, 4, 6, 8})});
    Start();
    // RetrieveRecord turns the next change of an ID box into a request to show that record, and
    // the retrieval clears it again. ID 6 is third in 2, 4, 6, 8, so the index moves to position
    // 2.
    form->RetrieveRecord = true;
    form->txtID->setText(QStringLiteral("6"));
    QVERIFY(!form->RetrieveRecord);
    QCOMPARE(form->PersonIndex, 2);
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Person6"));
    QVERIFY(form->cmdNavigation[2]->isEnabled());

    // The ID already shown leaves the record as it is.
    form->RetrieveRecord = true;
    form->txtID->setText(QStringLiteral("6"));
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Person6"));
    QCOMPARE(form->PersonIndex, 2);
    // QLineEdit sends no change signal when the text stays the same, so nothing has used up the
    // flag. Left on, it would turn the plain write below into a retrieval.
    form->RetrieveRecord = false;

    // Without the flag, a written ID shows nothing.
    form->txtID->setText(QStringLiteral("2"));
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Person6"));

    // A business by its box; an absent ID says so and keeps the screen.
    form->RetrieveRecord = true;
    form->txtBusinessID->setText(QStringLiteral("1"));
    QCOMPARE(form->txtBusinessName->text(), QStringLiteral("NewBusiness"));
    form->RetrieveRecord = true;
    form->txtID->setText(QStringLiteral("5"));
    QCOMPARE(form->PersonIndex, 2);
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Person6"));
    // The box held 2 just before, from the write without the flag, yet it goes back to 6. It is
    // restored from the record on screen, not from its previous text.
    QCOMPARE(form->txtID->text(), QStringLiteral("6"));
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QVERIFY(!form->PersonChanged && !form->BusinessChanged);
}

void tst_Record::editsMarkTheirKind() {
    Start();
    // Setting the text by code marks the record just as typing does.
    form->txtCity->setText(QStringLiteral("Bern"));
    QVERIFY(form->PersonChanged);
    QVERIFY(!form->BusinessChanged);
    QVERIFY(SavePending());
    QCOMPARE(form->LastText(form->txtCity), QStringLiteral("Bern"));

    // The business boxes mark the business whatever is shown.
    form->PersonChanged = false;
    form->txtContactPerson->setText(QStringLiteral("Kim"));
    QVERIFY(form->BusinessChanged);
    QVERIFY(!form->PersonChanged);

    // The shared controls follow the kind on screen, whether clicked or set by code.
    form->BusinessChanged = false;
    // The address-list box and the phone types serve both kinds, so only CurrentTable can tell
    // which record a change belongs to.
    app->CurrentTable = QStringLiteral("Business");
    form->chkAddressList->click();
    QVERIFY(form->BusinessChanged);
    form->BusinessChanged = false;
    app->CurrentTable = QStringLiteral("Person");
    form->cboPhoneType[3]->setCurrentIndex(1);
    QVERIFY(form->PersonChanged);
    form->PersonChanged = false;
    QVERIFY(ClickChoice(form->cboPhoneType[2], QStringLiteral("Fax")));
    QCOMPARE(form->cboPhoneType[2]->currentText(), QStringLiteral("Fax"));
    QVERIFY(form->PersonChanged);
    form->PersonChanged = false;
    // Set to the opposite of its present state, because a check box sends no signal when its state
    // stays the same.
    form->chkAddressList->setChecked(!form->chkAddressList->isChecked());
    QVERIFY(form->PersonChanged);

    // Filling the lists again marks nothing.
    form->PersonChanged = false;
    form->FillPhoneTypeLists();
    QVERIFY(!form->PersonChanged && !form->BusinessChanged);
}

void tst_Record::saveWritesTheScreen() {
    // The second person is there to show that the update reaches only the record on screen.
    Seed(*book, {Persons({1, 2})});
    Start();
    form->txtFirstName->clear();
    form->txtMiddleName->setText(QStringLiteral("Q"));
    form->txtState->setText(QStringLiteral("VT"));
    form->txtPhoneNumber[4]->setText(QStringLiteral("(802) 555-0101"));
    QVERIFY(ClickChoice(form->cboPhoneType[4], QStringLiteral("Cellular")));
    form->chkAddressList->click();
    QVERIFY(SavePending());
    form->SaveButton->trigger();
    QVERIFY(!form->PersonChanged);
    QVERIFY(SaveNormal());
    // A null override cursor means that the hourglass was taken away again.
    QVERIFY(!QGuiApplication::overrideCursor());

    // quote() tells an empty text ('') from NULL. The columns joined without it must hold a value
    // too, since one NULL would make the whole result NULL in SQL. typeof() checks that the check
    // box is stored as a number, not as the text '1'.
    const QString row = QStringLiteral(
        "SELECT quote(FirstName) || '|' || MiddleName || '|' || quote(AddressOne) || '|' || "
        "State || '|' || PhoneNumber5 || '|' || PhoneType5 || '|' || quote(PhoneType1) || '|' "
        "|| AddressList || '|' || typeof(AddressList) FROM Person WHERE ID = 1");
    // Emptied and untouched boxes store empty texts, never Null.
    QCOMPARE(Stored(row).toString(),
             QStringLiteral("''|Q|''|VT|(802) 555-0101|Cellular|''|1|integer"));
    QCOMPARE(Stored(QStringLiteral("SELECT FirstName FROM Person WHERE ID = 2")).toString(),
             QStringLiteral("Person2"));

    // The business kind saves through the menu.
    app->CurrentTable = QStringLiteral("Business");
    form->BusinessIndex = 0;
    form->ShowBusiness(1);
    form->txtAccountNumber->setText(QStringLiteral("AC-9"));
    form->mnuSave->trigger();
    // No WHERE is needed, because the placeholder is the only business in this book.
    QCOMPARE(Stored(QStringLiteral("SELECT AccountNumber || '|' || BusinessName FROM Business"))
                 .toString(),
             QStringLiteral("AC-9|NewBusiness"));
    QVERIFY(!form->BusinessChanged);
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::saveWithoutEditsWritesNothing() {
    Seed(*book, {Persons({1})});
    Start();
    form->txtCity->setText(QStringLiteral("Unsaved"));
    // The screen now differs from the file while the mark says nothing changed. Save has to go by
    // the mark, so "Unsaved" must not reach the file, though the icon still returns to normal.
    form->PersonChanged = false;
    QVERIFY(SavePending());
    // SQLite counts the rows changed on this connection. An equal count rules out even an update
    // that writes the same values back, which comparing columns would miss.
    const qint64 before = Stored(QStringLiteral("SELECT total_changes()")).toLongLong();
    form->mnuSave->trigger();
    QVERIFY(SaveNormal());
    QCOMPARE(Stored(QStringLiteral("SELECT total_changes()")).toLongLong(), before);
    QVERIFY(Stored(QStringLiteral("SELECT City IS NULL FROM Person")).toBool());
}

void tst_Record::saveQuestion_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    const std::pair<const char*, Answer> answers[] = {
        {"Yes", Answer::Yes}, {"No", Answer::No}, {"Cancel", Answer::Cancel}};
    // Four commands with three answers each give twelve rows. The answer travels as an int to fit
    // its column and is turned back into an Answer in the test.
    for (const char* command : {"Add", "Delete", "Exit", "Close"}) {
        for (const auto& [name, answer] : answers) {
            QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << int(answer);
        }
    }
}

// Every command that leaves the record asks first; Yes saves, No discards and goes on, Cancel
// keeps the edits and stops the command.
void tst_Record::saveQuestion() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    const auto reply = Answer(answer);
    Seed(*book, {Persons({1, 2})});
    Start();
    // The window has to be showing, or the check at the end that Cancel keeps it open would prove
    // nothing.
    form->show();
    form->txtLastName->setText(QStringLiteral("Edited"));
    book->prompter.QueueAnswer(reply);
    // Delete asks its own question once the save question is settled, so Yes and No need a second
    // answer. After Cancel that question never comes, and a spare answer would fail
    // AllAnswersUsed.
    if (command == QLatin1String("Delete") && reply != Answer::Cancel) {
        book->prompter.QueueAnswer(Answer::No); // keep the record; the question is enough
    }

    Run(command);

    const QList<PromptCall> boxes = book->prompter.Boxes();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes[0].text, SaveQuestion);
    QCOMPARE(boxes[0].title, QStringLiteral("Information has changed"));
    QCOMPARE(boxes[0].buttons, zuk::Buttons::YesNoCancel);
    QCOMPARE(boxes[0].icon, zuk::Icon::Question);
    QVERIFY(book->prompter.AllAnswersUsed());
    // The flag has to be down again once the command is over, even after Cancel.
    QVERIFY(!form->SaveCancelled);
    // (an ending program keeps the hourglass until it is gone)
    QVERIFY(app->Ended || !QGuiApplication::overrideCursor());

    const QString stored =
        Stored(QStringLiteral("SELECT LastName FROM Person WHERE ID = 1")).toString();
    QCOMPARE(stored, reply == Answer::Yes ? QStringLiteral("Edited") : QStringLiteral("Last1"));
    // Yes and No both clear the mark and the icon, one by saving and the other by discarding. Only
    // Cancel leaves them on.
    const bool went = reply != Answer::Cancel;
    QCOMPARE(form->PersonChanged, !went);
    QCOMPARE(SavePending(), !went);
    if (command == QLatin1String("Add")) {
        // Two seeded persons and the added one make three; after Cancel nothing is added.
        QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), went ? 3 : 2);
    } else if (command == QLatin1String("Delete")) {
        QCOMPARE(boxes.size(), went ? 2 : 1);
    } else {
        QCOMPARE(app->Ended, went);
        QCOMPARE(boxes.size(), 1); // the close after Exit asks nothing more
    }
    if (!went) {
        QCOMPARE(form->txtLastName->text(), QStringLiteral("Edited"));
        QVERIFY(form->isVisible());
    } else if (command == QLatin1String("Delete")) {
        // after No the stored person is shown again
        QCOMPARE(form->txtLastName->text(), stored);
    }
}

void tst_Record::failedSaveKeepsTheEdits_data() {
    QTest::addColumn<QString>("command");
    for (const char* command : {"Save", "Add", "Delete", "Exit", "Close"}) {
        QTest::newRow(command) << QString::fromLatin1(command);
    }
}

void tst_Record::failedSaveKeepsTheEdits() {
    QFETCH(QString, command);
    Seed(*book, {Persons({1, 2})});
    Start();
    form->txtLastName->setText(QStringLiteral("Edited"));
    form->txtCity->setText(QStringLiteral("Oslo"));
    // From here on every write to the file fails.
    zuk::Error error;
    // SQLite keeps this setting per connection and still allows reading, so Stored can check the
    // file afterwards.
    QVERIFY(app->Db.Execute(QStringLiteral("PRAGMA query_only = ON"), &error));

    if (command == QLatin1String("Save")) {
        form->mnuSave->trigger();
    } else {
        // The user asks for the save, but it fails. The command must then stop as if cancelled, so
        // no answer is queued for Delete's own question.
        book->prompter.QueueAnswer(Answer::Yes);
        Run(command, true);
    }
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.last().icon, zuk::Icon::Critical);
    QVERIFY(boxes.last().text.startsWith(QStringLiteral("Error ")));
    // Save shows only the error; the other commands show the save question and then the error.
    QCOMPARE(boxes.size(), command == QLatin1String("Save") ? 1 : 2); // nothing asked after it
    QVERIFY(form->PersonChanged);
    QVERIFY(SavePending());
    QVERIFY(!form->SaveCancelled);
    QVERIFY(!app->Ended);
    QCOMPARE(form->txtLastName->text(), QStringLiteral("Edited"));
    QCOMPARE(form->txtCity->text(), QStringLiteral("Oslo"));
    // Both columns still hold their seeded values, so no part of the record was written.
    QCOMPARE(Stored(QStringLiteral("SELECT LastName || '|' || quote(City) FROM Person WHERE ID "
                                   "= 1"))
                 .toString(),
             QStringLiteral("Last1|NULL"));
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 2);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Record::addTakesTheFirstGap() {
    Seed(*book, {Persons({1, 2, 4, 5})});
    Start();
    form->show();
    // A widget has focus only in an active window, so the focus check below would fail without
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->mnuAdd->trigger();
    // The lowest free number in 1, 2, 4, 5 is 3. The new person is sorted into the index at
    // position 2, not put at the end.
    QCOMPARE(ShownId(), 3);
    QCOMPARE(form->PersonIndex, 2);
    QCOMPARE(QList<int>(app->PersonIds.begin(), app->PersonIds.end()), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("NewPerson"));
    // The placeholder name is selected, so the first key typed replaces it.
    QCOMPARE(form->txtFirstName->selectedText(), QStringLiteral("NewPerson"));
    QVERIFY(form->txtFirstName->hasFocus());
    QVERIFY(form->txtLastName->text().isEmpty());
    QVERIFY(!form->PersonChanged);
    QVERIFY(SaveNormal());
    QCOMPARE(Stored(QStringLiteral("SELECT quote(FirstName) || quote(LastName) FROM Person "
                                   "WHERE ID = 3"))
                 .toString(),
             QStringLiteral("'NewPerson'NULL"));

    // With 1 to 5 all taken, the next ID is one past the highest. It lands at the end, position 5,
    // so only the backward buttons stay on.
    form->AddButton->trigger();
    QCOMPARE(ShownId(), 6);
    QCOMPARE(form->PersonIndex, 5);
    QVERIFY(!form->cmdNavigation[2]->isEnabled());
    QVERIFY(form->cmdNavigation[0]->isEnabled());
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Record::addBusiness() {
    // Only ID 2 is taken, so the gap lies before the first record and the new business comes in at
    // position 0.
    Seed(*book, {QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (2, "
                                "'Acme')")});
    Start();
    app->CurrentTable = QStringLiteral("Business");
    form->mnuAdd->trigger();
    QCOMPARE(form->txtBusinessID->text(), QStringLiteral("1"));
    QCOMPARE(form->txtBusinessName->text(), QStringLiteral("NewBusiness"));
    QCOMPARE(form->BusinessIndex, 0);
    // The inner query sorts the rows, because group_concat on its own promises no order.
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(BusinessID) FROM (SELECT BusinessID "
                                   "FROM Business ORDER BY 1)"))
                 .toString(),
             QStringLiteral("1,2"));
    // The person index is untouched.
    QCOMPARE(QList<int>(app->PersonIds.begin(), app->PersonIds.end()), QList<int>{1});
}

void tst_Record::addRefusedWhenTheBookIsFull() {
    // One recursive statement fills all IDs from 1 to 32767, much faster than a separate insert
    // for each row.
    Seed(*book, {QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                "WHERE x < 32767) INSERT INTO Person (ID, FirstName) SELECT x, "
                                "'P' || x FROM n")});
    Start();
    // One more than the highest ID allowed is the sign that no number is free.
    QCOMPARE(form->NextFreeId(), 32768);
    form->mnuAdd->trigger();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.contains(QStringLiteral("at most 32767 personal records")),
             qPrintable(boxes[0].text));
    QCOMPARE(boxes[0].title, BookName);
    QCOMPARE(boxes[0].icon, zuk::Icon::Exclamation);
    // Count and highest ID together show that no row was added, neither above the limit nor in
    // place of another.
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) || '|' || MAX(ID) FROM Person")).toString(),
             QStringLiteral("32767|32767"));
    QCOMPARE(ShownId(), 1);
    QCOMPARE(form->PersonIndex, 0);
    QVERIFY(!QGuiApplication::overrideCursor());

    // One gap is enough.
    zuk::Error error;
    QVERIFY(app->Db.Execute(QStringLiteral("DELETE FROM Person WHERE ID = 20000"), &error));
    // The row was deleted straight in the database, past the program's index, so the list is
    // loaded again before the next free ID is asked for.
    QVERIFY(app->LoadIdList(QStringLiteral("Person")));
    QCOMPARE(form->NextFreeId(), 20000);
}

void tst_Record::deleteShowsTheRecordBefore_data() {
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("shownId");
    QTest::addColumn<int>("shownPosition");
    // Deleting 3 from 3, 5, 7 leaves 5, 7. There is no record before it, so the new first one is
    // shown: 5 at position 0.
    QTest::newRow("first") << QList<int>{3, 5, 7} << 0 << 5 << 0;
    // Deleting 5 shows 3 at position 0, and deleting 7 in the next row shows 5 at position 1: each
    // time the record just before.
    QTest::newRow("middle") << QList<int>{3, 5, 7} << 1 << 3 << 0;
    QTest::newRow("last") << QList<int>{3, 5, 7} << 2 << 5 << 1;
    // With the last person gone the table gets its placeholder, which has ID 1 and not the old 4.
    QTest::newRow("only") << QList<int>{4} << 0 << 1 << 0;
}

void tst_Record::deleteShowsTheRecordBefore() {
    QFETCH(QList<int>, stored);
    QFETCH(int, position);
    QFETCH(int, shownId);
    QFETCH(int, shownPosition);
    Seed(*book, {Persons(stored)});
    Start();
    form->PersonIndex = position;
    form->ShowPerson(stored[position]);
    book->prompter.QueueAnswer(Answer::Yes);
    form->mnuDelete->trigger();

    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Are you sure you want to delete this Person (and all "
                                           "dependents, if applicable)?"));
    QCOMPARE(boxes[0].title, QStringLiteral("Deletion Confirmation"));
    QCOMPARE(boxes[0].buttons, zuk::Buttons::YesNo);
    // Deleting a person asks without an icon, while deleting a business shows the question icon,
    // see deleteBusinessAsksWithQuestionIcon.
    QCOMPARE(boxes[0].icon, zuk::Icon::None);
    QCOMPARE(ShownId(), shownId);
    QCOMPARE(form->PersonIndex, shownPosition);
    // The deleted ID has to be gone. The exception is a sole person with ID 1, whose number the
    // placeholder would take again at once; none of the present rows has that case.
    QCOMPARE(
        Stored(QStringLiteral("SELECT COUNT(*) FROM Person WHERE ID = %1").arg(stored[position]))
            .toInt(),
        stored.size() == 1 && stored[0] == 1 ? 1 : 0);
    // Three persons less one leave 1 as the last position. For a single person the sum would be
    // -1, but the placeholder makes it 0.
    QCOMPARE(app->PersonIdMax, qMax(0, int(stored.size()) - 2));
    if (stored.size() == 1) {
        QCOMPARE(form->txtFirstName->text(), QStringLiteral("NewPerson"));
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Record::deleteTakesTheDependents() {
    Seed(*book, {Persons({1, 2}),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                                "(1, 1, 'A'), (2, 1, 'B'), (3, 2, 'C')")});
    Start();
    book->prompter.QueueAnswer(Answer::Yes);
    form->DeleteButton->trigger();
    // Dependents 1 and 2 belonged to the deleted person; number 3 belongs to person 2 and has to
    // stay.
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(DependentID) FROM Dependent")).toString(),
             QStringLiteral("3"));
    QCOMPARE(ShownId(), 2);

    // No keeps both.
    book->prompter.QueueAnswer(Answer::No);
    form->DeleteButton->trigger();
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Dependent")).toInt(), 1);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Record::deleteBusinessAsksWithQuestionIcon() {
    // The person and the dependent share ID 1 with a business, and two businesses leave one to
    // show afterwards. The counts at the end show that nothing outside the business table was
    // deleted.
    Seed(*book, {Persons({1}),
                 QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (1, "
                                "'A'), (2, 'B')"),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                                "(1, 1, 'A')")});
    Start();
    app->CurrentTable = QStringLiteral("Business");
    form->BusinessIndex = 1;
    form->ShowBusiness(2);
    book->prompter.QueueAnswer(Answer::Yes);
    form->mnuDelete->trigger();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Are you sure you want to delete this Business?"));
    QCOMPARE(boxes[0].icon, zuk::Icon::Question);
    QCOMPARE(form->txtBusinessName->text(), QStringLiteral("A"));
    QCOMPARE(form->BusinessIndex, 0);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Business")).toInt(), 1);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 1);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Dependent")).toInt(), 1);
}

void tst_Record::failedDeleteKeepsPersonAndDependents() {
    Seed(*book, {Persons({1, 2}),
                 QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                                "(1, 1, 'A'), (2, 1, 'B')")});
    Start();
    // The person's row cannot be deleted, after its dependents were.
    zuk::Error error;
    // A temporary trigger belongs to this connection and is not stored in the book. ABORT undoes
    // only the failing statement and leaves a transaction open, so the dependents come back only
    // if the program rolls back itself.
    QVERIFY(app->Db.Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON "
                                           "main.Person BEGIN SELECT RAISE(ABORT, 'disk I/O "
                                           "error'); END"),
                            &error));
    book->prompter.QueueAnswer(Answer::Yes);
    form->mnuDelete->trigger();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    // The confirmation comes first, then the error.
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].icon, zuk::Icon::Critical);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Dependent")).toInt(), 2);
    QCOMPARE(Stored(QStringLiteral("SELECT COUNT(*) FROM Person")).toInt(), 2);
    // A transaction left open would catch later saves and could lose them, so the failure path has
    // to end it.
    QVERIFY(!app->Db.InTransaction());
    QCOMPARE(ShownId(), 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Supplies a main with the application object that widgets need. The class is declared in a source
// file, so the generated moc code has to be included after it.
QTEST_MAIN(tst_Record)
#include "tst_record.moc"

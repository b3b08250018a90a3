// The search screens and their result lists, on a seeded address-book file.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "main/frmMain.h"
#include "search/ResultGrid.h"
#include "search/SearchRules.h"
#include "search/frmBusinessLookup.h"
#include "search/frmBusinessSearch.h"
#include "search/frmPersonLookup.h"
#include "search/frmPersonSearch.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

using zuk::Answer;
using zuk::Buttons;
using zuk::Icon;

namespace {

// Start of the names shared by several tests. BookName is given to the fixture in init, before a
// frame exists. DependentTitle is the expected title of the box shown when a hit is a dependent,
// and both personSearch and retrieve compare against it.
const QString BookName = QStringLiteral("Search Book");
const QString DependentTitle = QStringLiteral("Dependent information was found");

// Persons, dependents and businesses whose names exercise the patterns.
QStringList SearchBook() {
    // Returns the statements that Start hands to Seed. Some rows are built in SQL: person 11 gets
    // a real newline through char(10), and person 12 gets a first name of 10,000 letters, because
    // zeroblob(10000) becomes 10,000 pairs "00" in hex and replace turns each pair into one "b".
    // Dependent 4 points at person 99, who has no row in Person. Many expected lists depend on
    // these rows, so a new name may turn up in them.
    return {
        QStringLiteral(
            "INSERT INTO Person (ID, FirstName, LastName, Company, City, State, ZipCode) VALUES "
            "(1, 'Ann', 'Smith', 'Smith & Co', 'Springfield', 'IL', '62704'),"
            "(2, 'Bob', 'Smythe', 'Acme', 'Portland', 'ME', '04102'),"
            "(3, 'Carl', 'Jones', 'Blacksmith Ltd', 'Dover', 'DE', '19901'),"
            "(4, 'Dan', 'O\"Neil', NULL, 'Cork', NULL, NULL),"
            "(5, 'Eve', 'D''Arcy', NULL, NULL, NULL, NULL),"
            "(6, '%Off', 'Percent', NULL, NULL, NULL, NULL),"
            "(7, '_under', 'Score', NULL, NULL, NULL, NULL),"
            "(8, '\\slash', 'Back', NULL, NULL, NULL, NULL),"
            "(9, '\u00C9mile', '\u00D6zt\u00FCrk', NULL, NULL, NULL, NULL),"
            "(10, 'Ulla', 'Stra\u00DFe', NULL, NULL, NULL, NULL),"
            "(11, 'Line' || char(10) || 'Two', 'Break', NULL, NULL, NULL, NULL),"
            "(12, replace(hex(zeroblob(10000)), '00', 'b'), 'Long', NULL, NULL, NULL, NULL),"
            "(13, '\uFB01ona', 'Ligature', NULL, NULL, NULL, NULL)"),
        QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) VALUES "
                       "(1, 1, 'Tom', 'Smith'), (2, 3, 'Sue', 'Jones'),"
                       "(3, 2, 'zqzqzqzq', 'Other'), (4, 99, 'Orphan', 'Nobody'),"
                       "(5, 2, '\u00D8yvind', '\u00C5gren')"),
        QStringLiteral(
            "INSERT INTO Business (BusinessID, BusinessName, ContactPerson, AccountNumber, City) "
            "VALUES (1, 'Acme Hardware', 'Pat Lind', 'AC-1', 'Salem'),"
            "(2, 'Acme Tools', 'Lee Wong', 'AC_2', 'Akron'),"
            "(3, 'Birch Books', 'Pat Birch', '50%off', 'Boise'),"
            "(4, 'Caf\u00E9 \u00DCnal', 'Ida', 'X1', NULL)"),
    };
}

} // namespace

// Tests the person and business search screens with the lists they open. Start seeds the book,
// builds the frame and loads the main form. The helpers then find or make a search screen as a
// child of that form, so repeated calls in one test work on the same screen. Most tests drive the
// screens directly, while those near the end open them through the Search command and its modal
// loop. Message boxes are read back from book->prompter and stored data through Query.
class tst_Search : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each test function, and around each row where a _data
    // function supplies rows, so one row's searches don't leak into the next.
    void init();
    void cleanup();

    void personSearch_data();
    void personSearch();
    void hostileTextChangesNothing_data();
    void hostileTextChangesNothing();
    void orphanDependentNamesNoOtherPerson();
    void failedFillKeepsThePreviousList();
    void businessSearch_data();
    void businessSearch();
    void emptyTextAsks_data();
    void emptyTextAsks();
    void screensLayout();
    void helpButtons_data();
    void helpButtons();

    void personListRowsAndColumns();
    void businessListRunsItsOwnQuery();
    void headerClicksAlternate();
    void listSortsNamesFromEverywhere();
    void laterSearchResortsAndKeepsFlags();
    void retrieve_data();
    void retrieve();
    void dataArrowsMoveTheCurrentRow();
    void columnsShowIdsAndHeadersWhole_data();
    void columnsShowIdsAndHeadersWhole();
    void listIsReadOnly();
    void modelPassesTheTester();
    void onlyFixedFieldsAndOrdersReachSql();

    void searchCommandAsksToSaveFirst();
    void searchScreenIsHiddenAndKeepsItsState();
    void cancelShowsTheSearchAgain();
    void closeAndEscapeHide();

private:
    // Needs the book from init. The rows go in before the frame is made and the form loaded, so
    // the form comes up with records to show. It is void because QVERIFY and QCOMPARE leave a
    // failing function with a plain return.
    void Start(bool business = false) {
        Seed(*book, SearchBook());
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        // Tab 1 holds the businesses. CurrentTable has to follow the tab, and checking it here
        // keeps a business test from running against the person side.
        if (business) {
            form->KelvoTab->setCurrentIndex(1);
            QCOMPARE(app->CurrentTable, QStringLiteral("Business"));
        }
    }
    // A search screen made the way the Search command makes it, driven without its modal loop.
    frmPersonSearch& PersonSearch() {
        // Looks for an existing screen first, so a second call gets the same object with its text,
        // option and list intact. A new one takes the form as its parent, which owns it and
        // deletes it when cleanup resets the form.
        auto* search = form->findChild<frmPersonSearch*>();
        return search ? *search : *new frmPersonSearch(*form, form.get());
    }
    // Works like PersonSearch: the form owns the screen and later calls return the same one.
    frmBusinessSearch& BusinessSearch() {
        auto* search = form->findChild<frmBusinessSearch*>();
        return search ? *search : *new frmBusinessSearch(*form, form.get());
    }
    // Runs a person search for the text with the option and returns its list, shown.
    frmPersonLookup& PersonList(const QString& text, int option) {
        // The text must find at least two hits, since a single hit goes straight to the main form
        // and no hit brings a box. In both cases ListRequested is false and the check below fails.
        // The option stays checked on the shared screen for later searches in the same test.
        frmPersonSearch& search = PersonSearch();
        search.txtPSearch->setText(text);
        search.optPSearch[size_t(option)]->setChecked(true);
        search.cmdSearch->click();
        // QVERIFY returns without a value on failure, which doesn't compile in a function that
        // returns a reference, so it runs inside a lambda that returns nothing.
        [&] { QVERIFY(search.ListRequested()); }();
        frmPersonLookup& lookup = search.PersonLookup();
        lookup.show();
        return lookup;
    }
    // Gives one string per record with the fields joined by bars, such as "1|Ann|Smith|Smith &
    // Co". A query that fails gives a single row starting with "error: ", so the comparison in the
    // test fails and shows the reason. Needs app, so Start has to run first.
    QStringList Query(const QString& sql) {
        QStringList rows;
        zuk::Recordset rs;
        zuk::Error error;
        if (!rs.Open(app->Db, sql, zuk::Recordset::Mode::Snapshot, &error)) {
            return {QStringLiteral("error: ") + error.Description};
        }
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            QStringList values;
            for (const QString& field : rs.FieldNames()) {
                values << rs.Text(field);
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The first five columns of a list, row by row.
    static QStringList GridRows(const zuk::LookupScreen& lookup) {
        // Reads the cells from the model found under the lookup, so the rows come in the order the
        // list shows, unlike a query on the work table. Five columns reach from the ID to the
        // city; region and postal code are left out of the expected rows.
        const auto* model = lookup.findChild<zuk::ResultModel*>();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList values;
            for (int c = 0; c < 5; ++c) {
                values << model->Value(r, c).toString();
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Every row of the permanent tables, to show a search changed nothing.
    QStringList Permanent() {
        // Callers take this before and after an action and compare the two lists. The names from
        // sqlite_master add what the three row queries don't cover: a table, index or trigger that
        // was added or removed. The work table's rows are not included, since a person search is
        // meant to rewrite them.
        return Query(QStringLiteral("SELECT ID, FirstName, LastName, Company FROM Person")) +
               Query(QStringLiteral("SELECT * FROM Dependent")) +
               Query(QStringLiteral("SELECT BusinessID, BusinessName FROM Business")) +
               Query(QStringLiteral("SELECT name FROM sqlite_master ORDER BY name"));
    }
    static void ClickHeader(QTableView* grid, int column) {
        // Aims at the middle of the section, because a press near its edge would grab the resize
        // handle instead of sorting. A section that starts at 40 and is 100 wide is clicked at x =
        // 90. The event goes to the viewport, which is the widget that receives a header's mouse
        // input.
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    // Declared in the order they depend on each other: the book makes the frame and the form is
    // built on the frame. Members are destroyed in reverse order, so the form goes first and the
    // book last.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_Search::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(BookName);
}

void tst_Search::cleanup() {
    // The form refers to the frame and the frame came from the book, so they are released in that
    // order. The search screens and lists go with the form, their owner.
    form.reset();
    app.reset();
    book.reset();
    // Override cursors form a stack, and a test can end with a wait cursor still set, for instance
    // after a search that asked for a list which was not shown. Popping until none is left keeps
    // later checks for "no override cursor" from failing because of an earlier test.
    while (QGuiApplication::overrideCursor()) {
        QGuiApplication::restoreOverrideCursor();
    }
}

// The option is the index of the radio button: 0 searches first names, 1 last names and 2
// companies. The text matches from the start of the field, as if a star followed it.
void tst_Search::personSearch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("option");
    // "none", "person N", "dependent N" (the person shown, then the message) or "list"
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("message");
    // the list's rows in the work table, in the order written: ID|First|Last|Company|City
    QTest::addColumn<QStringList>("rows");

    // A dependent's row in the work table carries the ID and city of its person, here Ann's 1 and
    // Springfield, with "(Dependent)" in place of a company. That ID is what lets Retrieve show
    // the person.
    const QString tom = QStringLiteral("1|Tom|Smith|(Dependent)|Springfield");
    QTest::newRow("Sm: persons and a dependent")
        << "Sm" << 1 << "list"
        << ""
        << QStringList{"1|Ann|Smith|Smith & Co|Springfield", "2|Bob|Smythe|Acme|Portland", tom};
    QTest::newRow("case does not matter")
        << "sMiTh" << 1 << "list"
        << "" << QStringList{"1|Ann|Smith|Smith & Co|Springfield", tom};
    // "Sm?th" matches Smith with "i" and Smythe with "y" in the third place; the rest of Smythe is
    // covered because the match needs only the start of the name.
    QTest::newRow("question mark is one character")
        << "Sm?th" << 1 << "list"
        << ""
        << QStringList{"1|Ann|Smith|Smith & Co|Springfield", "2|Bob|Smythe|Acme|Portland", tom};
    // Finds "smith" at the start of "Smith & Co" and inside "Blacksmith Ltd". Tom Smith is absent
    // because a company search leaves dependents out.
    QTest::newRow("leading star finds the rest anywhere")
        << "*smith" << 2 << "list"
        << ""
        << QStringList{"1|Ann|Smith|Smith & Co|Springfield", "3|Carl|Jones|Blacksmith Ltd|Dover"};
    // One hit of each kind makes two in total, so a list is needed. The persons are written before
    // the dependents.
    QTest::newRow("one person and one dependent")
        << "Jones" << 1 << "list"
        << "" << QStringList{"3|Carl|Jones|Blacksmith Ltd|Dover", "3|Sue|Jones|(Dependent)|Dover"};
    QTest::newRow("one person") << "ann" << 0 << "person 1"
                                << "" << QStringList{};
    QTest::newRow("one dependent") << "Tom" << 0 << "dependent 1"
                                   << "Tom Smith is a dependent of Ann Smith." << QStringList{};
    QTest::newRow("company search never finds dependents") << "Acme" << 2 << "person 2"
                                                           << "" << QStringList{};
    // "zqzq" begins the first name of dependent 3, so the row shows that a company search doesn't
    // look at dependents' names at all.
    QTest::newRow("company search for a dependent's name") << "zqzq" << 2 << "none"
                                                           << "" << QStringList{};
    QTest::newRow("nothing") << "Xavier" << 0 << "none"
                             << "" << QStringList{};
    QTest::newRow("double quote") << "O\"" << 1 << "person 4"
                                  << "" << QStringList{};
    QTest::newRow("lone single quote") << "D'" << 1 << "person 5"
                                       << "" << QStringList{};
    // In a plain SQL LIKE, a percent sign would match all first names and give a list. Here it
    // must match only person 6, "%Off". The underscore and backslash rows below check the same for
    // persons 7 and 8.
    QTest::newRow("percent is itself") << "%" << 0 << "person 6"
                                       << "" << QStringList{};
    QTest::newRow("underscore is itself") << "_" << 0 << "person 7"
                                          << "" << QStringList{};
    QTest::newRow("backslash is itself") << "\\" << 0 << "person 8"
                                         << "" << QStringList{};
    QTest::newRow("accented capital, exact case") << "\u00C9mi" << 0 << "person 9"
                                                  << "" << QStringList{};
    QTest::newRow("umlaut, exact case") << "\u00D6zt\u00FCrk" << 1 << "person 9"
                                        << "" << QStringList{};
    QTest::newRow("sharp s") << "Stra\u00DF" << 1 << "person 10"
                             << "" << QStringList{};
    // SQLite's built-in LIKE ignores case for ASCII letters only, so this row and the next three
    // need case folding that covers other letters too.
    QTest::newRow("lower case finds an accented capital") << "\u00E9mi" << 0 << "person 9"
                                                          << "" << QStringList{};
    QTest::newRow("capitals find accented lower case") << "\u00D6ZT\u00DCRK" << 1 << "person 9"
                                                       << "" << QStringList{};
    // The sharp s folds to two letters, so "strasse" has to match a stored name that is one
    // character shorter.
    QTest::newRow("ss finds the sharp s") << "strasse" << 1 << "person 10"
                                          << "" << QStringList{};
    // Person 13's name starts with the single character U+FB01, which folds to "fi". "FIO" folds
    // to "fio" and so matches the start of "fiona". A shortcut that compared the first characters
    // without folding would miss this name.
    QTest::newRow("a first character outside ASCII that folds to ASCII")
        << "FIO" << 0 << "person 13"
        << "" << QStringList{};
    // Each question mark stands for one character and not one byte: the accented letters take two
    // bytes each in UTF-8, yet "?zt?rk" has to match.
    QTest::newRow("? is one accented character") << "?zt?rk" << 1 << "person 9"
                                                 << "" << QStringList{};
    // The number in the outcome is the person's ID, not the dependent's: dependent 5 belongs to
    // person 2, so the main form shows Bob Smythe.
    QTest::newRow("lower case finds an accented dependent")
        << "\u00E5g" << 1 << "dependent 2"
        << "\u00D8yvind \u00C5gren is a dependent of Bob Smythe." << QStringList{};
    QTest::newRow("newline") << "Line\nT" << 0 << "person 11"
                             << "" << QStringList{};
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('b')) << 0 << "person 12"
                                       << "" << QStringList{};
    // One letter more than person 12's name holds, so nothing matches. With the row above it, this
    // shows that a long text is compared at full length and not cut short.
    QTest::newRow("10,001 characters") << QString(10001, QLatin1Char('b')) << 0 << "none"
                                       << "" << QStringList{};
}

void tst_Search::personSearch() {
    QFETCH(QString, text);
    QFETCH(int, option);
    QFETCH(QString, outcome);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    Start();
    form->cmdNavigation[3]->click(); // away from person 1, so showing it is a change
    // Remembered so that the "none" and "list" outcomes can show that the main form still has the
    // record it had before the search.
    const QString shownBefore = form->txtID->text();
    frmPersonSearch& search = PersonSearch();
    search.show();
    search.txtPSearch->setText(text);
    search.optPSearch[size_t(option)]->setChecked(true);
    search.cmdSearch->click();

    const QList<PromptCall> boxes = book->prompter.Boxes();
    // The list is not opened here, because that belongs to the Search command. The screen just
    // records that one is wanted, and the test reads the flag.
    QCOMPARE(search.ListRequested(), outcome == QLatin1String("list"));
    QCOMPARE(search.PersonLookup().SearchField, frmPersonSearch::SearchFieldOf(option));
    // With no hit the screen stays open with the focus back in the text box, ready for another
    // try.
    if (outcome == QLatin1String("none")) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("No matching record was found."));
        QCOMPARE(boxes[0].title, QStringLiteral("Search Results"));
        QCOMPARE(boxes[0].buttons, Buttons::Ok);
        QCOMPARE(boxes[0].icon, Icon::Exclamation);
        QVERIFY(search.isVisible());
        QCOMPARE(search.focusWidget(), search.txtPSearch);
        QCOMPARE(form->txtID->text(), shownBefore);
    } else if (outcome == QLatin1String("list")) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(!search.isVisible());
        // Ordering by rowid gives the rows as the fill wrote them, before the list sorts anything.
        // The sorted order is checked in personListRowsAndColumns.
        QCOMPARE(Query(QStringLiteral("SELECT ID, FirstName, LastName, Company, City FROM "
                                      "TempDayPlannerPerson ORDER BY rowid")),
                 rows);
        QCOMPARE(form->txtID->text(), shownBefore);
    } else {
        // Takes the part after the space, so "person 4" gives "4" and "dependent 2" gives "2".
        // Both kinds end with that person on the main form.
        const QString id = outcome.section(QLatin1Char(' '), 1);
        QVERIFY(!search.isVisible());
        QCOMPARE(form->txtID->text(), id);
        // The ID shown and PersonIndex have to name the same record, or a later step through the
        // records would start from the wrong place. RetrieveRecord must be back to false once the
        // record is shown.
        QCOMPARE(form->PersonIndex, app->IndexOfId(QStringLiteral("Person"), id.toInt()));
        QVERIFY(!form->RetrieveRecord);
        if (message.isEmpty()) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].text, message);
            QCOMPARE(boxes[0].title, DependentTitle);
            QCOMPARE(boxes[0].icon, Icon::Information);
        }
    }
    // When a list was asked for, the cursor is left unchecked, since the list hasn't been shown
    // yet. The list tests check it after showing one.
    if (!search.ListRequested()) {
        QVERIFY(!QGuiApplication::overrideCursor());
    }
}

void tst_Search::hostileTextChangesNothing_data() {
    QTest::addColumn<QString>("text");
    // These texts hold quotes of both kinds, semicolons, comment marks and the pattern characters
    // of SQL and of the search itself. Some find nothing and some find a record or a list; the
    // test accepts any of these.
    QTest::newRow("statement") << "\"; DROP TABLE Person; --";
    QTest::newRow("quoted statement") << "'; DELETE FROM Dependent; --";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("lone quote") << "'";
    QTest::newRow("star alone") << "*";
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('%'));
}

void tst_Search::hostileTextChangesNothing() {
    QFETCH(QString, text);
    Start();
    const QStringList before = Permanent();
    // Runs each text through the three options on both screens. The helpers return the same two
    // screens on each pass, so later passes also cover a search made after another one.
    for (int option = 0; option < 3; ++option) {
        frmPersonSearch& search = PersonSearch();
        search.txtPSearch->setText(text);
        search.optPSearch[size_t(option)]->setChecked(true);
        search.cmdSearch->click();
        frmBusinessSearch& business = BusinessSearch();
        business.txtBSearch->setText(text);
        business.optBSearch[size_t(option)]->setChecked(true);
        business.cmdSearch->click();
        // A business list runs its own query when it is shown, so it has to be shown for the text
        // to reach that query. It is hidden again so that the next pass can show it anew.
        if (business.ListRequested()) {
            business.BusinessLookup().show();
            business.BusinessLookup().hide();
        }
    }
    // "ZUK" is the title of the error box. The "no matching record" box has another title and is
    // allowed here, but a query that failed on the text would show up as an error.
    for (const PromptCall& box : book->prompter.Boxes()) {
        QVERIFY2(box.title != QLatin1String("ZUK"), qPrintable(box.text));
    }
    QCOMPARE(Permanent(), before);
}

void tst_Search::orphanDependentNamesNoOtherPerson() {
    // A dependent whose person is gone: the error box, and no message naming the person shown.
    Start();
    // The option is left at first name, the default, and "Orphan" is the first name of the
    // dependent whose PersonID is 99. The main form has to stay on Ann, and the box has to give
    // the ID that was not found.
    frmPersonSearch& search = PersonSearch();
    search.txtPSearch->setText(QStringLiteral("Orphan"));
    search.cmdSearch->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("ZUK"));
    QVERIFY(boxes[0].text.contains(QLatin1String("99")));
    QCOMPARE(form->txtID->text(), QStringLiteral("1"));
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Ann"));
    // The same from the list: the orphan's row retrieves nothing and names nobody.
    book->prompter.Reset();
    // "*an" finds Ann, Dan and Orphan among the first names, and the list sorts by that field, so
    // the last row is the orphan's. The prompter was reset above, so the count starts from zero
    // again.
    frmPersonLookup& list = PersonList(QStringLiteral("*an"), 0);
    list.datPerson->cmdLast->click();
    list.cmdRetrieve->click();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].title, QStringLiteral("ZUK"));
    QCOMPARE(form->txtID->text(), QStringLiteral("1"));
}

void tst_Search::failedFillKeepsThePreviousList() {
    Start();
    // Leaves three rows in the work table, Ann, Bob and Tom, as the fill that must survive.
    PersonList(QStringLiteral("Sm"), 1).cmdCancel->click();
    const QStringList before = Query(QStringLiteral("SELECT * FROM TempDayPlannerPerson"));
    QCOMPARE(before.size(), 3);
    // The work table refuses a dependent's row half-way through the next fill.
    zuk::Error error;
    QVERIFY(app->Db.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON "
                                           "TempDayPlannerPerson WHEN NEW.Company = '(Dependent)' "
                                           "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"),
                            &error));
    // This is the screen that PersonList used, with the last-name option still checked. "Jones"
    // finds Carl and Sue, and as persons are written first, Carl's row is accepted before Sue's is
    // refused.
    frmPersonSearch& search = PersonSearch();
    search.show();
    search.txtPSearch->setText(QStringLiteral("Jones"));
    search.cmdSearch->click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("ZUK"));
    QVERIFY(boxes[0].text.contains(QLatin1String("disk is full")));
    // No list of wrong hits: the screen stays, and the table holds the previous fill whole.
    QVERIFY(!search.ListRequested());
    QVERIFY(search.isVisible());
    // In SQLite, RAISE(ABORT) undoes just the statement that met it and leaves an open transaction
    // open. Getting the three old rows back with no transaction left open shows that the whole
    // fill was rolled back.
    QCOMPARE(Query(QStringLiteral("SELECT * FROM TempDayPlannerPerson")), before);
    QVERIFY(!app->Db.InTransaction());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The options are 0 for the business name, 1 for the contact and 2 for the account number. The
// rows are in the order of the list on screen, so the field searched decides their order.
void tst_Search::businessSearch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("outcome"); // "none", "business N" or "list"
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("one by name") << "acme h" << 0 << "business 1" << QStringList{};
    QTest::newRow("two by name") << "Acme" << 0 << "list"
                                 << QStringList{"1|Acme Hardware|Pat Lind|AC-1|Salem",
                                                "2|Acme Tools|Lee Wong|AC_2|Akron"};
    // Sorting by contact puts Pat Birch, business 3, before Pat Lind, business 1. An order by ID
    // would fail this row.
    QTest::newRow("two by contact") << "pat" << 1 << "list"
                                    << QStringList{"3|Birch Books|Pat Birch|50%off|Boise",
                                                   "1|Acme Hardware|Pat Lind|AC-1|Salem"};
    // The underscore has to match itself, so "AC_2" is found and "AC-1" is not. As a LIKE wildcard
    // it would find both and ask for a list.
    QTest::newRow("underscore in an account number") << "AC_" << 2 << "business 2" << QStringList{};
    QTest::newRow("percent in an account number") << "50%" << 2 << "business 3" << QStringList{};
    QTest::newRow("star in front") << "*books" << 0 << "business 3" << QStringList{};
    QTest::newRow("accent, exact case") << "Caf\u00E9 \u00DC" << 0 << "business 4" << QStringList{};
    QTest::newRow("accented capital in lower case")
        << "caf\u00E9 \u00FC" << 0 << "business 4" << QStringList{};
    QTest::newRow("nothing") << "Zed" << 0 << "none" << QStringList{};
}

void tst_Search::businessSearch() {
    QFETCH(QString, text);
    QFETCH(int, option);
    QFETCH(QString, outcome);
    QFETCH(QStringList, rows);
    Start(true);
    form->cmdNavigation[3]->click();
    const QString shownBefore = form->txtBusinessID->text();
    frmBusinessSearch& search = BusinessSearch();
    search.show();
    search.txtBSearch->setText(text);
    search.optBSearch[size_t(option)]->setChecked(true);
    search.cmdSearch->click();

    const QList<PromptCall> boxes = book->prompter.Boxes();
    // The lookup is filled in for each outcome, not just for a list. The pattern is the text with
    // a star added, so "acme h" becomes "acme h*".
    frmBusinessLookup& lookup = search.BusinessLookup();
    QCOMPARE(lookup.SearchField, frmBusinessSearch::SearchFieldOf(option));
    QCOMPARE(lookup.SearchPattern, text + QLatin1Char('*'));
    QCOMPARE(search.ListRequested(), outcome == QLatin1String("list"));
    if (outcome == QLatin1String("none")) {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("No matching record was found."));
        QCOMPARE(boxes[0].title, QStringLiteral("Search Results"));
        QCOMPARE(boxes[0].icon, Icon::Exclamation);
        QVERIFY(search.isVisible());
        QCOMPARE(search.focusWidget(), search.txtBSearch);
        QCOMPARE(form->txtBusinessID->text(), shownBefore);
    } else if (outcome == QLatin1String("list")) {
        QVERIFY(boxes.isEmpty());
        QVERIFY(!search.isVisible());
        // Showing the list runs its query and sorts the result, so the rows can't be read before
        // this. Listing hits must not move the main form.
        lookup.show();
        QCOMPARE(GridRows(lookup), rows); // sorted by the field searched
        QCOMPARE(form->txtBusinessID->text(), shownBefore);
    } else {
        QVERIFY(boxes.isEmpty());
        QVERIFY(!search.isVisible());
        QCOMPARE(form->txtBusinessID->text(), outcome.section(QLatin1Char(' '), 1));
        // A name beside the ID shows that the whole record was loaded and not only its number.
        QCOMPARE(form->txtBusinessName->text().isEmpty(), false);
    }
}

void tst_Search::emptyTextAsks_data() {
    QTest::addColumn<bool>("business");
    QTest::newRow("person") << false;
    QTest::newRow("business") << true;
}

void tst_Search::emptyTextAsks() {
    QFETCH(bool, business);
    Start(business);
    const QString workBefore =
        Query(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")).join(QString());
    // The common base class lets one set of steps serve both screens. Both casts are needed
    // because the two branches of the conditional must have the same type.
    zuk::SearchScreen& search = business ? static_cast<zuk::SearchScreen&>(BusinessSearch())
                                         : static_cast<zuk::SearchScreen&>(PersonSearch());
    QLineEdit* text = business ? BusinessSearch().txtBSearch : PersonSearch().txtPSearch;
    search.show();
    // The focus starts on Close, so finding it in the text box afterwards shows that the screen
    // moved it there.
    search.findChild<QPushButton*>(QStringLiteral("cmdClose"))->setFocus();
    search.cmdSearch_Click();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Please enter a value to search on."));
    QCOMPARE(boxes[0].title, QStringLiteral("No value was specified"));
    QCOMPARE(boxes[0].buttons, Buttons::Ok);
    QCOMPARE(boxes[0].icon, Icon::Exclamation);
    QVERIFY(search.isVisible());
    QVERIFY(!search.ListRequested());
    QCOMPARE(search.focusWidget(), text);
    QVERIFY(!QGuiApplication::overrideCursor());
    // An empty text has to stop before the work table is touched, or the rows of the previous
    // search would be lost.
    QCOMPARE(Query(QStringLiteral("SELECT count(*) FROM TempDayPlannerPerson")).join(QString()),
             workBefore);
}

void tst_Search::screensLayout() {
    Start();
    frmPersonSearch& person = PersonSearch();
    QCOMPARE(person.windowTitle(), QStringLiteral("Person Search Screen"));
    QCOMPARE(person.lblPSearch->text(), QStringLiteral("Search &Text:"));
    QCOMPARE(person.fraPSearch->title(), QStringLiteral("Search Options"));
    QStringList captions;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(person.optPSearch[size_t(i)]->objectName(),
                 QStringLiteral("optPSearch_%1").arg(i));
        captions << person.optPSearch[size_t(i)]->text();
    }
    // The underlined letters on this screen are T, F, L, O, S, H and C, each used once. Company
    // takes the "o" because Close already has the "C"; a shared letter would only move the focus
    // between the two instead of choosing one.
    QCOMPARE(captions, (QStringList{"&First Name", "&Last Name", "C&ompany Name"}));
    QVERIFY(person.optPSearch[0]->isChecked());
    QVERIFY(person.cmdSearch->isDefault());
    QCOMPARE(person.cmdSearch->text(), QStringLiteral("&Search"));
    QCOMPARE(person.cmdPSearchHelp->text(), QStringLiteral("&Help"));
    QCOMPARE(person.cmdClose->text(), QStringLiteral("&Close"));
    // The window has no close, minimize or maximize button, so the mouse leaves the screen through
    // Close.
    QVERIFY(!(person.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(person.windowFlags() & Qt::WindowMinMaxButtonsHint));

    frmBusinessSearch& business = BusinessSearch();
    QCOMPARE(business.windowTitle(), QStringLiteral("Business Search Screen"));
    QCOMPARE(business.lblBSearch->text(), QStringLiteral("Search &Text"));
    captions.clear();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(business.optBSearch[size_t(i)]->objectName(),
                 QStringLiteral("optBSearch_%1").arg(i));
        captions << business.optBSearch[size_t(i)]->text();
    }
    QCOMPARE(captions, (QStringList{"&Business Name", "Contact &Person", "&Account Number"}));
    QVERIFY(business.optBSearch[0]->isChecked());
    QCOMPARE(business.cmdBSearchHelp->objectName(), QStringLiteral("cmdBSearchHelp"));

    frmPersonLookup& list = person.PersonLookup();
    QCOMPARE(list.windowTitle(), QStringLiteral("Personal Search Results"));
    QCOMPARE(list.cmdRetrieve->text(), QStringLiteral("&Retrieve"));
    QVERIFY(list.cmdRetrieve->isDefault());
    QCOMPARE(list.cmdPLookupHelp->text(), QStringLiteral("&Help"));
    QCOMPARE(list.cmdCancel->text(), QStringLiteral("Cancel"));
    QCOMPARE(list.datPerson->lblCaption->text(), QStringLiteral("Data1"));
    QCOMPARE(business.BusinessLookup().windowTitle(), QStringLiteral("Business Search Results"));
    QCOMPARE(business.BusinessLookup().cmdBLookupHelp->objectName(),
             QStringLiteral("cmdBLookupHelp"));
    // The layout gives the widgets their final positions when the window is shown, so the x and y
    // comparisons below have to come after this.
    list.show();
    // Buttons left to right, then the data control.
    QVERIFY(list.cmdRetrieve->x() < list.cmdPLookupHelp->x());
    QVERIFY(list.cmdPLookupHelp->x() < list.cmdCancel->x());
    QVERIFY(list.cmdCancel->x() < list.datPerson->x());
    QVERIFY(list.grdPerson->y() < list.cmdRetrieve->y());
}

void tst_Search::helpButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("context");
    // Both search screens open the same help topic, and both lists share another one.
    QTest::newRow("person search") << "cmdPSearchHelp" << 4;
    QTest::newRow("business search") << "cmdBSearchHelp" << 4;
    QTest::newRow("person list") << "cmdPLookupHelp" << 5;
    QTest::newRow("business list") << "cmdBLookupHelp" << 5;
}

void tst_Search::helpButtons() {
    QFETCH(QString, button);
    QFETCH(int, context);
    Start();
    // These calls are made for their effect: they create the four screens under the form, and
    // without them findChild would have no button to find.
    PersonSearch().PersonLookup();
    BusinessSearch().BusinessLookup();
    auto* help = form->findChild<QPushButton*>(button);
    QVERIFY(help);
    help->click();
    QCOMPARE(book->help.Contexts(), QList<int>{context});
    QVERIFY(book->prompter.Boxes().isEmpty());
    // A help that cannot be opened says so in the error box.
    book->help.Result = false;
    help->click();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].title, QStringLiteral("ZUK"));
}

void tst_Search::personListRowsAndColumns() {
    Start();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    // Sorted by last name, equal names in the order they were written.
    QCOMPARE(GridRows(list),
             (QStringList{"1|Ann|Smith|Smith & Co|Springfield",
                          "1|Tom|Smith|(Dependent)|Springfield", "2|Bob|Smythe|Acme|Portland"}));
    const auto* model = list.grdPerson->model();
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c) {
        captions << model->headerData(c, Qt::Horizontal).toString();
    }
    QCOMPARE(captions, (QStringList{"ID", "First Name", "Last Name", "Company", "City", "Region",
                                    "Postal Code"}));
    // The widths are in twips, 1440 to the inch. At 96 dots per inch a column of 1300 must be at
    // least qRound(1300 * 96 / 1440) = 87 pixels wide. It may be wider, since columns grow to fit
    // their IDs and captions.
    const QList<int> twips{400, 1300, 1300, 1500, 1400, 650, 950};
    for (int c = 0; c < 7; ++c) {
        QVERIFY(list.grdPerson->horizontalHeader()->sectionSize(c) >=
                qRound(twips[c] * list.logicalDpiX() / 1440.0));
    }
    QVERIFY(list.grdPerson->verticalHeader()->isVisible());
    QCOMPARE(list.grdPerson->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // CurrentOrder stays empty until a header is clicked. SortAscendingNext tells which way the
    // next click on each column sorts. The list is already ascending by last name, so that column,
    // index 2, holds "No" and its first click sorts descending.
    QCOMPARE(list.CurrentOrder, QString());
    QCOMPARE(list.SortAscendingNext,
             (std::array<QString, 7>{"Yes", "Yes", "No", "Yes", "Yes", "Yes", "Yes"}));
    QCOMPARE(list.grdPerson->currentIndex().row(), 0);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Search::businessListRunsItsOwnQuery() {
    Start(true);
    frmBusinessSearch& search = BusinessSearch();
    // Option 2 searches account numbers, and "A" finds AC-1 and AC_2 but not 50%off or X1.
    search.txtBSearch->setText(QStringLiteral("A"));
    search.optBSearch[2]->setChecked(true);
    search.cmdSearch->click();
    QVERIFY(search.ListRequested());
    frmBusinessLookup& list = search.BusinessLookup();
    list.show();
    QCOMPARE(GridRows(list), (QStringList{"1|Acme Hardware|Pat Lind|AC-1|Salem",
                                          "2|Acme Tools|Lee Wong|AC_2|Akron"}));
    // The searched field is the account number, column 3, so the "No" stands at index 3 here
    // instead of 2.
    QCOMPARE(list.SortAscendingNext,
             (std::array<QString, 7>{"Yes", "Yes", "Yes", "No", "Yes", "Yes", "Yes"}));
    const QList<int> twips{400, 1850, 1300, 1350, 1000, 650, 950};
    for (int c = 0; c < 7; ++c) {
        QVERIFY(list.grdBusiness->horizontalHeader()->sectionSize(c) >=
                qRound(twips[c] * list.logicalDpiX() / 1440.0));
    }
    QCOMPARE(list.grdBusiness->model()->headerData(3, Qt::Horizontal).toString(),
             QStringLiteral("Account Number"));
}

void tst_Search::headerClicksAlternate() {
    Start();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    const QString ann = QStringLiteral("1|Ann|Smith|Smith & Co|Springfield");
    const QString tom = QStringLiteral("1|Tom|Smith|(Dependent)|Springfield");
    const QString bob = QStringLiteral("2|Bob|Smythe|Acme|Portland");
    // The searched column first sorts descending, then ascending.
    ClickHeader(list.grdPerson, 2);
    QCOMPARE(list.CurrentOrder, QStringLiteral("LastName DESC"));
    QCOMPARE(GridRows(list), (QStringList{bob, ann, tom}));
    ClickHeader(list.grdPerson, 2);
    QCOMPARE(list.CurrentOrder, QStringLiteral("LastName ASC"));
    QCOMPARE(GridRows(list), (QStringList{ann, tom, bob}));
    // Any other column first sorts ascending; the other flags stay.
    ClickHeader(list.grdPerson, 1);
    QCOMPARE(list.CurrentOrder, QStringLiteral("FirstName ASC"));
    QCOMPARE(GridRows(list), (QStringList{ann, bob, tom}));
    ClickHeader(list.grdPerson, 1);
    QCOMPARE(list.CurrentOrder, QStringLiteral("FirstName DESC"));
    QCOMPARE(GridRows(list), (QStringList{tom, bob, ann}));
    // Each clicked column is back where it began after two clicks: last name went from "No" to
    // "Yes" and back, and first name from "Yes" to "No" and back.
    QCOMPARE(list.SortAscendingNext,
             (std::array<QString, 7>{"Yes", "Yes", "No", "Yes", "Yes", "Yes", "Yes"}));
    ClickHeader(list.grdPerson, 6);
    QCOMPARE(list.CurrentOrder, QStringLiteral("ZipCode ASC"));
    // An index outside the columns changes nothing and applies the order again.
    list.HeadClick(9);
    QCOMPARE(list.CurrentOrder, QStringLiteral("ZipCode ASC"));
    QCOMPARE(list.SortAscendingNext[6], QStringLiteral("No"));
    QCOMPARE(list.grdPerson->currentIndex().row(), 0);
    QCOMPARE(list.focusWidget(), list.grdPerson);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The list sorts its names in the order of names, accented capitals among their letters.
void tst_Search::listSortsNamesFromEverywhere() {
    Start();
    // A lone star matches each name, so the list has 18 rows: 13 persons and 5 dependents.
    frmPersonLookup& list = PersonList(QStringLiteral("*"), 1);
    QStringList lastNames;
    for (const QString& row : GridRows(list)) {
        lastNames << row.section(QLatin1Char('|'), 2, 2);
    }
    const QStringList expected{
        "\u00C5gren", "Back",  "Break",  "D'Arcy",  "Jones",  "Jones",
        "Ligature",   "Long",  "Nobody", "O\"Neil", "Other",  "\u00D6zt\u00FCrk",
        "Percent",    "Score", "Smith",  "Smith",   "Smythe", "Stra\u00DFe"};
    QCOMPARE(lastNames, expected);
}

void tst_Search::laterSearchResortsAndKeepsFlags() {
    Start();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    ClickHeader(list.grdPerson, 1); // FirstName ASC; its flag becomes "No"
    list.cmdCancel->click();
    QVERIFY(!list.isVisible());
    // A second search by first name: the new hits, sorted by first name.
    frmPersonLookup& again = PersonList(QStringLiteral("*an"), 0);
    // Both searches return the same list object, which is why its sort order and flags can carry
    // over.
    QCOMPARE(&again, &list);
    QCOMPARE(GridRows(list), (QStringList{"1|Ann|Smith|Smith & Co|Springfield",
                                          "4|Dan|O\"Neil||Cork", "99|Orphan|Nobody|(Dependent)|"}));
    // A list that was not clicked has an empty order, so this value is the one left by the click
    // on the first list. The orphan's row above has ID 99 and no city, as there is no person to
    // take one from.
    QCOMPARE(list.CurrentOrder, QStringLiteral("FirstName ASC"));
    // The first list's clicked column keeps its direction: its next click sorts descending.
    ClickHeader(list.grdPerson, 1);
    QCOMPARE(list.CurrentOrder, QStringLiteral("FirstName DESC"));
    QCOMPARE(GridRows(list).first(), QStringLiteral("99|Orphan|Nobody|(Dependent)|"));
}

void tst_Search::retrieve_data() {
    QTest::addColumn<QString>("how"); // "untouched", "button", "enter", "double-click"
    QTest::addColumn<int>("row");     // the row picked, in the list sorted by last name
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    // Sorted by last name, "Sm" lists Ann in row 0, Tom in row 1 and Bob in row 2. Tom's row has
    // to show person 1, with a message that names him as her dependent.
    QTest::newRow("untouched takes the first row") << "untouched" << 0 << "1"
                                                   << "";
    QTest::newRow("button on a person") << "button" << 2 << "2"
                                        << "";
    QTest::newRow("enter on a dependent") << "enter" << 1 << "1"
                                          << "Tom Smith is a dependent of Ann Smith.";
    QTest::newRow("double-click on a person") << "double-click" << 2 << "2"
                                              << "";
}

void tst_Search::retrieve() {
    QFETCH(QString, how);
    QFETCH(int, row);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    Start();
    // Moves the main form away from person 1, so that the rows expecting "1" can't pass without a
    // retrieve.
    form->cmdNavigation[3]->click();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    QTableView* grid = list.grdPerson;
    if (how == QLatin1String("button")) {
        grid->setCurrentIndex(grid->model()->index(row, 1));
        list.cmdRetrieve->click();
    } else if (how == QLatin1String("enter")) {
        // The click makes the row current and gives the grid the focus, as a user would do before
        // pressing Enter.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
        QTest::keyClick(grid, Qt::Key_Return);
    } else if (how == QLatin1String("double-click")) {
        const QPoint at = grid->visualRect(grid->model()->index(row, 2)).center();
        // A user's double-click begins with an ordinary click, which makes the row current. The
        // double-click then retrieves that row.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    } else {
        // Nothing was picked, so Retrieve takes the row that was current when the list came up,
        // which is the first.
        list.cmdRetrieve->click();
    }
    QVERIFY(!list.isVisible());
    QCOMPARE(form->txtID->text(), shown);
    QCOMPARE(form->PersonIndex, app->IndexOfId(QStringLiteral("Person"), shown.toInt()));
    QVERIFY(!form->RetrieveRecord);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    if (message.isEmpty()) {
        QVERIFY(boxes.isEmpty());
    } else {
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].title, DependentTitle);
        QCOMPARE(boxes[0].icon, Icon::Information);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Search::columnsShowIdsAndHeadersWhole_data() {
    QTest::addColumn<bool>("business");
    QTest::newRow("persons") << false;
    QTest::newRow("businesses") << true;
}

void tst_Search::columnsShowIdsAndHeadersWhole() {
    QFETCH(bool, business);
    // Seeds its own records instead of calling Start, because the check needs a one-digit and a
    // five-digit ID in the same column. The longer one decides how wide the column must be.
    Seed(*book, {Persons({5, 32767}),
                 QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (5, "
                                "'Whole A'), (32767, 'Whole B')")});
    app = book->MakeFrame();
    form = std::make_unique<frmMain>(*app);
    QVERIFY(form->Load());
    QTableView* grid = nullptr;
    QPushButton* retrieve = nullptr;
    QDialog* list = nullptr;
    if (business) {
        form->KelvoTab->setCurrentIndex(1);
        frmBusinessSearch& search = BusinessSearch();
        search.txtBSearch->setText(QStringLiteral("Whole"));
        search.optBSearch[0]->setChecked(true);
        search.cmdSearch->click();
        QVERIFY(search.ListRequested());
        frmBusinessLookup& lookup = search.BusinessLookup();
        grid = lookup.grdBusiness;
        retrieve = lookup.cmdRetrieve;
        list = &lookup;
    } else {
        frmPersonLookup& lookup = PersonList(QStringLiteral("Last"), 1);
        grid = lookup.grdPerson;
        retrieve = lookup.cmdRetrieve;
        list = &lookup;
    }
    list->show();
    // Sizes are final only when the window is really on screen, and the measurements and mouse
    // clicks below depend on them.
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QCOMPARE(grid->model()->rowCount(), 2);
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid);
    QHeaderView* header = grid->horizontalHeader();
    for (int r = 0; r < 2; ++r) {
        const QModelIndex id = grid->model()->index(r, 0);
        // Qt's item views leave the focus-frame margin plus one pixel on each side of a cell's
        // text. With a margin of 2 and a text 40 pixels wide, the cell needs 40 + 2 * 3 = 46
        // pixels, or the ID would be cut off.
        const int needed =
            grid->fontMetrics().horizontalAdvance(id.data().toString()) + 2 * (margin + 1);
        QVERIFY2(needed <= grid->visualRect(id).width(), qPrintable(id.data().toString()));
    }
    for (int c = 0; c < header->count(); ++c) {
        // The size hint is the width the header wants for its whole caption, so a narrower section
        // would cut the caption off.
        QVERIFY2(header->sectionSizeHint(c) <= header->sectionSize(c),
                 qPrintable(grid->model()->headerData(c, Qt::Horizontal).toString()));
    }
    // The widened columns still fit the window, beside the record selectors.
    QVERIFY(grid->verticalHeader()->width() + header->length() <=
            grid->viewport()->width() + grid->verticalHeader()->width());

    // A click on the row of 32767 and one on Retrieve bring that record onto the main screen.
    const int row = grid->model()->index(0, 0).data().toInt() == 32767 ? 0 : 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 1)).center());
    QCOMPARE(grid->currentIndex().row(), row);
    // selectedRows gives the index in column 0 of each fully selected row, so this shows that a
    // click in column 1 selects that one row as a whole.
    QCOMPARE(grid->selectionModel()->selectedRows(), QModelIndexList{grid->model()->index(row, 0)});
    QTest::mouseClick(retrieve, Qt::LeftButton);
    QVERIFY(!list->isVisible());
    QCOMPARE((business ? form->txtBusinessID : form->txtID)->text(), QStringLiteral("32767"));
}

void tst_Search::dataArrowsMoveTheCurrentRow() {
    Start();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    zuk::DataControl* data = list.datPerson;
    auto row = [&] { return list.grdPerson->currentIndex().row(); };
    // "Sm" gives rows 0 to 2. The arrows stop at both ends: Next on row 2 stays there, and so does
    // Previous on row 0.
    data->cmdLast->click();
    QCOMPARE(row(), 2);
    data->cmdNext->click();
    QCOMPARE(row(), 2);
    data->cmdPrevious->click();
    QCOMPARE(row(), 1);
    data->cmdFirst->click();
    QCOMPARE(row(), 0);
    data->cmdPrevious->click();
    QCOMPARE(row(), 0);
    data->cmdNext->click();
    // The record selector marks the current row with a small triangle and leaves the others empty,
    // so the mark has to move along with the arrows.
    QCOMPARE(list.grdPerson->model()->headerData(1, Qt::Vertical).toString(),
             QStringLiteral("\u25B8"));
    QCOMPARE(list.grdPerson->model()->headerData(0, Qt::Vertical).toString(), QString());
    list.cmdRetrieve->click();
    QCOMPARE(book->prompter.Boxes().size(), 1); // Tom is the dependent of the person shown
}

void tst_Search::listIsReadOnly() {
    Start();
    const QStringList before = Permanent();
    frmPersonLookup& list = PersonList(QStringLiteral("Sm"), 1);
    const QStringList work = Query(QStringLiteral("SELECT * FROM TempDayPlannerPerson"));
    QTableView* grid = list.grdPerson;
    QAbstractItemModel* model = grid->model();
    const QModelIndex cell = model->index(0, 1);
    QVERIFY(!(model->flags(cell) & Qt::ItemIsEditable));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The model itself refuses changes. This matters apart from the grid's edit triggers, which
    // only stop edits that begin in the view.
    QVERIFY(!model->setData(cell, QStringLiteral("Zed")));
    QVERIFY(!model->insertRows(0, 1));
    QVERIFY(!model->removeRows(0, 1));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    list.show(); // the double-click retrieved; back to the list for typing
    grid->setCurrentIndex(cell);
    // Tries the usual ways to start an edit: F2, plain typing and Delete. An open editor would
    // appear as a QLineEdit inside the grid, so its absence is checked as well as the cell's text.
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, QStringLiteral("Zed"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(model->data(model->index(0, 1)).toString(), QStringLiteral("Ann"));
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(!grid->findChild<QLineEdit*>());
    QCOMPARE(Permanent(), before);
    QCOMPARE(Query(QStringLiteral("SELECT * FROM TempDayPlannerPerson")), work);
}

void tst_Search::modelPassesTheTester() {
    Start();
    frmPersonSearch& search = PersonSearch();
    frmPersonLookup& list = search.PersonLookup();
    // Attached before the first fill, so it follows the model from empty through each refill and
    // sort. In this mode a broken model rule fails the running test, which is why the steps below
    // have no checks of their own.
    QAbstractItemModelTester tester(list.grdPerson->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    PersonList(QStringLiteral("Sm"), 1);
    // Clicking column 3 twice covers a sort in each direction on the same column.
    for (int column : {2, 0, 3, 3}) {
        ClickHeader(list.grdPerson, column);
    }
    list.datPerson->cmdLast->click();
    list.cmdCancel->click();
    PersonList(QStringLiteral("Jones"), 1);
    list.cmdRetrieve->click();
}

void tst_Search::onlyFixedFieldsAndOrdersReachSql() {
    Start(true);
    const QStringList before = Permanent();
    frmBusinessLookup& list = BusinessSearch().BusinessLookup();
    QVERIFY(!list.IsOrderClause(QStringLiteral("BusinessID; DROP TABLE Business")));
    QVERIFY(!list.IsOrderClause(QStringLiteral("City ASC, (SELECT 1)")));
    QVERIFY(!list.IsOrderClause(QStringLiteral("City")));
    // A clause with a direction is accepted for a listed column. A bare name is accepted for
    // ContactPerson, which is one of the searchable fields, but refused for City, which is not.
    QVERIFY(list.IsOrderClause(QStringLiteral("City DESC")));
    QVERIFY(list.IsOrderClause(QStringLiteral("ContactPerson")));
    // A search field that is not one of the three reaches no query.
    list.SearchField = QStringLiteral("BusinessName like '%' or 1=1 --");
    list.SearchPattern = QStringLiteral("*");
    // Showing the list is what runs the query. With an unknown field it has to stay empty and
    // bring one error box.
    list.show();
    QCOMPARE(list.grdBusiness->model()->rowCount(), 0);
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].title, QStringLiteral("ZUK"));
    // Retrieve with nothing listed says so and writes no ID.
    const QString shown = form->txtBusinessID->text();
    list.cmdRetrieve->click();
    QCOMPARE(book->prompter.Boxes().size(), 2);
    QCOMPARE(form->txtBusinessID->text(), shown);
    QVERIFY(list.isVisible());
    // An order outside the fixed clauses is refused, and the list keeps no stale rows.
    list.SearchField = QStringLiteral("BusinessName");
    // The list has to be hidden first, because showing a window that is already visible would not
    // run the query again. With a valid field, "*" then lists all four businesses.
    list.hide();
    list.show();
    QCOMPARE(list.grdBusiness->model()->rowCount(), 4);
    list.SetResultSource(QStringLiteral("1; DROP TABLE Business"));
    // The four rows just listed must go when the order is refused; left in place, they could be
    // taken for the result of the new order.
    QCOMPARE(list.grdBusiness->model()->rowCount(), 0);
    QCOMPARE(book->prompter.Boxes().size(), 3);
    QCOMPARE(Permanent(), before);
}

void tst_Search::searchCommandAsksToSaveFirst() {
    Start();
    // Changing a field makes the record unsaved, which is what causes the question before the
    // search opens.
    form->txtMiddleName->setText(QStringLiteral("Q"));
    // Cancel: no search screen is made.
    book->prompter.QueueAnswer(Answer::Cancel);
    form->FindButton->trigger();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QVERIFY(!form->findChild<frmPersonSearch*>());
    // Yes: saved, then the screen opens.
    book->prompter.QueueAnswer(Answer::Yes);
    bool opened = false;
    // The handler is set up before the trigger, because the trigger runs the screen's modal loop
    // and doesn't return until the screen closes. Without a handler to click Close, the test would
    // hang there.
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        opened = true;
        search->cmdClose->click();
    });
    form->mnuFind->trigger();
    QVERIFY(opened);
    // The new middle name is read from the table and not from the form, which shows that Yes
    // really saved it.
    QCOMPARE(Query(QStringLiteral("SELECT MiddleName FROM Person WHERE ID = 1")), QStringList{"Q"});
}

void tst_Search::searchScreenIsHiddenAndKeepsItsState() {
    Start();
    frmPersonSearch* first = nullptr;
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        first = search;
        // QIcon has no equality operator; equal cache keys show that both hold the same icon.
        QCOMPARE(search->windowIcon().cacheKey(), app->MainIcon.cacheKey());
        QCOMPARE(search->focusWidget(), search->txtPSearch);
        search->txtPSearch->setText(QStringLiteral("Xavier"));
        search->optPSearch[1]->setChecked(true);
        search->cmdSearch->click(); // nothing found: the screen stays
        QVERIFY(search->isVisible());
        search->move(40, 50);
        search->cmdClose->click();
    });
    form->FindButton->trigger();
    QVERIFY(first);
    bool again = false;
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        again = true;
        // The same object comes back, so text, option and position are kept by hiding the screen
        // and not by storing them elsewhere. The old text comes back selected, so typing replaces
        // it.
        QCOMPARE(search, first);
        QCOMPARE(search->txtPSearch->text(), QStringLiteral("Xavier"));
        QCOMPARE(search->txtPSearch->selectedText(), QStringLiteral("Xavier"));
        QCOMPARE(search->focusWidget(), search->txtPSearch);
        QVERIFY(search->optPSearch[1]->isChecked());
        QCOMPARE(search->pos(), QPoint(40, 50));
        search->cmdClose->click();
    });
    form->FindButton->trigger();
    QVERIFY(again);
    // Opening the screen twice must not leave a second one under the form.
    QCOMPARE(form->findChildren<frmPersonSearch*>().size(), 1);

    // The business kind opens its own screen.
    form->KelvoTab->setCurrentIndex(1);
    bool business = false;
    WhenModal<frmBusinessSearch>(this, [&](frmBusinessSearch* search) {
        business = true;
        search->cmdClose->click();
    });
    form->FindButton->trigger();
    QVERIFY(business);
}

void tst_Search::cancelShowsTheSearchAgain() {
    Start();
    QStringList seen;
    // search "Sm" -> list -> Cancel -> search again -> "Jones" -> list -> Retrieve Sue
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        seen << QStringLiteral("search");
        WhenModal<frmPersonLookup>(this, [&](frmPersonLookup* list) {
            seen << QStringLiteral("list %1").arg(list->grdPerson->model()->rowCount());
            WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* again) {
                seen << QStringLiteral("search again ") + again->txtPSearch->selectedText();
                WhenModal<frmPersonLookup>(this, [&](frmPersonLookup* second) {
                    // Adds both rows of the second list. The last-name option is still checked
                    // from the first search, so Carl comes first and Sue, the dependent, is the
                    // last row.
                    seen << GridRows(*second);
                    second->datPerson->cmdLast->click();
                    second->cmdRetrieve->click();
                });
                again->txtPSearch->setText(QStringLiteral("Jones"));
                again->cmdSearch->click();
            });
            list->cmdCancel->click();
        });
        search->txtPSearch->setText(QStringLiteral("Sm"));
        search->optPSearch[1]->setChecked(true);
        QTest::keyClick(search->txtPSearch, Qt::Key_Return); // Enter presses Search
    });
    form->FindButton->trigger();
    QCOMPARE(seen,
             (QStringList{"search", "list 3", "search again Sm",
                          "3|Carl|Jones|Blacksmith Ltd|Dover", "3|Sue|Jones|(Dependent)|Dover"}));
    // Sue's row carries the ID of her person, so the form shows Carl, person 3, and the one box
    // names both of them.
    QCOMPARE(form->txtID->text(), QStringLiteral("3"));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Sue Jones is a dependent of Carl Jones."));
    // When the trigger returns, no screen of the chain may still be modal and no wait cursor may
    // remain.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Search::closeAndEscapeHide() {
    Start();
    bool escaped = false;
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        escaped = true;
        QTest::keyClick(search, Qt::Key_Escape);
    });
    form->FindButton->trigger();
    QVERIFY(escaped);
    // The screen is still found under the form, which shows that Escape hides it and doesn't
    // delete it.
    QVERIFY(!form->findChild<frmPersonSearch*>()->isVisible());
    // Escape in the list is its Cancel: the search screen shows again.
    QStringList seen;
    WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* search) {
        seen << QStringLiteral("search");
        WhenModal<frmPersonLookup>(this, [&](frmPersonLookup* list) {
            seen << QStringLiteral("list");
            WhenModal<frmPersonSearch>(this, [&](frmPersonSearch* again) {
                seen << QStringLiteral("search");
                again->cmdClose->click();
            });
            // Escape must lead back to the search screen as Cancel does, so the third handler runs
            // and closes it. The three entries in seen prove that path.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        search->txtPSearch->setText(QStringLiteral("Sm"));
        search->optPSearch[1]->setChecked(true);
        search->cmdSearch->click();
    });
    form->FindButton->trigger();
    QCOMPARE(seen, (QStringList{"search", "list", "search"}));
    QVERIFY(book->prompter.Boxes().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Supplies main with the application object the widgets need, and runs the slots of tst_Search.
// The moc include below is needed because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_Search)
#include "tst_search.moc"

// The report work tables: the shared compositions, and the address, birthday and
// miscellaneous-information fills on a real book.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "print/frmPrint.h"
#include "reports/Compositions.h"
#include "reports/WorkTables.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <sqlite3.h>

namespace {

// Stands for a database NULL in compared rows. It differs from the empty text on purpose, because
// the tests must tell an unwritten field from one written as ''.
const QString Null = QStringLiteral("<null>");

// A null variant and an empty string would both turn into "" through toString(), so the null check
// has to come first.
QString Shown(const QVariant& v) {
    return v.isNull() ? Null : v.toString();
}

// The texts are passed to the fills as the group argument and expected back unchanged in LLetters
// or RLetters. Together they cover the alphabet from A to Z without overlap, which lets a loop
// over the list stand for a complete set of address pages.
const QStringList LetterGroups = {"A/B", "C/D",   "E/F", "G/H", "I/J", "K/L",
                                  "M/N", "O/P/Q", "R/S", "T/U", "V/W", "X/Y/Z"};

// Persons for the letter groups: ID, first name, last name, AddressList.
const QStringList GroupPersons = {
    QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES "
                   "(1, 'Amy', 'Baker', 1), (2, 'Zed', 'Baker', 1), (3, 'Abe', 'abbot', 1), "
                   "(4, 'Bea', 'Bzzzz', 1), (5, 'Cal', 'Bzzzzz', 1), (6, 'Ola', 'Ode', 1), "
                   "(7, 'Quy', 'Quinn', 1), (8, 'Xia', 'Xu', 1), (9, 'Zoe', 'Zzzzz', 1), "
                   "(10, 'Zak', 'Zzzzzz', 1), (11, 'Dan', '1st', 1), (12, 'Eve', '''Tis', 1), "
                   "(13, 'Ann', 'Acorn', 0), (14, 'Art', 'Adams', NULL), (15, 'Ada', 'Abel', 2), "
                   "(16, 'Cat', 'carter', 1), (17, 'Ian', 'Irwin', 0)")};

} // namespace

// Drives the fills against a real SQLite book and compares what lands in the three work tables. A
// test that needs data calls OpenBook with INSERT statements, runs a fill on the opened frame and
// reads the result back through Rows; the composition tests call the text functions directly and
// need no frame. A scripted prompter stands in for message boxes, so both a silent success and a
// reported failure can be checked.
class tst_Reports : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds tests by the private slots section: init and cleanup run around each data row,
    // and a slot ending in _data supplies the rows of the slot with the same name. A helper must
    // therefore stay out of this section, or it would be run as a test.
    void init();
    void cleanup();

    // Compositions
    void cityLine_data();
    void cityLine();
    void phoneTypeTag_data();
    void phoneTypeTag();
    void householdAndAddressNames_data();
    void householdAndAddressNames();
    void simpleAndSortedNames_data();
    void simpleAndSortedNames();
    void spouseLookupKeepsTheFirstRow();

    // Address pages
    void letterGroupMembers_data();
    void letterGroupMembers();
    void businessGroupMembers();
    void everyRecordInExactlyOneGroup_data();
    void everyRecordInExactlyOneGroup();
    void lettersOnlyRowOfAnEmptyGroup_data();
    void lettersOnlyRowOfAnEmptyGroup();
    void personAddressRow();
    void personNameFields_data();
    void personNameFields();
    void spouseMatchesAFindOverTheSpouseRows();
    void businessAddressRow();
    void unknownRecordKindWritesNothing();
    void addAddressPageRow_data();
    void addAddressPageRow();

    // Birthday pages
    void birthdayRows();
    void monthWithoutBirthdays();

    // Miscellaneous information
    void memoRows();
    void memoRowsInTheOrderOfNames();
    void noMemoAnywhere();
    void copiedTextIsWrittenAsItReads();

    // Writing as one unit
    void fillIsCommittedAndReplacesOldRows();
    void failedFillLeavesTablesAsTheyWere_data();
    void failedFillLeavesTablesAsTheyWere();
    void failedFillInsideACallersTransaction();

    // The printing options screen's choices
    void screenChoicesReachTheFills();

private:
    QVariant CacheSize() {
        return app->Db.Scalar(QStringLiteral("PRAGMA cache_size"), {}, nullptr);
    }
    // Rows are seeded before the frame opens the database, so a fill meets them as the existing
    // contents of a book. Seeds may also put stale rows into the work tables, which shows whether
    // a fill clears them.
    void OpenBook(const QStringList& seed) {
        Seed(*book, seed);
        app = book->MakeFrame();
        app->AppName = QStringLiteral("Report Book");
        QVERIFY(app->OpenAppDatabase());
    }
    // Every row of a table in the order written, fields joined by "|", Null as <null>.
    QStringList Rows(const QString& table, const QString& fields = QStringLiteral("*")) {
        zuk::Error error;
        // Table and field list are pasted into the statement because SQL cannot bind them as
        // parameters. That also lets a caller ask for expressions, such as hex(Memo) or
        // coalesce(...), in place of plain columns.
        sqlite3_stmt* stmt = app->Db.Prepare(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fields, table), {}, &error);
        if (!stmt) {
            // The SQL error is returned as if it were a row, so a misspelt column makes the
            // comparison in the test fail with the reason in its output, where an empty list could
            // pass for an empty table.
            return {QStringLiteral("error: ") + error.Description};
        }
        QStringList rows;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                values << Shown(zuk::Database::ColumnValue(stmt, c));
            }
            // An empty text leaves nothing between two bars, while NULL shows as the marker:
            // "Sue|Stone|" ends in an empty field, "Sue|Stone|<null>" in an unwritten one.
            rows << values.join(QLatin1Char('|'));
        }
        // Prepare hands out a raw statement, so it must be released here; an unfinalized one would
        // keep the connection from closing.
        sqlite3_finalize(stmt);
        return rows;
    }
    // Takes one snapshot of the three work tables for before-and-after comparison. The table names
    // are put between the rows so that a row moved from one table to another would also change the
    // list.
    QStringList WorkTableRows() {
        QStringList all;
        for (const QString& table :
             {QStringLiteral("TempDayPlannerPerson"), QStringLiteral("TempDayPlannerBusiness"),
              QStringLiteral("TempDayPlannerNotes")}) {
            all << table << Rows(table);
        }
        return all;
    }
    // Makes a later fill fail partway. The trigger compares the rows in the table at that moment
    // with afterRows: starting from an emptied table and afterRows 1, the first insert sees 0 and
    // passes, the second sees 1 and is aborted. With 0 the first insert already fails.
    void FailInsertsInto(const QString& table, int afterRows) {
        zuk::Error error;
        // A TEMP trigger lives in this connection and leaves the book's own schema alone.
        // RAISE(ABORT) undoes the current statement but keeps the transaction open, so rows
        // written earlier disappear only if the fill itself rolls them back. The first arg()
        // replaces every %1, the second fills in %2.
        QVERIFY2(app->Db.Execute(QStringLiteral("CREATE TEMP TRIGGER failWrite BEFORE INSERT ON "
                                                "main.%1 WHEN (SELECT count(*) FROM main.%1) >= "
                                                "%2 BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")
                                     .arg(table)
                                     .arg(afterRows),
                                 &error),
                 qPrintable(error.Description));
        book->prompter.QueueAnswer(zuk::Answer::Ok); // the error box it leads to
    }
    // Checks that a failure was reported once, as a critical box, and that the answer queued by
    // FailInsertsInto was used. The text is matched by its beginning and by the given part, so the
    // wording between them may vary.
    void VerifyOneErrorBox(const QString& part) {
        const QList<PromptCall> boxes = book->prompter.Boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0).title, QStringLiteral("ZUK"));
        QCOMPARE(boxes.at(0).icon, zuk::Icon::Critical);
        QVERIFY2(boxes.at(0).text.startsWith(QStringLiteral("Error ")) &&
                     boxes.at(0).text.contains(part),
                 qPrintable(boxes.at(0).text));
        QVERIFY(book->prompter.AllAnswersUsed());
    }

    // Declared ahead of the frame because members are destroyed in reverse order: the frame, which
    // was made by the book and works on its database, goes first here just as in cleanup.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
};

// Gives each data row a fresh book, so rows left by one cannot reach the next. The frame stays
// empty until OpenBook creates it.
void tst_Reports::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->prompter.StrictOk = true; // every error box must be expected
}

// The frame is released before the fixture that made it, so its connection is gone when the book
// is torn down. This also runs after a failed test or one that never opened a book; resetting an
// empty pointer does nothing.
void tst_Reports::cleanup() {
    app.reset();
    book.reset();
}

// The expected lines follow one rule: the city comes first, then ", " with the state, two blanks
// with the zip and two blanks with the country, where a null or empty part is dropped together
// with its separator.
void tst_Reports::cityLine_data() {
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("line");
    QTest::newRow("full") << "Springfield"
                          << "IL"
                          << "62701"
                          << "USA"
                          << "Springfield, IL  62701  USA";
    // The comma belongs to the state and not to the city, so it stays in front even when there is
    // no city to separate.
    QTest::newRow("empty city with state and zip") << ""
                                                   << "IL"
                                                   << "62701" << QString() << ", IL  62701";
    QTest::newRow("all null") << QString() << QString() << QString() << QString() << "";
    QTest::newRow("city only") << "Paris" << QString() << ""
                               << ""
                               << "Paris";
    QTest::newRow("zip without state") << "Bonn"
                                       << ""
                                       << "53111"
                                       << "Germany"
                                       << "Bonn  53111  Germany";
    // The two blanks belong to the country, so they remain at the start of the line when it stands
    // alone.
    QTest::newRow("country alone") << QString() << QString() << QString() << "Canada"
                                   << "  Canada";
    // A single blank is not empty and counts as a part. City " " plus ", " plus state " " gives "
    // ,  ", with two blanks after the comma; a version that trimmed its input would give an empty
    // line.
    QTest::newRow("blank parts are kept") << " "
                                          << " "
                                          << "" << QString() << " ,  ";
}

void tst_Reports::cityLine() {
    QFETCH(QString, city);
    QFETCH(QString, state);
    QFETCH(QString, zip);
    QFETCH(QString, country);
    QFETCH(QString, line);
    const QString composed = zuk::CityStateZipCountry(city, state, zip, country);
    QCOMPARE(composed, line);
    // QCOMPARE treats a null and an empty QString as equal, so the comparison above would let a
    // null through in the "all null" row. This separate check is what catches it.
    QVERIFY(!composed.isNull()); // written as an empty text, never as Null
}

// The tag is the first character of the type in round brackets, in the case it was typed. A null
// or empty type gives an empty tag without brackets.
void tst_Reports::phoneTypeTag_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("tag");
    QTest::newRow("Home") << "Home"
                          << "(H)";
    QTest::newRow("Work") << "Work"
                          << "(W)";
    QTest::newRow("Fax") << "Fax"
                         << "(F)";
    QTest::newRow("Pager") << "Pager"
                           << "(P)";
    QTest::newRow("Modem") << "Modem"
                           << "(M)";
    QTest::newRow("Cellular") << "Cellular"
                              << "(C)";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("null") << QString() << "";
    QTest::newRow("typed in lower case") << "mobile"
                                         << "(m)";
    QTest::newRow("one character") << "X"
                                   << "(X)";
    // This character takes two UTF-16 units in a QString. Cutting off one unit would leave half a
    // surrogate pair between the brackets, so the first character has to be taken whole.
    QTest::newRow("outside the basic plane")
        << QStringLiteral("\U0001F4F1 phone") << QStringLiteral("(\U0001F4F1)");
}

void tst_Reports::phoneTypeTag() {
    QFETCH(QString, type);
    QFETCH(QString, tag);
    QCOMPARE(zuk::PhoneTypeTag(type), tag);
}

// Two compositions share these rows. The household name reads "first & spouse last". The address
// names spread over three fields: with a spouse they are "first &", spouse, last; without one the
// last name moves up into the spouse field and the last field is empty, so no gap is left between
// the names.
void tst_Reports::householdAndAddressNames_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("hasSpouse");
    QTest::addColumn<QString>("spouseFirst");
    QTest::addColumn<QString>("household");
    QTest::addColumn<QString>("addressFirst");
    QTest::addColumn<QString>("addressSpouse");
    QTest::addColumn<QString>("addressLast");
    QTest::newRow("couple") << "John"
                            << "Smith" << true << "Jane"
                            << "John & Jane Smith"
                            << "John &"
                            << "Jane"
                            << "Smith";
    QTest::newRow("single") << "John"
                            << "Smith" << false << QString() << "John Smith"
                            << "John"
                            << "Smith"
                            << "";
    // Here the two compositions part ways. The household name leaves out the "&" when the spouse's
    // name is empty, but the address fields go by whether a spouse exists at all, so "John &" is
    // kept next to an empty spouse field.
    QTest::newRow("spouse with an empty first name") << "John"
                                                     << "Smith" << true << ""
                                                     << "John Smith"
                                                     << "John &"
                                                     << ""
                                                     << "Smith";
    QTest::newRow("spouse with a null first name") << "John"
                                                   << "Smith" << true << QString() << "John Smith"
                                                   << "John &"
                                                   << ""
                                                   << "Smith";
    // The household name is a single blank: the separator between first and last name is written
    // even when both are null.
    QTest::newRow("null names, no spouse") << QString() << QString() << false << QString() << " "
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("null names, spouse") << QString() << QString() << true << "Jane"
                                        << " & Jane "
                                        << " &"
                                        << "Jane"
                                        << "";
}

void tst_Reports::householdAndAddressNames() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, hasSpouse);
    QFETCH(QString, spouseFirst);
    // The optional separates "no spouse" from "a spouse whose first name is null". A plain QString
    // could not carry that difference, on which the address fields depend.
    const std::optional<QString> spouse =
        hasSpouse ? std::optional<QString>(spouseFirst) : std::nullopt;
    // QTEST compares with the named column of the current data row, so the expected values need no
    // QFETCH of their own.
    QTEST(zuk::HouseholdName(first, last, spouse), "household");
    const zuk::AddressNames names = zuk::AddressRowNames(first, last, spouse);
    QTEST(names.FirstName, "addressFirst");
    QTEST(names.SpouseName, "addressSpouse");
    QTEST(names.LastName, "addressLast");
    // The three fields are written as texts, never as Null.
    QVERIFY(!names.FirstName.isNull() && !names.SpouseName.isNull() && !names.LastName.isNull());
}

// The simple name joins both parts with a blank in every case, which leaves a trailing or leading
// blank when one is missing. The sorted name is "last, first", but falls back to the first name
// alone when the last is null or empty. A missing first name still keeps the comma, as in "Smith,
// ".
void tst_Reports::simpleAndSortedNames_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("simple");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("both") << "John"
                          << "Smith"
                          << "John Smith"
                          << "Smith, John";
    QTest::newRow("no last name") << "Cher" << QString() << "Cher "
                                  << "Cher";
    QTest::newRow("empty last name") << "Cher"
                                     << ""
                                     << "Cher "
                                     << "Cher";
    QTest::newRow("no first name") << QString() << "Smith"
                                   << " Smith"
                                   << "Smith, ";
    QTest::newRow("neither") << QString() << QString() << " "
                             << "";
}

void tst_Reports::simpleAndSortedNames() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QTEST(zuk::SimpleName(first, last), "simple");
    QTEST(zuk::SortedName(first, last), "sorted");
}

// The lookup is keyed by person ID and the first name added for an ID wins, so the order of Add
// calls matters. A null name still counts as a spouse: Find(7) returns an optional with an empty
// text, unlike Find(5), which returns nothing. The count is 2 after three calls because it counts
// persons.
void tst_Reports::spouseLookupKeepsTheFirstRow() {
    zuk::SpouseLookup spouses;
    spouses.Add(4, QStringLiteral("First"));
    spouses.Add(7, QString());
    spouses.Add(4, QStringLiteral("Second"));
    QCOMPARE(spouses.Find(4), std::optional<QString>(QStringLiteral("First")));
    QCOMPARE(spouses.Find(7), std::optional<QString>(QStringLiteral("")));
    QCOMPARE(spouses.Find(5), std::nullopt);
    QCOMPARE(spouses.Count(), 2);
}

// Expected members are given by first name, which is unique in GroupPersons. In A/B the last names
// run 'Tis, 1st, abbot, Baker, Baker, Bzzzz, Bzzzzz; the two Bakers are ordered by first name, Amy
// before Zed. The very long B and Z names check that the upper end of a group is not cut off too
// early.
void tst_Reports::letterGroupMembers_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("firstNames"); // <null> for the letters-only row
    const QStringList none{Null};
    const QHash<QString, QStringList> members{
        // any case; a name that begins with a mark or a digit comes first, ahead of A
        {"A/B", {"Eve", "Dan", "Abe", "Amy", "Zed", "Bea", "Cal"}},
        {"C/D", {"Cat"}},
        {"I/J", none}, // only a person left out of the address pages
        {"O/P/Q", {"Ola", "Quy"}},
        {"X/Y/Z", {"Xia", "Zoe", "Zak"}},
    };
    // AddressList other than 1 is in no group.
    for (const QString& group : LetterGroups) {
        // A group without an entry in the hash falls back to the single <null>, because a group
        // with no persons still yields one row whose first name is unwritten.
        QTest::newRow(qPrintable(group)) << group << members.value(group, none);
    }
}

void tst_Reports::letterGroupMembers() {
    QFETCH(QString, group);
    QFETCH(QStringList, firstNames);
    OpenBook(GroupPersons);
    // An empty group is a success as well: the fill returns true for every data row here, and no
    // box is shown.
    QVERIFY(zuk::FillAddressData(*app, group, QStringLiteral("Person"), true));
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"), QStringLiteral("FirstName")), firstNames);
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Business names sort without regard to case, so 'ACME' and 'Acme' tie and the contact person
// decides: Al before Zoe, although Zoe's record has the lower ID. 'Able' is left out by its
// AddressList of 0 and 'Cobalt' falls into the next group. With leftSide false the letters go to
// LLetters and RLetters is written as an empty text.
void tst_Reports::businessGroupMembers() {
    OpenBook({QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, ContactPerson, "
                             "AddressList) VALUES (1, 'Acme', 'Zoe', 1), (2, 'beta co', NULL, 1), "
                             "(3, 'Cobalt', 'Al', 1), (4, 'Able', 'Al', 0), (5, 'ACME', 'Al', 1), "
                             "(6, '3M', 'Al', 1), (7, 'Bzzzzz', 'Al', 1)")});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("A/B"), QStringLiteral("Business"), false));
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness"),
                  QStringLiteral("BusinessName, ContactPerson, LLetters, RLetters")),
             QStringList({"3M|Al|A/B|", "ACME|Al|A/B|", "Acme|Zoe|A/B|", "beta co|<null>|A/B|",
                          "Bzzzzz|Al|A/B|"}));
}

void tst_Reports::everyRecordInExactlyOneGroup_data() {
    QTest::addColumn<QString>("printTable");
    QTest::addColumn<QString>("nameField");
    // group: its names, in the order of the page
    QTest::addColumn<QStringList>("filed");
    // a person's last name is in SpouseName when there is no spouse; Cher has only a first name
    QTest::newRow("persons") << "Person"
                             << "coalesce(nullif(SpouseName, ''), FirstName)"
                             << QStringList{"A/B: 4Seasons \u03A9mega \u00C5ngstr\u00F6m",
                                            "C/D: Cher", "K/L: \u0141ukasz", "O/P/Q: \u00D6stlund",
                                            "R/S: Stra\u00DFe"};
    QTest::newRow("businesses")
        << "Business"
        << "BusinessName"
        << QStringList{"A/B: 4Seasons",
                       "O/P/Q: Oak Tree,\u00D6kologische G\u00E4rtnerei M\u00FCller"};
}

// A single report of each group: every record in the address list lands in exactly one.
void tst_Reports::everyRecordInExactlyOneGroup() {
    QFETCH(QString, printTable);
    QFETCH(QString, nameField);
    QFETCH(QStringList, filed);
    // Both tables are seeded for either data row; printTable decides which of them is read and
    // which work table is filled.
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES "
                             "(1, '\u00C5sa', '\u00C5ngstr\u00F6m', 1), (2, 'Olle', "
                             "'\u00D6stlund', 1), (3, 'Jan', '\u0141ukasz', 1), (4, 'Cher', "
                             "NULL, 1), (5, 'Band', '4Seasons', 1), (6, 'Al', '\u03A9mega', 1), "
                             "(7, 'Uli', 'Stra\u00DFe', 1)"),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList) "
                             "VALUES (1, '\u00D6kologische G\u00E4rtnerei M\u00FCller', 1), "
                             "(2, '4Seasons', 1), (3, 'Oak Tree', 1)")});
    // One entry is collected per group that has records. A record filed twice would appear in two
    // entries and a lost one in none, so a single comparison after the loop covers both errors.
    QStringList found;
    for (const QString& group : LetterGroups) {
        QVERIFY(zuk::FillAddressData(*app, group, printTable, true));
        // The work table's name is the fixed prefix plus the source table's name. Each fill
        // replaces the rows of the one before, so these names belong to the current group alone.
        QStringList names = Rows(QStringLiteral("TempDayPlanner") + printTable, nameField);
        // In an empty group the name expression finds only unwritten fields and yields one <null>;
        // such groups are skipped so that the expected list can name just the groups with records.
        if (names != QStringList{Null}) {
            found << group + QStringLiteral(": ") + names.join(QLatin1Char(' '));
        }
    }
    // Names within a group are joined with a blank, so the comma that parts the two businesses in
    // the expected row is turned into a blank as well before comparing.
    QCOMPARE(found, QStringList(filed).replaceInStrings(QStringLiteral(","), QStringLiteral(" ")));
}

// The letters go into the field opposite to the page side: a left page fills RLetters, a right
// page LLetters. The other field holds an empty text and not NULL.
void tst_Reports::lettersOnlyRowOfAnEmptyGroup_data() {
    QTest::addColumn<QString>("printTable");
    QTest::addColumn<bool>("leftSide");
    QTest::addColumn<QString>("letters"); // LLetters|RLetters
    QTest::newRow("persons, left") << "Person" << true << "|E/F";
    QTest::newRow("persons, right") << "Person" << false << "E/F|";
    QTest::newRow("businesses, left") << "Business" << true << "|E/F";
    QTest::newRow("businesses, right") << "Business" << false << "E/F|";
}

void tst_Reports::lettersOnlyRowOfAnEmptyGroup() {
    QFETCH(QString, printTable);
    QFETCH(bool, leftSide);
    QFETCH(QString, letters);
    const QString table = QStringLiteral("TempDayPlanner") + printTable;
    // No person seeded here has a last name in E or F, and 'Echo Ltd' is kept out by its
    // AddressList of 0, so the group is empty for both kinds. The stale row must vanish, since
    // exactly one row is expected afterwards.
    OpenBook({GroupPersons.first(),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList) VALUES "
                             "(1, 'Acme', 1), (2, 'Echo Ltd', 0)"),
              QStringLiteral("INSERT INTO %1 (AddressOne) VALUES ('old row')").arg(table)});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("E/F"), printTable, leftSide));
    QCOMPARE(Rows(table, QStringLiteral("LLetters, RLetters")), QStringList{letters});
    // Every other field of the row is unwritten.
    const QStringList row = Rows(table).first().split(QLatin1Char('|'));
    // The two letter fields are the ones written, one with the letters and one as an empty text;
    // the count of NULLs must therefore be the number of columns less two, whatever other columns
    // the table has.
    QCOMPARE(row.count(Null), row.size() - 2);
}

// One person has every source field set and the other has few, which shows both what is copied and
// what is held back. City, state and zip reach the row only inside CityStateZipCountry; the ID,
// the birthday fields and ConcatenatedName stay NULL although the person has an ID, a month and a
// day.
void tst_Reports::personAddressRow() {
    OpenBook({QStringLiteral(
                  "INSERT INTO Person (ID, FirstName, LastName, Company, SSN, Internet, Email, "
                  "AddressOne, AddressTwo, City, State, ZipCode, Country, PlannerNotes, "
                  "PhoneNumber1, PhoneNumber2, PhoneNumber3, PhoneNumber4, PhoneNumber5, "
                  "PhoneNumber6, PhoneType1, PhoneType2, PhoneType3, PhoneType4, PhoneType5, "
                  "PhoneType6, AddressList, BirthMonth, BirthDate, Memo) VALUES (1, 'John', "
                  "'Smith', 'Acme', '123456789', 'www.smith.example', 'john@smith.example', "
                  "'1 Main St', 'Apt 2', 'Springfield', 'IL', '62701', 'USA', 'call first', "
                  "'555-0001', '555-0002', '555-0003', '555-0004', '555-0005', '555-0006', "
                  "'Home', 'Work', 'Fax', 'Pager', 'Modem', 'Cellular', 1, 'May', 4, 'memo')"),
              QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, City, State, ZipCode, "
                             "PhoneNumber1, PhoneType1, PhoneNumber2, AddressList) VALUES (2, "
                             "'Sue', 'Stone', '', 'IL', '62701', '555-0100', '', NULL, 1)"),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, "
                             "Spouse) VALUES (1, 1, 'Jane', 'Smith', 1)")});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("R/S"), QStringLiteral("Person"), true));
    QCOMPARE(
        Rows(QStringLiteral("TempDayPlannerPerson"),
             QStringLiteral("ID, FirstName, SpouseName, LastName, ConcatenatedName, Company, SSN, "
                            "Internet, Email, AddressOne, AddressTwo, City, State, ZipCode, "
                            "CityStateZipCountry, PlannerNotes, LLetters, RLetters, BirthMonth, "
                            "BirthDate")),
        QStringList({"<null>|John &|Jane|Smith|<null>|Acme|123456789|www.smith.example|"
                     "john@smith.example|1 Main St|Apt 2|<null>|<null>|<null>|"
                     "Springfield, IL  62701  USA|call first||R/S|<null>|<null>",
                     "<null>|Sue|Stone||<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
                     "<null>|<null>|, IL  62701|<null>||R/S|<null>|<null>"}));
    // Numbers are copied as they are, so a missing one stays NULL, while the types pass through
    // the tag rule and come out as texts. The second person therefore ends in six empty tags, not
    // in six NULLs.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"),
                  QStringLiteral("PhoneNumber1, PhoneNumber2, PhoneNumber3, PhoneNumber4, "
                                 "PhoneNumber5, PhoneNumber6, PhoneType1, PhoneType2, PhoneType3, "
                                 "PhoneType4, PhoneType5, PhoneType6")),
             QStringList({"555-0001|555-0002|555-0003|555-0004|555-0005|555-0006|"
                          "(H)|(W)|(F)|(P)|(M)|(C)",
                          // a number without a type keeps an empty tag
                          "555-0100|<null>|<null>|<null>|<null>|<null>||||||"}));
}

// Without a spouse the last name stands in the middle field; with one it stands in the last field
// and the first name gets " &". The rows vary what the Dependent table holds for a person, to pin
// down what counts as a spouse.
void tst_Reports::personNameFields_data() {
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<QString>("names"); // FirstName|SpouseName|LastName
    QTest::newRow("no dependents") << "Moore"
                                   << "Mia|Moore|";
    QTest::newRow("spouse with an empty first name") << "Nash"
                                                     << "Ned &||Nash";
    QTest::newRow("spouse with a null first name") << "Miller"
                                                   << "Max &||Miller";
    QTest::newRow("a child is no spouse") << "Morgan"
                                          << "Mo|Morgan|";
    // Person 6 has spouse rows 9 and 7, inserted in that order. The lower DependentID wins, so
    // 'Earlier' is printed and 'Later' is ignored.
    QTest::newRow("first of two spouse rows") << "Noble"
                                              << "Nat &|Earlier|Noble";
    QTest::newRow("null first name") << "Nolan"
                                     << "|Nolan|";
    QTest::newRow("another person's spouse") << "Mann"
                                             << "Meg|Mann|";
}

void tst_Reports::personNameFields() {
    QFETCH(QString, lastName);
    QFETCH(QString, names);
    // Only a Spouse of 1 makes a dependent a spouse: 'Kid' has 0 and 'Child' has NULL. 'Ghost'
    // belongs to person 99, who is not in the Person table, and must not turn up beside anybody
    // else.
    OpenBook(
        {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES "
                        "(2, 'Mia', 'Moore', 1), (3, 'Ned', 'Nash', 1), (4, 'Max', 'Miller', 1), "
                        "(5, 'Mo', 'Morgan', 1), (6, 'Nat', 'Noble', 1), (7, NULL, 'Nolan', 1), "
                        "(8, 'Meg', 'Mann', 1)"),
         QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, Spouse) "
                        "VALUES (9, 6, 'Later', 1), (3, 3, '', 1), (4, 4, NULL, 1), "
                        "(5, 5, 'Kid', 0), (7, 6, 'Earlier', 1), (8, 99, 'Ghost', 1), "
                        "(10, 8, 'Child', NULL)")});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("M/N"), QStringLiteral("Person"), false));
    const QStringList rows = Rows(QStringLiteral("TempDayPlannerPerson"),
                                  QStringLiteral("FirstName, SpouseName, LastName"));
    QCOMPARE(rows.size(), 7);
    // The last name may be the final field, as in "Ned &||Nash", or the middle one before an empty
    // field, as in "Mia|Moore|". The pattern allows an optional bar at the end to find the row in
    // both layouts.
    const QStringList matching =
        rows.filter(QRegularExpression(QStringLiteral("\\|%1\\|?$").arg(lastName)));
    QCOMPARE(matching, QStringList{names});
}

// Checks the fill against a slower way to the same answer: a search from the start of the spouse
// rows for each person. Both have to agree on which of several spouse rows counts.
void tst_Reports::spouseMatchesAFindOverTheSpouseRows() {
    // Spouse rows in a scrambled order, several per person, some with no person.
    QStringList persons;
    QStringList dependents;
    // One last name for the whole set puts all thirty persons into the K/L group, and the number
    // in the first name identifies the person again in the result.
    for (int id = 1; id <= 30; ++id) {
        persons << QStringLiteral("(%1, 'F%1', 'Lee', 1)").arg(id);
    }
    int dependentId = 1;
    for (int round = 0; round < 3; ++round) {
        // The rounds step down from 40 by 1, by 2 and by 3, giving 40, 20 and 14 rows. So some
        // persons get up to three dependents, and persons 31 to 40 have dependents without
        // existing themselves.
        for (int person = 40; person >= 1; person -= 1 + round) {
            // Scatters the IDs while keeping them distinct: 211 is prime and there are fewer than
            // 211 rows, so no remainder repeats. The first rows get the IDs 38, 75 and 112.
            const int dep = (dependentId * 37) % 211 + 1;
            // Every fourth row is not a spouse. Person 29, for example, is reached just once, in
            // the twelfth row, and so ends up without a spouse.
            dependents << QStringLiteral("(%1, %2, 'S%1', %3)")
                              .arg(dep)
                              .arg(person)
                              .arg((dependentId % 4) ? 1 : 0);
            ++dependentId;
        }
    }
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList) VALUES ") +
                  persons.join(QStringLiteral(", ")),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, Spouse) "
                             "VALUES ") +
                  dependents.join(QStringLiteral(", "))});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("K/L"), QStringLiteral("Person"), true));

    zuk::Recordset spouses;
    QVERIFY(app->OpenRecordSet(spouses, QStringLiteral("Select * from Dependent where Spouse = 1"),
                               QStringLiteral("Snapshot"), QStringLiteral("DayPlanner")));
    QStringList expected;
    for (int id = 1; id <= 30; ++id) {
        // Each search begins again at the first record, so the match is the earliest spouse row in
        // the order of the record set. NoMatch must be asked before Text is read, because without
        // a match there is no name to take.
        spouses.FindFirst(QStringLiteral("PersonID"), id);
        expected << (spouses.NoMatch() ? QStringLiteral("F%1|Lee|").arg(id)
                                       : QStringLiteral("F%1 &|%2|Lee")
                                             .arg(id)
                                             .arg(spouses.Text(QStringLiteral("FirstName"))));
    }
    QStringList written = Rows(QStringLiteral("TempDayPlannerPerson"),
                               QStringLiteral("FirstName, SpouseName, LastName"));
    // The rows come in first-name order (F1, F10, F11, ...); compare person by person.
    auto byPerson = [](const QString& a, const QString& b) {
        // Takes the number out of the first field: "F10 &" loses the " &" and then its first
        // letter, leaving 10. Comparing the texts themselves would put F10 ahead of F2 and out of
        // step with the expected list.
        return a.section(QLatin1Char('|'), 0, 0).remove(QStringLiteral(" &")).mid(1).toInt() <
               b.section(QLatin1Char('|'), 0, 0).remove(QStringLiteral(" &")).mid(1).toInt();
    };
    std::sort(written.begin(), written.end(), byPerson);
    QCOMPARE(written, expected);
    // These two checks guard the test data: if nobody or everybody had a spouse, the comparison
    // above would exercise just one of the two layouts.
    QVERIFY(expected.filter(QStringLiteral(" &")).size() > 5);
    QVERIFY(expected.filter(QStringLiteral(" &")).size() < 30);
}

// The missing state drops out with its comma, giving "Hull  HU1  UK", and the missing second
// address line stays NULL. An absent phone type becomes an empty tag. The memo is not copied,
// although the work table has a field for it that the memo fill uses.
void tst_Reports::businessAddressRow() {
    OpenBook({QStringLiteral(
        "INSERT INTO Business (BusinessID, BusinessName, ContactPerson, AccountNumber, "
        "AddressOne, AddressTwo, City, State, ZipCode, Country, AddressList, PhoneNumber1, "
        "PhoneNumber6, PhoneType1, PhoneType6, Email, Internet, PlannerNotes, Memo) VALUES (1, "
        "'Tools Inc', 'Al', 'A-77', '9 Dock Rd', NULL, 'Hull', NULL, 'HU1', 'UK', 1, '555-1', "
        "'555-6', 'Fax', 'Cellular', 'sales@tools.example', 'www.tools.example', 'ask Al', "
        "'memo')")});
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("T/U"), QStringLiteral("Business"), false));
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness"),
                  QStringLiteral("BusinessName, AccountNumber, ContactPerson, Email, AddressOne, "
                                 "AddressTwo, CityStateZipCountry, PlannerNotes, PhoneNumber1, "
                                 "PhoneType1, PhoneNumber6, PhoneType6, PhoneType2, LLetters, "
                                 "RLetters, Memo")),
             QStringList{"Tools Inc|A-77|Al|sales@tools.example|9 Dock Rd|<null>|Hull  HU1  UK|"
                         "ask Al|555-1|(F)|555-6|(C)||T/U||<null>"});
}

// Dependent is a real table but not a kind of record the address pages know. The fill refuses it
// before touching anything: the old row survives, and the false result comes without an error box.
void tst_Reports::unknownRecordKindWritesNothing() {
    OpenBook({GroupPersons.first(),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (FirstName) VALUES ('old')")});
    const QStringList before = WorkTableRows();
    QVERIFY(!zuk::FillAddressData(*app, QStringLiteral("A/B"), QStringLiteral("Dependent"), true));
    QCOMPARE(WorkTableRows(), before);
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Covers the step that adds a single row. Unlike in the rows of a complete fill, the letter field
// that is not used stays NULL here. The kind "NoRecords" writes the letters alone, even though the
// source record set holds a person.
void tst_Reports::addAddressPageRow_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("giveSpouses");
    QTest::addColumn<QString>("row"); // FirstName|SpouseName|LastName|Company|LLetters|RLetters
    QTest::newRow("no records, left")
        << "NoRecords"
        << "Left" << false << "<null>|<null>|<null>|<null>|<null>|K/L";
    QTest::newRow("no records, right")
        << "NoRecords"
        << "Right" << false << "<null>|<null>|<null>|<null>|K/L|<null>";
    QTest::newRow("person, left") << "Person"
                                  << "Left" << false << "Kim &|Jo|Kent|Kent & Co|<null>|K/L";
    // The lookup names the spouse 'Given' while the Dependent table says 'Jo'. The expected row
    // shows that a lookup passed in takes precedence over the table.
    QTest::newRow("person, right, spouses given")
        << "Person"
        << "Right" << true << "Kim &|Given|Kent|Kent & Co|K/L|<null>";
}

void tst_Reports::addAddressPageRow() {
    QFETCH(QString, kind);
    QFETCH(QString, side);
    QFETCH(bool, giveSpouses);
    QFETCH(QString, row);
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, Company, City, "
                             "PhoneType1, AddressList) VALUES (3, 'Kim', 'Kent', 'Kent & Co', "
                             "'Kiel', 'Work', 1)"),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, Spouse) "
                             "VALUES (1, 3, 'Jo', 1)"),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (FirstName) VALUES ('kept')")});
    // The caller opens both record sets and passes them in. The page must be a Dynaset because
    // rows are added through it; the source is only read, so a Snapshot is enough.
    zuk::Recordset source;
    zuk::Recordset page;
    QVERIFY(app->OpenRecordSet(source, QStringLiteral("Select * from Person"),
                               QStringLiteral("Snapshot"), QStringLiteral("Print")));
    QVERIFY(app->OpenRecordSet(page, QStringLiteral("Select * from TempDayPlannerPerson"),
                               QStringLiteral("Dynaset"), QStringLiteral("Print")));
    zuk::SpouseLookup given;
    given.Add(3, QStringLiteral("Given"));
    // Without a lookup the function finds the spouse by itself, which is how 'Jo' gets into the
    // "person, left" row.
    QVERIFY(zuk::AddAddressPageRow(*app, source, page, kind, side, QStringLiteral("K/L"),
                                   giveSpouses ? &given : nullptr));
    const QString fields =
        QStringLiteral("FirstName, SpouseName, LastName, Company, LLetters, RLetters");
    // The row seeded beforehand is still first: this function appends and leaves the emptying of
    // the table to its caller.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"), fields),
             QStringList({"kept|<null>|<null>|<null>|<null>|<null>", row}));
    // The composed address line and the phone tag come from a person's data, so there is nothing
    // to check for a row that carries the letters alone.
    if (kind == QLatin1String("Person")) {
        QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"),
                      QStringLiteral("CityStateZipCountry, PhoneType1"))
                     .last(),
                 QStringLiteral("Kiel|(W)"));
    }
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Persons are written first and dependents after them. Bob's birthday is in April, but his child's
// is in March, so a dependent is included independently of the person. The month is matched in any
// case and copied as typed, giving "march". A missing month, whether '' or NULL, matches nothing.
void tst_Reports::birthdayRows() {
    OpenBook(
        {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, BirthMonth, BirthDate, "
                        "BirthYear) VALUES (1, 'Ann', 'Lee', 'March', 5, '1970'), "
                        "(2, NULL, 'Solo', 'March', NULL, '1980'), "
                        "(3, NULL, NULL, 'march', 3, ''), (4, 'Bob', 'Ray', 'April', 9, "
                        "'1960'), (5, 'Cy', 'Dee', '', 1, '1990'), (6, 'Di', 'Eck', NULL, "
                        "2, '1991')"),
         QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, "
                        "BirthMonth, BirthDate, BirthYear) VALUES (1, 4, 'Kid', 'Jones', "
                        "'March', 2, '2001'), (2, 1, 'Tom', 'Lee', NULL, 1, '2002'), "
                        "(3, 1, 'Sam', 'Lee', 'May', 1, '2003')"),
         QStringLiteral("INSERT INTO TempDayPlannerPerson (ConcatenatedName) VALUES ('old')")});
    QVERIFY(zuk::FillBirthdayData(*app, QStringLiteral("March")));
    // Names are the simple composition, so a missing first name leaves " Solo" and two missing
    // names leave one blank. Days 5, NULL and 3 show that the rows are not sorted by day. The
    // separate name fields and the ID stay unwritten.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"),
                  QStringLiteral("ConcatenatedName, BirthMonth, BirthDate, BirthYear, FirstName, "
                                 "LastName, ID")),
             QStringList({"Ann Lee|March|5|1970|<null>|<null>|<null>",
                          " Solo|March|<null>|1980|<null>|<null>|<null>",
                          " |march|3||<null>|<null>|<null>",
                          "Kid Jones|March|2|2001|<null>|<null>|<null>"}));
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// A month without birthdays still gives one row that carries its name, so the page has something
// to print it from.
void tst_Reports::monthWithoutBirthdays() {
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, BirthMonth) VALUES (1, 'Ann', "
                             "'March')"),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (ConcatenatedName, BirthMonth) "
                             "VALUES ('old', 'June')")});
    QVERIFY(zuk::FillBirthdayData(*app, QStringLiteral("June")));
    const QStringList rows = Rows(QStringLiteral("TempDayPlannerPerson"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"), QStringLiteral("BirthMonth")),
             QStringList{"June"});
    // The stale row also had 'June' as its month, so the month alone would not prove that it was
    // replaced. Requiring NULL in every other field does, since the old row had a name.
    QCOMPARE(rows.first().split(QLatin1Char('|')).count(Null),
             rows.first().split(QLatin1Char('|')).size() - 1);
}

// The fill works in two steps: it gathers the entries in TempDayPlannerBusiness and then copies
// them sorted into TempDayPlannerNotes. A NULL or empty memo is no entry, but a memo of one blank
// is. Stale rows in both tables must be gone.
void tst_Reports::memoRows() {
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, Memo) VALUES "
                             "(1, 'John', 'Smith', 'Likes tea'), (2, 'Cher', NULL, 'Singer'), "
                             "(3, 'Amy', 'Zed', ''), (4, 'Bo', 'Null', NULL), "
                             "(5, 'Sal', 'Space', ' '), (6, 'Lu', '', 'Empty last')"),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, Memo) VALUES "
                             "(1, 'Smithers Inc', 'Supplier'), (2, 'acme', 'Line one\nLine two'), "
                             "(3, 'Zeta', '')"),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, "
                             "Memo) VALUES (1, 1, 'Jane', 'Smith', 'Spouse memo'), "
                             "(2, 1, 'Kid', 'Smith', NULL)"),
              QStringLiteral("INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Old', 'old')"),
              QStringLiteral("INSERT INTO TempDayPlannerBusiness (BusinessName, AddressOne) "
                             "VALUES ('Old Co', 'old street')")});
    QVERIFY(zuk::FillMemoData(*app));
    // The order ignores case, so 'acme' comes first. "Smith, John" stands before "Smithers Inc"
    // because the comma sorts ahead of the letter e. The line break inside a memo is kept.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerNotes"), QStringLiteral("Name, Memo")),
             QStringList({"acme|Line one\nLine two", "Cher|Singer", "Lu|Empty last",
                          "Smith, Jane|Spouse memo", "Smith, John|Likes tea",
                          "Smithers Inc|Supplier", "Space, Sal| "}));
    // The scratch table keeps the entries as gathered: persons, businesses, dependents.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness"), QStringLiteral("BusinessName")),
             QStringList({"Smith, John", "Cher", "Space, Sal", "Lu", "Smithers Inc", "acme",
                          "Smith, Jane"}));
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Reports::memoRowsInTheOrderOfNames() {
    OpenBook(
        {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, Memo) VALUES "
                        "(1, '\u00C5sa', '\u00C5ngstr\u00F6m', 'm'), (2, 'Al', 'Adams', 'm')"),
         QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, Memo) VALUES "
                        "(1, 'Zebra', 'm'), (2, '\u00D6kologische G\u00E4rtnerei M\u00FCller', "
                        "'m'), (3, 'Oak Tree', 'm')")});
    QVERIFY(zuk::FillMemoData(*app));
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerNotes"), QStringLiteral("Name")),
             QStringList({"Adams, Al", "\u00C5ngstr\u00F6m, \u00C5sa", "Oak Tree",
                          "\u00D6kologische G\u00E4rtnerei M\u00FCller", "Zebra"}));
}

// With no memo at all both tables end up empty and the fill still succeeds. There is no
// placeholder row here, unlike on the address and birthday pages.
void tst_Reports::noMemoAnywhere() {
    OpenBook(
        {QStringLiteral("INSERT INTO Person (ID, FirstName, Memo) VALUES (1, 'Ann', '')"),
         QStringLiteral("INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Old', 'old')")});
    QVERIFY(zuk::FillMemoData(*app));
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerNotes")), QStringList());
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness")), QStringList());
}

void tst_Reports::copiedTextIsWrittenAsItReads() {
    // As a record set copies it: a leading byte-order mark is read away, bytes that are not
    // UTF-8 read as U+FFFD. A memo that reads as empty is no entry.
    OpenBook({QStringLiteral(
        "INSERT INTO Person (ID, FirstName, LastName, AddressList, Company, SSN, Internet, Email, "
        "Memo) VALUES (1, 'Ann', 'Roe', 1, CAST(X'EFBBBF41' AS TEXT), CAST(X'FF31' AS TEXT), "
        "CAST(X'EFBBBFEFBBBF42' AS TEXT), 'plain', CAST(X'EFBBBF' AS TEXT)), (2, 'Bo', 'Rye', "
        "0, NULL, NULL, NULL, NULL, CAST(X'EFBBBFEFBBBF6D' AS TEXT)), (3, 'Al', 'Ash', 0, NULL, "
        "NULL, NULL, NULL, 'a')")});
    // Just one row is expected because the second person, Rye, would fit R/S but has an
    // AddressList of 0.
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("R/S"), QStringLiteral("Person"), true));
    // hex() shows the stored bytes, which text comparison could hide since a byte-order mark is
    // invisible. One mark is dropped per reading: the Company loses its only one and becomes 41,
    // the Internet field had two and keeps one. The stray byte in SSN becomes the three bytes
    // EFBFBD.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"),
                  QStringLiteral("hex(Company), hex(SSN), hex(Internet), Email")),
             QStringList{"41|EFBFBD31|EFBBBF42|plain"});
    QVERIFY(zuk::FillMemoData(*app));
    // Ann's memo was nothing but a mark, reads as empty and is skipped. Bo's began with two marks
    // and has lost one on the way into the scratch table.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness"), QStringLiteral("hex(Memo)")),
             QStringList({"EFBBBF6D", "61"}));
    // The second copy reads the memo again and drops the remaining mark, leaving 6D. The two-step
    // fill therefore removes two leading marks in all.
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerNotes"), QStringLiteral("Name, hex(Memo)")),
             QStringList({"Ash, Al|61", "Rye, Bo|6D"}));
}

// A finished fill must leave the connection as it found it, with no transaction open and the cache
// size restored, and its rows must be visible outside that connection.
void tst_Reports::fillIsCommittedAndReplacesOldRows() {
    OpenBook({GroupPersons.first(),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (FirstName) VALUES ('old 1'), "
                             "('old 2')")});
    const QVariant cacheSize = CacheSize();
    QVERIFY(zuk::FillAddressData(*app, QStringLiteral("O/P/Q"), QStringLiteral("Person"), true));
    QVERIFY(!app->Db.InTransaction());
    QCOMPARE(CacheSize(), cacheSize); // the fill's page cache is given back
    // Another connection, as the report engine's, reads the new rows at once.
    zuk::Database reader;
    zuk::Error error;
    QVERIFY(reader.Open(book->DbPath(), &error));
    QCOMPARE(reader
                 .Scalar(QStringLiteral("SELECT group_concat(FirstName, ',') FROM "
                                        "TempDayPlannerPerson"),
                         {}, &error)
                 .toString(),
             QStringLiteral("Ola,Quy"));
}

// The first column is a fill and, after a blank, its argument. An afterRows of 1 lets one new row
// in before the failure, so there is something to undo; 0 is used where the fill writes a single
// row. In the last case the scratch table is already complete when the sorted copy fails, so both
// tables have to be restored.
void tst_Reports::failedFillLeavesTablesAsTheyWere_data() {
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("failingTable");
    QTest::addColumn<int>("afterRows");
    QTest::newRow("address rows, second row") << "address A/B"
                                              << "TempDayPlannerPerson" << 1;
    QTest::newRow("address rows, letters-only row") << "address E/F"
                                                    << "TempDayPlannerPerson" << 0;
    QTest::newRow("business address rows") << "business A/B"
                                           << "TempDayPlannerBusiness" << 1;
    QTest::newRow("birthday rows, a dependent") << "birthday March"
                                                << "TempDayPlannerPerson" << 1;
    QTest::newRow("birthday month-only row") << "birthday June"
                                             << "TempDayPlannerPerson" << 0;
    QTest::newRow("memo scratch rows") << "memo"
                                       << "TempDayPlannerBusiness" << 1;
    QTest::newRow("memo sorted copy") << "memo"
                                      << "TempDayPlannerNotes" << 1;
}

void tst_Reports::failedFillLeavesTablesAsTheyWere() {
    QFETCH(QString, fill);
    QFETCH(QString, failingTable);
    QFETCH(int, afterRows);
    // Each fill has at least two rows to write wherever the second is meant to fail: two persons
    // and two businesses in A/B, one person plus one dependent in March, and two memos. Two stale
    // rows per work table show afterwards that the old contents returned in full.
    OpenBook({QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList, "
                             "BirthMonth, Memo) VALUES (1, 'Amy', 'Baker', 1, 'March', 'm1'), "
                             "(2, 'Abe', 'Abbot', 1, NULL, 'm2')"),
              QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                             "BirthMonth) VALUES (1, 1, 'Kid', 'March')"),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList) "
                             "VALUES (1, 'Acme', 1), (2, 'Beta', 1)"),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (FirstName, ConcatenatedName) "
                             "VALUES ('old', 'old person'), ('older', NULL)"),
              QStringLiteral("INSERT INTO TempDayPlannerBusiness (BusinessName) VALUES "
                             "('old business'), ('older business')"),
              QStringLiteral("INSERT INTO TempDayPlannerNotes (Name, Memo) VALUES ('Old', "
                             "'old'), ('Older', 'older')")});
    // Taken before the trigger is set, so it holds the state that the failed fill has to bring
    // back.
    const QStringList before = WorkTableRows();
    const QVariant cacheSize = CacheSize();
    FailInsertsInto(failingTable, afterRows);

    // Everything after the first blank is the argument: "address A/B" gives "A/B". For "memo" it
    // is empty and not used.
    const QString argument = fill.section(QLatin1Char(' '), 1);
    // Starts as true so that the check for failure below can pass only if a fill really returned
    // false.
    bool ok = true;
    if (fill.startsWith(QLatin1String("address"))) {
        ok = zuk::FillAddressData(*app, argument, QStringLiteral("Person"), true);
    } else if (fill.startsWith(QLatin1String("business"))) {
        ok = zuk::FillAddressData(*app, argument, QStringLiteral("Business"), true);
    } else if (fill.startsWith(QLatin1String("birthday"))) {
        ok = zuk::FillBirthdayData(*app, argument);
    } else {
        ok = zuk::FillMemoData(*app);
    }
    QVERIFY(!ok);
    QVERIFY(!app->Db.InTransaction());
    QCOMPARE(WorkTableRows(), before);
    QCOMPARE(CacheSize(), cacheSize);
    VerifyOneErrorBox(QStringLiteral("disk trouble"));
}

// A fill may run while its caller already has a transaction open. It must then undo its own work
// alone, without rolling back or committing what the caller has begun.
void tst_Reports::failedFillInsideACallersTransaction() {
    OpenBook({GroupPersons.first(),
              QStringLiteral("INSERT INTO TempDayPlannerPerson (FirstName) VALUES ('old')")});
    zuk::Error error;
    QVERIFY(app->Db.BeginTransaction(&error));
    // This change belongs to the caller and stands for work in progress. It has no effect on the
    // A/B group, since the last name begins with O and AddressList is not set.
    QVERIFY(app->Db.Execute(
        QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) VALUES (40, 'New', 'One')"),
        &error));
    const QStringList before = WorkTableRows();
    FailInsertsInto(QStringLiteral("TempDayPlannerPerson"), 1);
    QVERIFY(!zuk::FillAddressData(*app, QStringLiteral("A/B"), QStringLiteral("Person"), true));
    // Only the fill is undone: the caller's transaction and its own change stay.
    QVERIFY(app->Db.InTransaction());
    QCOMPARE(WorkTableRows(), before);
    // Reading the new person back on the same connection shows that the caller's uncommitted row
    // outlived the failed fill.
    QCOMPARE(
        app->Db.Scalar(QStringLiteral("SELECT FirstName FROM Person WHERE ID = 40"), {}, &error),
        QVariant(QStringLiteral("New")));
    // The rollback has to succeed, which it can only do if the caller's transaction is still open
    // at this point.
    QVERIFY(app->Db.Rollback(&error));
    VerifyOneErrorBox(QStringLiteral("disk trouble"));
}

// Runs the fills through the form, to check that each choice on the screen arrives as the right
// argument. Person 6 is made to qualify for the address, birthday and memo reports alike, and a
// business in the same letter group tells the two kinds of record apart.
void tst_Reports::screenChoicesReachTheFills() {
    OpenBook({GroupPersons.first(),
              QStringLiteral("UPDATE Person SET BirthMonth = 'March', Memo = 'm' WHERE ID = 6"),
              QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList) VALUES "
                             "(1, 'Opal Ltd', 1)")});
    app->MainIcon = QIcon(QStringLiteral(":/icons/app.svg"));
    frmPrint form(*app);
    form.Load();
    // findText gives -1 for a missing entry, and setting that index would clear the selection; the
    // group must be in the list under exactly this text.
    form.cboPrint->setCurrentIndex(form.cboPrint->findText(QStringLiteral("O/P/Q")));
    // Index 1 is the right-hand page, as the rows below show: the letters arrive in LLetters and
    // RLetters is empty.
    form.optSideOfPage[1]->setChecked(true);
    QVERIFY(form.PrepareReportData());
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"),
                  QStringLiteral("FirstName, LLetters, RLetters")),
             QStringList({"Ola|O/P/Q|", "Quy|O/P/Q|"}));

    // The letter group chosen above stays in force, so switching to businesses is enough to fill
    // the other work table from O/P/Q.
    form.optRecords[1]->setChecked(true);
    QCOMPARE(form.PrintTable(), QStringLiteral("Business"));
    QVERIFY(form.PrepareReportData());
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerBusiness"), QStringLiteral("BusinessName")),
             QStringList{"Opal Ltd"});

    // Back to persons before the birthday report. The report type is switched before the month is
    // looked up, because the list has to hold the months when findText runs.
    form.optRecords[0]->setChecked(true);
    form.optReportType[1]->setChecked(true);
    form.cboPrint->setCurrentIndex(form.cboPrint->findText(QStringLiteral("March")));
    QVERIFY(form.PrepareReportData());
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerPerson"), QStringLiteral("ConcatenatedName")),
             QStringList{"Ola Ode"});

    // The memo report takes neither a group nor a month. The name now reads "Ode, Ola", the sorted
    // form, where the birthday row had "Ola Ode".
    form.optReportType[4]->setChecked(true);
    QVERIFY(form.PrepareReportData());
    QCOMPARE(Rows(QStringLiteral("TempDayPlannerNotes"), QStringLiteral("Name")),
             QStringList{"Ode, Ola"});
    QVERIFY(book->prompter.Boxes().isEmpty());
}

// Supplies main() with an application object, which the widgets of the print form need. The
// generated moc file is included after it because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(tst_Reports)
#include "tst_reports.moc"

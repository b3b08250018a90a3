/*
 * Tests the import and export of an address book as vCard and CSV, from the parsers and writers up
 * to whole database files. Hand-written foreign files go through the readers alone, to check how
 * their properties and columns map to records and what the notes report. The database tests seed
 * or import a book, export it, and then read the file or the tables back through connections of
 * their own. The sample records and the CSV helpers at the top are shared, and the expected counts
 * depend on them: 4 persons, 3 businesses and 6 dependents. Tests keep no state between them,
 * since each database test makes its own BookFixture.
 */
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/StoredBook.h"
#include "data/Database.h"
#include "exchange/BookExchange.h"
#include "exchange/Csv.h"
#include "exchange/VCard.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <sqlite3.h>

using namespace zuk::exchange;

namespace {

// A card as another address book writes it: vCard 3.0 with folded lines, TYPE parameters,
// a folded base64 PHOTO, escaped characters and non-ASCII names.
const char* const ForeignCard30 =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//Example Corp//Contacts 1.0//EN\r\n"
    "N:Müller;Jürgen;Karl;Dr.;\r\n"
    "FN:Dr. Jürgen Karl Müller\r\n"
    "ORG:Acme\\, Ltd.;Research\r\n"
    "item1.ADR;TYPE=HOME,pref:;Apt 4;12 Elm\r\n"
    "  Street;Springfield;IL;62704;USA\r\n"
    "TEL;TYPE=CELL,VOICE:(555) 123-4567\r\n"
    "TEL;TYPE=WORK:555 987 6543\r\n"
    "TEL;TYPE=HOME;TYPE=FAX:555 000 1111\r\n"
    "EMAIL;TYPE=INTERNET;TYPE=pref:jk@example.org\r\n"
    "URL:https://example.org/~jk\r\n"
    "BDAY:1970-04-12\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/"
    "2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8\r\n"
    " UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/wAALCAABAAEBAREA/8QAFAAB\r\n"
    "NOTE:Line one\\nLine two\\, with comma\\; and semicolon\r\n"
    "X-SOMETHING-ELSE;FOO=bar:ignored\r\n"
    "CATEGORIES:friends,work\r\n"
    "END:VCARD\r\n";

// vCard 4.0: KIND:org, tel: URIs, a year-less birthday, a person without N.
const char* const ForeignCards40 = "BEGIN:VCARD\n"
                                   "VERSION:4.0\n"
                                   "KIND:org\n"
                                   "FN:Ωmega Works\n"
                                   "ORG:Ωmega Works\n"
                                   "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+1-555-555-0100\n"
                                   "END:VCARD\n"
                                   "BEGIN:VCARD\n"
                                   "VERSION:4.0\n"
                                   "FN:Zoë Saldaña\n"
                                   "BDAY:--0305\n"
                                   "EMAIL:zoe@example.com\n"
                                   "EMAIL:zoe2@example.com\n"
                                   "END:VCARD\n";

// vCard 2.1 with quoted-printable (soft line break) in Latin-1.
const QByteArray ForeignCard21 =
    QByteArray("BEGIN:VCARD\r\n"
               "VERSION:2.1\r\n"
               "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Bj=F6rk;G=\r\n"
               "=FAdmundsd=F3ttir\r\n"
               "TEL;HOME;VOICE:555-1212\r\n"
               "TEL;PAGER:555-3434\r\n"
               "NOTE;ENCODING=QUOTED-PRINTABLE:first=0D=0Asecond\r\n"
               "END:VCARD\r\n");

// Takes a QChar, so a letter such as É is one unit here though it is two octets in UTF-8. The
// tests of entry limits and of line folding depend on that difference.
QString Repeat(QChar c, int n) {
    return QString(n, c);
}

// A person whose texts are full of the characters the two formats use as syntax: commas,
// semicolons, quotes, backslashes and line breaks. Only the first name and the address flag depend
// on n. No uid is set, so a stored UID must come from the import. The lengths have to stay within
// the entry limits (15 for the first name, 9 for the SSN), because roundTrip expects an import
// without notes.
PersonRecord FullPerson(int n) {
    PersonRecord p;
    p.firstName = QStringLiteral("Ånne%1").arg(n);
    p.middleName = QStringLiteral("M, \"Q\"");
    p.lastName = QStringLiteral("O'Brien;X\\");
    p.addressOne = QStringLiteral("12 Elm St, Apt 4");
    p.addressTwo = QStringLiteral("c/o \"The Firm\"");
    p.city = QStringLiteral("Zürich");
    p.state = QStringLiteral("ZH");
    p.zipCode = QStringLiteral("8001");
    p.country = QStringLiteral("Switzerland");
    // True for even n, so persons 1 to 3 get false, true, false and both values pass through each
    // format.
    p.addressList = n % 2 == 0;
    // Slots 1 and 4 stay empty, slot 3 has a type without a number and slot 5 a number without a
    // type. An export that closed the gaps or dropped half-filled slots would fail the comparison
    // after the round trip.
    p.phones[0] = {QStringLiteral("(555) 123-4567"), QStringLiteral("Home")};
    p.phones[2] = {QStringLiteral("555-0000"), QStringLiteral("Cellular")};
    p.phones[3] = {QString(), QStringLiteral("Modem")};
    p.phones[5] = {QStringLiteral("12345678901234"), QString()};
    p.company = QStringLiteral("Acme, Inc.");
    p.birthMonth = QStringLiteral("February");
    // The 29th of February exists in 1984, a leap year, so this is the date most easily lost to a
    // wrong day check.
    p.birthDate = 29;
    p.birthYear = QStringLiteral("1984");
    p.ssn = QStringLiteral("123456789");
    p.email = QStringLiteral("anne@example.org");
    p.internet = QStringLiteral("https://example.org/a,b;c");
    p.plannerNotes = Repeat(QLatin1Char('n'), 30);
    // The memo has a blank line inside it and then 200 é, which are 400 octets in UTF-8. A card
    // has to fold that over several lines of at most 75 octets.
    p.memo = QStringLiteral("Line one\nLine two, with ; and \\ and \"quotes\"\n\n") +
             Repeat(QChar(0x00E9), 200);
    DependentRecord spouse;
    spouse.firstName = QStringLiteral("Bo");
    spouse.lastName = QStringLiteral("O'Brien");
    // The spouse has a birth month without a day or year, while the child has a full date, so
    // partial dates are covered too.
    spouse.spouse = true;
    spouse.birthMonth = QStringLiteral("July");
    spouse.ssn = QStringLiteral("987654321");
    spouse.memo = QStringLiteral("likes, commas");
    DependentRecord child;
    child.firstName = QStringLiteral("Cy");
    child.middleName = QStringLiteral("D");
    child.birthMonth = QStringLiteral("May");
    child.birthDate = 3;
    child.birthYear = QStringLiteral("2010");
    // The order counts: the tests compare the list as a whole, and the stored dependents must come
    // back with the spouse first.
    p.dependents = {spouse, child};
    return p;
}

// The counterpart of FullPerson for a business. The name needs quoting in CSV, the contact person
// holds a semicolon, and phone slots 0, 2, 3 and 5 are left empty between the used ones.
BusinessRecord FullBusiness(int n) {
    BusinessRecord b;
    b.businessName = QStringLiteral("Bäckerei %1, \"Fresh\"").arg(n);
    b.contactPerson = QStringLiteral("Hans; Meier");
    b.accountNumber = QStringLiteral("AC-%1").arg(n);
    b.addressOne = QStringLiteral("Hauptstr. 1");
    b.city = QStringLiteral("Bern");
    b.country = QStringLiteral("CH");
    // Odd n here, where FullPerson takes even n.
    b.addressList = n % 2 == 1;
    b.phones[1] = {QStringLiteral("031 000 00 00"), QStringLiteral("Work")};
    b.phones[4] = {QStringLiteral("031 000 00 01"), QStringLiteral("Fax")};
    b.email = QStringLiteral("info@example.ch");
    b.internet = QStringLiteral("example.ch");
    b.plannerNotes = QStringLiteral("closed Mondays");
    b.memo = QStringLiteral("multi\nline");
    return b;
}

// Thirteen records: three full persons with two dependents each, three businesses and one bare
// person. The totals in roundTrip, reimportUpdatesByUid, writtenVCardFollowsGrammar and
// importTakesLowestFreeIds follow from these numbers and change with them.
AddressBook SampleBook() {
    AddressBook book;
    for (int i = 1; i <= 3; ++i) {
        book.persons.push_back(FullPerson(i));
        book.businesses.push_back(FullBusiness(i));
    }
    // A person with nothing but a last name. Its birth day of 0 has to be stored as Null, which
    // roundTrip checks.
    PersonRecord plain;
    plain.lastName = QStringLiteral("Only");
    book.persons.push_back(plain);
    return book;
}

// Opening with WriteOnly empties an existing file first. The data is flushed and the file closed
// when the QFile goes out of scope, so the caller can read it right after the call.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// The first column of a query as integers, read through a connection of its own, so it sees only
// what others have committed. A book that won't open or a query that won't prepare gives an empty
// list, and the comparison in the test then fails. A Null reads as 0.
QList<int> Ids(const QString& dbPath, const QString& sql) {
    zuk::Database db;
    zuk::Error error;
    QList<int> ids;
    if (!db.Open(dbPath, &error)) {
        return ids;
    }
    sqlite3_stmt* stmt = db.Prepare(sql, {}, &error);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        ids << sqlite3_column_int(stmt, 0);
    }
    // Finalizing a null statement is a harmless no-op in SQLite, so a failed Prepare needs no
    // branch. The statement has to go before the connection does.
    sqlite3_finalize(stmt);
    return ids;
}

// The rows of a query as texts, a Null as "<null>".
QList<QStringList> Rows(const QString& dbPath, const QString& sql) {
    zuk::Database db;
    zuk::Error error;
    QList<QStringList> rows;
    if (!db.Open(dbPath, &error)) {
        // The error text becomes the only row, so the failing comparison shows why the book could
        // not be opened.
        return {{error.Description}};
    }
    sqlite3_stmt* stmt = db.Prepare(sql, {}, &error);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // The value keeps its Null apart from an empty text, which sqlite3_column_text with a
            // plain conversion would blur. The tests depend on it to tell an unknown birth day
            // from an empty field.
            const QVariant v = zuk::Database::ColumnValue(stmt, c);
            row << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The marker makes a missing file differ from an empty one when contents are compared.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The columns of an exported CSV file, in their order.
const QStringList CsvHeader{"Kind",
                            "First Name",
                            "Middle Name",
                            "Last Name",
                            "Company",
                            "Business Name",
                            "Contact Person",
                            "Account Number",
                            "Address 1",
                            "Address 2",
                            "City",
                            "State",
                            "Postal Code",
                            "Country",
                            "Include in Address Report",
                            "Phone 1",
                            "Phone 1 Type",
                            "Phone 2",
                            "Phone 2 Type",
                            "Phone 3",
                            "Phone 3 Type",
                            "Phone 4",
                            "Phone 4 Type",
                            "Phone 5",
                            "Phone 5 Type",
                            "Phone 6",
                            "Phone 6 Type",
                            "E-mail",
                            "Web Page",
                            "Birth Month",
                            "Birth Day",
                            "Birth Year",
                            "SSN",
                            "Planner Notes",
                            "Spouse",
                            "Notes",
                            "UID"};

// One CSV line of plain fields (nothing to quote), the columns not named empty.
QByteArray CsvLine(const QMap<QString, QString>& fields) {
    QStringList line;
    // The header decides the order, not the map, which sorts by key. A column missing from the map
    // yields an empty text, so the line has as many fields as the header.
    for (const QString& column : CsvHeader) {
        line << fields.value(column);
    }
    // A misspelt column name would otherwise vanish without a trace and leave the comparison to
    // fail for no visible reason.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!CsvHeader.contains(it.key())) {
            qWarning("no CSV column %s", qPrintable(it.key()));
        }
    }
    return line.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills a table,
// and the slot of the same name then runs once for each row and takes the values with QFETCH. A
// failed QCOMPARE or QVERIFY returns from the function it stands in, so size checks come before
// the access to elements they protect.
class TestExchange : public QObject {
    Q_OBJECT
private slots:
    void foreignVCard30();
    void foreignVCards40And21();
    void writtenVCardFollowsGrammar();
    void vCardBirthdays_data();
    void vCardBirthdays();
    void roundTrip_data();
    void roundTrip();
    void reimportUpdatesByUid_data();
    void reimportUpdatesByUid();
    void exportWritesWholeBookInNameOrder_data();
    void exportWritesWholeBookInNameOrder();
    void exportOrdersNamesBeyondAscii_data();
    void exportOrdersNamesBeyondAscii();
    void everyFieldBothWays_data();
    void everyFieldBothWays();
    void exportOfDamagedBookKeepsOldFile();
    void importCutsToEntryLimits();
    void importTakesLowestFreeIds();
    void importRefusesPersonPastLimit_data();
    void importRefusesPersonPastLimit();
    void csvFields_data();
    void csvFields();
    void csvForeignHeaders();
    void unknownFormatRefused();
};

void TestExchange::vCardBirthdays_data() {
    QTest::addColumn<QByteArray>("bday");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("year");
    QTest::newRow("date") << QByteArray("1980-04-12") << "April" << 12 << "1980";
    QTest::newRow("basic form") << QByteArray("19800412") << "April" << 12 << "1980";
    QTest::newRow("with a time") << QByteArray("1980-04-12T10:30:00Z") << "April" << 12 << "1980";
    QTest::newRow("no year") << QByteArray("--0412") << "April" << 12 << "";
    QTest::newRow("no year, dashes") << QByteArray("--04-12") << "April" << 12 << "";
    // Four digits alone keep the year without a month or day. In the rows below the whole value is
    // refused: 1980-13-01 loses its year too, although the year is readable.
    QTest::newRow("a year alone") << QByteArray("1980") << "" << 0 << "1980";
    QTest::newRow("no such month") << QByteArray("1980-13-01") << "" << 0 << "";
    QTest::newRow("no year number") << QByteArray("19x0-04-12") << "" << 0 << "";
    QTest::newRow("a digit short") << QByteArray("1980-04-1") << "" << 0 << "";
    QTest::newRow("too short") << QByteArray("12") << "" << 0 << "";
}

// The forms of BDAY a card may have, and those that are no date.
void TestExchange::vCardBirthdays() {
    QFETCH(QByteArray, bday);
    QFETCH(QString, month);
    QFETCH(int, day);
    QFETCH(QString, year);
    // The card is complete apart from the BDAY under test, so whatever goes wrong can only come
    // from that value.
    const ReadResult r =
        ReadVCards("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nFN:Ann Lee\r\nBDAY:" + bday +
                   "\r\nEND:VCARD\r\n");
    // A BDAY that is no date costs only the date. The person must be read all the same, in the
    // refused rows as well.
    QCOMPARE(r.book.persons.size(), size_t(1));
    const PersonRecord& p = r.book.persons.front();
    QCOMPARE(p.birthMonth, month);
    QCOMPARE(p.birthDate, day);
    QCOMPARE(p.birthYear, year);
}

// Reads ForeignCard30 without a database, so the values are those of the reader alone, before the
// entry limits are applied.
void TestExchange::foreignVCard30() {
    const ReadResult r = ReadVCards(QByteArray(ForeignCard30));
    QCOMPARE(r.notes.Skipped(), 0);
    // what has no place in the book is named, with its count
    QCOMPARE(r.notes.Entries(ImportNotes::Kind::Ignored),
             (QStringList{"unit of ORG", "PHOTO", "X-SOMETHING-ELSE", "CATEGORIES",
                          "name prefix of N"}));
    // A place names the line where the card begins, the person and the lost value. The name shown
    // is built without the prefix, since the prefix is the very thing that has no field.
    QCOMPARE(r.notes.Places(ImportNotes::Kind::Ignored, QStringLiteral("name prefix of N")),
             QStringList{QStringLiteral("Line 1 (Jürgen Karl Müller): Dr.")});
    QCOMPARE(r.book.persons.size(), size_t(1));
    QCOMPARE(r.book.businesses.size(), size_t(0));
    const PersonRecord& p = r.book.persons.front();
    QCOMPARE(p.firstName, QStringLiteral("Jürgen"));
    QCOMPARE(p.middleName, QStringLiteral("Karl"));
    QCOMPARE(p.lastName, QStringLiteral("Müller"));
    // The escaped comma belongs to the name, while the unescaped semicolon separates the unit.
    // Acme, Ltd. is therefore the company, and Research is reported above as the unit of ORG.
    QCOMPARE(p.company, QStringLiteral("Acme, Ltd."));
    // The line is folded after Elm. Unfolding takes away the line break and one blank, and the
    // second blank stays in the text, which gives 12 Elm Street. The group prefix item1 must not
    // hide the property name.
    QCOMPARE(p.addressOne, QStringLiteral("12 Elm Street"));
    // ADR lists the extended address before the street, but the book has the street in its first
    // line and Apt 4 in the second.
    QCOMPARE(p.addressTwo, QStringLiteral("Apt 4"));
    QCOMPARE(p.city, QStringLiteral("Springfield"));
    QCOMPARE(p.state, QStringLiteral("IL"));
    QCOMPARE(p.zipCode, QStringLiteral("62704"));
    QCOMPARE(p.country, QStringLiteral("USA"));
    // Phones take the slots in the order of the card. Of several types the more telling one wins:
    // CELL over VOICE here, and FAX over HOME two lines below, where TYPE is given twice.
    QCOMPARE(p.phones[0], (Phone{QStringLiteral("(555) 123-4567"), QStringLiteral("Cellular")}));
    QCOMPARE(p.phones[1], (Phone{QStringLiteral("555 987 6543"), QStringLiteral("Work")}));
    QCOMPARE(p.phones[2], (Phone{QStringLiteral("555 000 1111"), QStringLiteral("Fax")}));
    QCOMPARE(p.phones[3], Phone{});
    QCOMPARE(p.email, QStringLiteral("jk@example.org"));
    QCOMPARE(p.internet, QStringLiteral("https://example.org/~jk"));
    QCOMPARE(p.birthMonth, QStringLiteral("April"));
    QCOMPARE(p.birthDate, 12);
    QCOMPARE(p.birthYear, QStringLiteral("1970"));
    // In the card the note has a backslash and an n for the line break and escaped separators, all
    // of which must be undone.
    QCOMPARE(p.memo, QStringLiteral("Line one\nLine two, with comma; and semicolon"));
}

// Two cards in one file, with bare line feeds instead of CRLF, and then a vCard 2.1 card with its
// older parameter style and encoding.
void TestExchange::foreignVCards40And21() {
    const ReadResult r40 = ReadVCards(QByteArray(ForeignCards40));
    // KIND:org makes the first card a business. The second has no KIND and becomes a person.
    QCOMPARE(r40.book.businesses.size(), size_t(1));
    QCOMPARE(r40.book.businesses[0].businessName, QStringLiteral("Ωmega Works"));
    // The number is given as a URI, tel:+1-555-555-0100, and comes out without the scheme and the
    // hyphens. The quoted list work,voice yields Work.
    QCOMPARE(r40.book.businesses[0].phones[0],
             (Phone{QStringLiteral("+15555550100"), QStringLiteral("Work")}));
    QCOMPARE(r40.book.persons.size(), size_t(1));
    const PersonRecord& zoe = r40.book.persons[0];
    // This card has no N, so the first and last name have to come from splitting FN.
    QCOMPARE(zoe.firstName, QStringLiteral("Zoë"));
    QCOMPARE(zoe.lastName, QStringLiteral("Saldaña"));
    QCOMPARE(zoe.birthMonth, QStringLiteral("March"));
    QCOMPARE(zoe.birthDate, 5);
    // The birthday --0305 has no year: month and day are kept and the year stays empty.
    QCOMPARE(zoe.birthYear, QString());
    QCOMPARE(zoe.email, QStringLiteral("zoe@example.com"));
    // The book has one e-mail field. The first address fills it, and the second is counted as
    // NotImported, a kind apart from the Ignored properties that have no field at all.
    QCOMPARE(r40.notes.Count(ImportNotes::Kind::NotImported, QStringLiteral("EMAIL")), 1);

    const ReadResult r21 = ReadVCards(ForeignCard21);
    QCOMPARE(r21.book.persons.size(), size_t(1));
    const PersonRecord& b = r21.book.persons[0];
    QCOMPARE(b.lastName, QStringLiteral("Björk"));
    // The value goes on after a soft line break: G= at the end of one line and =FAdmundsd=F3ttir
    // on the next. Joined and decoded as Latin-1, FA gives ú and F3 gives ó.
    QCOMPARE(b.firstName, QStringLiteral("Gúdmundsdóttir"));
    // In vCard 2.1 the types stand as bare parameters, without TYPE=. HOME wins over VOICE, as in
    // the 3.0 card.
    QCOMPARE(b.phones[0], (Phone{QStringLiteral("555-1212"), QStringLiteral("Home")}));
    QCOMPARE(b.phones[1], (Phone{QStringLiteral("555-3434"), QStringLiteral("Pager")}));
    // The octets =0D=0A decode to a carriage return and a line feed, and the reader keeps both,
    // unlike the \n of vCard 3.0, which gives a line feed alone.
    QCOMPARE(b.memo, QStringLiteral("first\r\nsecond"));
}

// Checks the written text against the rules of the format itself and not through ReadVCards, since
// a mistake shared by writer and reader would pass a round trip.
void TestExchange::writtenVCardFollowsGrammar() {
    const QByteArray out = WriteVCards(SampleBook());
    QVERIFY(out.endsWith("\r\n"));
    // The last line feed is cut off so that the split leaves no empty piece at the end. Each piece
    // must then still end with a carriage return, which shows that no bare line feed was written.
    const QList<QByteArray> physical = out.left(out.size() - 1).split('\n');
    for (const QByteArray& line : physical) {
        QVERIFY2(line.endsWith('\r'), line.constData());
        // The limit counts octets without the line break. The line feed went with the split, and
        // the 1 subtracted is the carriage return.
        QVERIFY2(line.size() - 1 <= 75, line.constData());
    }
    // RFC 2426 contentline: [group "."] name *(";" param) ":" value, after unfolding
    static const QRegularExpression contentLine(QStringLiteral(
        "^([A-Za-z0-9-]+\\.)?[A-Za-z0-9-]+(;[A-Za-z0-9-]+=([^\";:,]*|\"[^\"]*\")(,([^\";:,]*|"
        "\"[^\"]*\"))*)*:[^\\r\\n]*$"));
    // A line break followed by a blank is a fold. Removing both joins the pieces, so that the
    // pattern sees whole content lines.
    const QString text = QString::fromUtf8(out).replace(QStringLiteral("\r\n "), QString());
    int cards = 0;
    QStringList names;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        QVERIFY2(contentLine.match(line).hasMatch(), qPrintable(line));
        // The name ends at the first colon or semicolon: TEL;TYPE=HOME:555 gives TEL.
        const QString name = line.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0);
        // The list starts afresh with each card, so at END it holds the names of that card alone,
        // BEGIN at index 0.
        if (name == QLatin1String("BEGIN")) {
            names.clear();
        }
        names << name;
        if (name == QLatin1String("END")) {
            ++cards;
            // VERSION has to follow BEGIN directly. value(1) gives an empty text for a card that
            // is too short, where an index would be out of range.
            QCOMPARE(names.value(1), QStringLiteral("VERSION"));
            QVERIFY(names.contains(QStringLiteral("N")));
            QVERIFY(names.contains(QStringLiteral("FN")));
        }
    }
    // Dependents have cards of their own: 4 persons, 3 times 2 dependents and 3 businesses make
    // 13.
    QCOMPARE(cards, 4 + 3 * 2 + 3); // persons, dependents, businesses
    QVERIFY(text.contains(QStringLiteral("VERSION:3.0\r\n")));
}

void TestExchange::roundTrip_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard") << QStringLiteral("book.vcf");
    QTest::newRow("CSV") << QStringLiteral("book.csv");
}

// Takes the sample book through one database, a file and a second database, and compares what the
// two databases hold. The comparison starts from the stored book and not from SampleBook, because
// the import assigns the UIDs.
void TestExchange::roundTrip() {
    QFETCH(QString, fileName);
    BookFixture from;
    ImportReport first;
    zuk::Database db;
    zuk::Error error;
    QVERIFY(db.Open(from.DbPath(), &error));
    // ImportRecords takes what a reader would return, so the sample gets into the book without any
    // file format being involved.
    ReadResult seed;
    seed.book = SampleBook();
    QVERIFY2(ImportRecords(db, seed, &first, &error), qPrintable(error.Description));
    db.Close();
    // A note would mean that the sample was cut or dropped on the way in, and the comparison below
    // would then test less than it seems to.
    QVERIFY2(first.notes.IsEmpty(), qPrintable(first.notes.Text()));
    const AddressBook stored = StoredBook(from.DbPath());
    QCOMPARE(stored.persons.size(), size_t(4));

    const QString file = from.Dir() + QLatin1Char('/') + fileName;
    QString message;
    QVERIFY2(ExportFile(from.DbPath(), file, &message), qPrintable(message));
    QCOMPARE(
        message,
        QStringLiteral("Exported to %1:\n4 persons, 3 businesses and 6 dependents.").arg(fileName));

    // every card and row carries its record's UID
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    QStringList uids;
    for (const PersonRecord& p : stored.persons) {
        uids << p.uid;
        for (const DependentRecord& d : p.dependents) {
            uids << d.uid;
        }
    }
    for (const BusinessRecord& b : stored.businesses) {
        uids << b.uid;
    }
    QCOMPARE(uids.size(), 13);
    for (const QString& uid : uids) {
        QVERIFY2(!uid.isEmpty(), "a stored record without a UID");
        // The surrounding text shows that the UID is a whole value: a line of its own in a card,
        // the last column of a row in CSV.
        QVERIFY2(text.contains(fileName.endsWith(QLatin1String(".vcf"))
                                   ? QStringLiteral("\r\nUID:") + uid + QStringLiteral("\r\n")
                                   : QLatin1Char(',') + uid + QStringLiteral("\r\n")),
                 qPrintable(uid));
    }

    BookFixture to;
    ImportReport report;
    QString importError;
    QVERIFY2(ImportFile(to.DbPath(), file, &report, &importError), qPrintable(importError));
    QCOMPARE(report.added.persons, 4);
    QCOMPARE(report.added.businesses, 3);
    QCOMPARE(report.added.dependents, 6);
    QVERIFY2(report.notes.IsEmpty(), qPrintable(report.notes.Text()));
    // The second book was empty, so its IDs are given in the order of the file, the name order.
    // The sample is built in that same order, which lets the persons be compared by index.
    const AddressBook again = StoredBook(to.DbPath());
    QCOMPARE(again.persons.size(), stored.persons.size());
    for (size_t i = 0; i < stored.persons.size(); ++i) {
        // The dependents are compared on their own first, so that a difference in them is not
        // reported merely as a person that differs.
        QCOMPARE(again.persons[i].dependents, stored.persons[i].dependents);
        QVERIFY2(again.persons[i] == stored.persons[i], qPrintable(QString::number(i)));
    }
    QVERIFY(again.businesses == stored.businesses);
    // The bare person is the fourth. Its missing birth day must be a Null in the table, not a 0.
    QCOMPARE(Ids(to.DbPath(), QStringLiteral("SELECT BirthDate IS NULL FROM Person ORDER BY ID")),
             (QList<int>{0, 0, 0, 1}));
}

void TestExchange::reimportUpdatesByUid_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("ssn"); // the first person's SSN as the file has it
    // The text ends with the line break, so that removing it takes out the whole property line.
    QTest::newRow("vCard") << QStringLiteral("book.vcf")
                           << QStringLiteral("X-QUORVANE-SSN:123456789\r\n");
    // The commas on both sides keep the phone number 12345678901234, which begins with the same
    // digits, from being taken for the SSN.
    QTest::newRow("CSV") << QStringLiteral("book.csv") << QStringLiteral(",123456789,");
}

// The same export imported again leaves one copy of each record; an export changed meanwhile
// updates the records it changes, and what it leaves empty keeps what the book holds.
void TestExchange::reimportUpdatesByUid() {
    QFETCH(QString, fileName);
    QFETCH(QString, ssn);
    BookFixture book;
    {
        // The block ends the life of this connection before the book is read, exported and
        // imported by its path.
        zuk::Database db;
        zuk::Error error;
        QVERIFY(db.Open(book.DbPath(), &error));
        ReadResult seed;
        seed.book = SampleBook();
        ImportReport first;
        QVERIFY2(ImportRecords(db, seed, &first, &error), qPrintable(error.Description));
    }
    const AddressBook stored = StoredBook(book.DbPath());
    const QString file = book.Dir() + QLatin1Char('/') + fileName;
    QString message;
    QVERIFY2(ExportFile(book.DbPath(), file, &message), qPrintable(message));

    BookFixture other;
    // The file goes back into the book it came from, where all 13 records are unchanged, and into
    // an empty one, where all 13 are added. The sum is 13 in both cases, and nothing may count as
    // updated.
    for (const QString& into : {book.DbPath(), other.DbPath()}) {
        ImportReport report;
        QString error;
        QVERIFY2(ImportFile(into, file, &report, &error), qPrintable(error));
        QCOMPARE(report.added.Total() + report.unchanged.Total(), 13);
        QCOMPARE(report.updated.Total(), 0);
        QCOMPARE(StoredBook(into).persons, stored.persons);
    }
    // The third import meets a book that was itself filled from this file. It can find the records
    // only if the first import kept the UIDs of the file and did not give new ones.
    ImportReport again;
    QString error;
    QVERIFY(ImportFile(other.DbPath(), file, &again, &error));
    QCOMPARE(again.unchanged.persons, 4);
    QCOMPARE(again.unchanged.businesses, 3);
    QCOMPARE(again.unchanged.dependents, 6);
    QVERIFY2(again.Summary().contains(QStringLiteral(
                 "0 persons, 0 businesses and 0 dependents added.\n4 persons, 3 businesses and "
                 "6 dependents unchanged.")),
             qPrintable(again.Summary()));

    // Another program moved the first person to Basel and left out the SSN.
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    // The first Zürich belongs to the person Ånne1, who comes first in the file as well as in the
    // stored book. The businesses are in Bern, so they cannot match.
    const qsizetype city = text.indexOf(QStringLiteral("Zürich"));
    QVERIFY(city > 0);
    // The 6 is the length of Zürich in characters. The text is decoded before the change, so ü
    // counts once.
    text.replace(city, 6, QStringLiteral("Basel"));
    const qsizetype at = text.indexOf(ssn);
    QVERIFY(at > 0);
    // In CSV two commas have to stay, or the columns after the SSN would move up by one. In a card
    // the property is simply absent.
    text.replace(at, ssn.size(),
                 fileName.endsWith(QLatin1String(".csv")) ? QStringLiteral(",,") : QString());
    WriteFile(file, text.toUtf8());
    ImportReport changed;
    QVERIFY(ImportFile(other.DbPath(), file, &changed, &error));
    QCOMPARE(changed.updated.persons, 1);
    QCOMPARE(changed.unchanged.persons, 3);
    QCOMPARE(changed.added.Total(), 0);
    QVERIFY(changed.Summary().contains(QStringLiteral("1 person, 0 businesses and 0 dependents "
                                                      "updated.")));
    // Only the city differs in what is expected. The SSN is still 123456789 here although the file
    // no longer has it, so an empty field must not erase a stored value.
    AddressBook expected = stored;
    expected.persons[0].city = QStringLiteral("Basel");
    QCOMPARE(StoredBook(other.DbPath()).persons, expected.persons);
}

void TestExchange::exportWritesWholeBookInNameOrder_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard") << QStringLiteral("big.vcf");
    QTest::newRow("CSV") << QStringLiteral("big.csv");
}

// A book whose file is written in several pieces, its names in the opposite order of its IDs,
// with dependents stored out of their persons' order and one whose person is gone.
void TestExchange::exportWritesWholeBookInNameOrder() {
    QFETCH(QString, fileName);
    BookFixture book;
    // The counter i runs from 1 to 6000 and gives ID 6001 - i the name Fürst followed by i: ID
    // 6000 is Fürst0001 and ID 1 is Fürst6000. The zero padding makes the order of the texts that
    // of the numbers. SQLite's %.300c repeats the m 300 times, which brings the file to its size.
    // Person 2 is deleted before the dependents are inserted, so dependent 4 is an orphan from the
    // start.
    Seed(book, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 6000) INSERT INTO Person (ID, FirstName, LastName, Memo) "
                               "SELECT 6001 - i, printf('Fürst%04d', i), 'Last', "
                               "printf('%.300c', 'm') "
                               "FROM n"),
                QStringLiteral("DELETE FROM Person WHERE ID = 2"),
                QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                               "(1, 3, 'c1'), (2, 1, 'a1'), (3, 3, 'c2'), (4, 2, 'gone'), "
                               "(5, 1, 'a2')"),
                QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES "
                               "(7, 'Seven'), (2, 'Two')")});
    // StoredBook gives the records by ID, which is the order opposite to the file's. Index 1 is
    // person 3, since 2 is deleted, and index 2 is person 4.
    const AddressBook stored = StoredBook(book.DbPath());
    QCOMPARE(stored.persons.size(), size_t(5999));
    QCOMPARE(stored.persons[0].firstName, QStringLiteral("Fürst6000")); // ID 1
    auto names = [](const PersonRecord& p) {
        QStringList list;
        for (const DependentRecord& d : p.dependents) {
            list << d.firstName;
        }
        return list;
    };
    // Dependents 2 and 5 belong to person 1, with one of person 3 stored between them. Both lists
    // must be gathered correctly from the mixed rows.
    QCOMPARE(names(stored.persons[0]), (QStringList{"a1", "a2"}));
    QCOMPARE(names(stored.persons[1]), (QStringList{"c1", "c2"}));
    QCOMPARE(names(stored.persons[2]), QStringList());
    QCOMPARE(stored.businesses.size(), size_t(2));
    // By ID the business Two (2) comes before Seven (7). In the file, by name, it is the other way
    // round.
    QCOMPARE(stored.businesses[0].businessName, QStringLiteral("Two"));

    const QString file = book.Dir() + QLatin1Char('/') + fileName;
    QString message;
    QVERIFY2(ExportFile(book.DbPath(), file, &message), qPrintable(message));
    QCOMPARE(message,
             QStringLiteral("Exported to %1:\n5999 persons, 2 businesses and 4 dependents.")
                 .arg(fileName));
    const QByteArray bytes = FileBytes(file);
    // Guards the purpose of the test: a smaller file might no longer be written in several pieces.
    QVERIFY(bytes.size() > 2 * 1024 * 1024);

    // The file as it must read: the persons by name (Fürst0001 to Fürst6000, IDs 6000 down to
    // 1, 2 missing), the dependents of 3 and 1 after them by their IDs, the one of the missing
    // person 2 left out, then the businesses by name; each record with the UID the book holds.
    const bool csv = fileName.endsWith(QLatin1String(".csv"));
    // The three tables number their records separately, so the key needs the kind as well as the
    // ID.
    QMap<QString, QString> uids; // "person 1", "dependent 2", "business 7"
    for (const QStringList& row :
         Rows(book.DbPath(), QStringLiteral("SELECT 'person ' || ID, Uid FROM Person UNION ALL "
                                            "SELECT 'dependent ' || DependentID, Uid FROM "
                                            "Dependent UNION ALL SELECT 'business ' || "
                                            "BusinessID, Uid FROM Business"))) {
        // The inserts above give no Uid, yet each row must hold one. If the book cannot be opened,
        // Rows returns a row with the error alone; value(1) is then empty and the check fails with
        // that text.
        QVERIFY2(row.value(1).size() > 8, qPrintable(row.join(QLatin1Char(' '))));
        uids.insert(row.value(0), row.value(1));
    }
    // CSV has the memo in one piece. The card splits it into 70, three times 74 and 8, which again
    // make 300.
    const QString m300(300, QLatin1Char('m'));
    // By person, each dependent with its ID for the lookup of the UID. Dependent 4 is left out
    // because its person is gone.
    const QMap<int, QList<std::pair<int, QString>>> dependents{{1, {{2, "a1"}, {5, "a2"}}},
                                                               {3, {{1, "c1"}, {3, "c2"}}}};
    QByteArray expected;
    if (csv) {
        expected = CsvHeader.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    // Counting the IDs down gives the names in ascending order, the order the file must have.
    for (int id = 6000; id >= 1; --id) {
        if (id == 2) {
            continue;
        }
        // Padded to four digits as in the insert: ID 6000 gives Fürst0001, ID 1 gives Fürst6000.
        const QString first = QStringLiteral("Fürst%1").arg(6001 - id, 4, 10, QLatin1Char('0'));
        const QString uid = uids.value(QStringLiteral("person %1").arg(id));
        if (csv) {
            expected += CsvLine({{"Kind", "Person"},
                                 {"First Name", first},
                                 {"Last Name", "Last"},
                                 {"Include in Address Report", "0"},
                                 {"Notes", m300},
                                 {"UID", uid}});
        } else {
            // NOTE folded at 75 octets: 70 m after "NOTE:", then a blank and 74 m a line.
            expected +=
                QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Last;%1;;;\r\nFN:%1 Last\r\n"
                               "NOTE:%2\r\n %3\r\n %3\r\n %3\r\n %4\r\n"
                               "X-QUORVANE-ADDRESSLIST:0\r\nUID:%5\r\nEND:VCARD\r\n")
                    .arg(first, QString(70, QLatin1Char('m')), QString(74, QLatin1Char('m')),
                         QString(8, QLatin1Char('m')), uid)
                    .toUtf8();
        }
        // A dependent's card names its person by UID. The CSV columns have none for that, so there
        // a dependent belongs to the person by its place below that person's row.
        for (const auto& [dependentId, name] : dependents.value(id)) {
            const QString own = uids.value(QStringLiteral("dependent %1").arg(dependentId));
            expected += csv ? CsvLine({{"Kind", "Dependent"},
                                       {"First Name", name},
                                       {"Spouse", "0"},
                                       {"UID", own}})
                            : QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;%1;;;\r\nFN:%1\r\n"
                                             "X-QUORVANE-SPOUSE:0\r\nX-QUORVANE-DEPENDENT-OF:%2\r\n"
                                             "UID:%3\r\nEND:VCARD\r\n")
                                  .arg(name, uid, own)
                                  .toUtf8();
        }
    }
    // Seven before Two, by name. The card of a business still has an N, with all its parts empty,
    // and carries the name in FN and ORG.
    for (const auto& [businessId, name] :
         {std::pair{7, QStringLiteral("Seven")}, std::pair{2, QStringLiteral("Two")}}) {
        const QString uid = uids.value(QStringLiteral("business %1").arg(businessId));
        expected += csv ? CsvLine({{"Kind", "Business"},
                                   {"Business Name", name},
                                   {"Include in Address Report", "0"},
                                   {"UID", uid}})
                        : QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:%1\r\n"
                                         "ORG:%1\r\nX-QUORVANE-KIND:org\r\n"
                                         "X-QUORVANE-ADDRESSLIST:0\r\nUID:%2\r\nEND:VCARD\r\n")
                              .arg(name, uid)
                              .toUtf8();
    }
    // The contents are over two megabytes, so a plain comparison would say little on failure. The
    // first byte that differs is looked up and 60 bytes from there are shown on both sides.
    if (bytes != expected) {
        qsizetype at = 0;
        // If one content is the beginning of the other, the loop stops at the end of the shorter
        // one, and that side is shown as empty.
        while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at]) {
            ++at;
        }
        const auto shown = [at](const QByteArray& text) {
            return QString::fromUtf8(text.mid(at, 60))
                .replace(QLatin1Char('\r'), QLatin1String("\\r"))
                .replace(QLatin1Char('\n'), QLatin1String("\\n"));
        };
        QFAIL(qPrintable(QStringLiteral("the file parts from the expected at byte %1: \"%2\" "
                                        "for \"%3\"")
                             .arg(at)
                             .arg(shown(bytes), shown(expected))));
    }
}

void TestExchange::exportOrdersNamesBeyondAscii_data() {
    // The same two formats, so both tests share the table and its file names.
    exportWritesWholeBookInNameOrder_data();
}

// Accented initials among their base letters (not after Z), a person without a last name under
// the first name, a name beginning with a digit ahead of A; the same for businesses.
void TestExchange::exportOrdersNamesBeyondAscii() {
    QFETCH(QString, fileName);
    BookFixture book;
    // The IDs follow no order of names, so a file sorted by ID cannot pass by chance.
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) VALUES (1, 'Émile', "
                               "'Zola'), (2, 'Per', 'Östlund'), (3, 'Anna', 'Ångström'), (4, "
                               "'Cher', ''), (5, '', '4Seasons'), (6, 'Ola', 'Oberg'), (7, "
                               "'Åke', 'Ångström')"),
                QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (1, "
                               "'Zeta'), (2, 'Ökologische Gärtnerei Müller'), (3, 'Apfel')")});
    // Each record is recognized by its UID and not by the name as written, which the formats split
    // over fields or escape.
    QMap<QString, QString> names; // by UID
    // trim takes away the blank that the joining leaves when one of the two names is empty, as
    // with Cher and 4Seasons.
    for (const QStringList& row :
         Rows(book.DbPath(), QStringLiteral("SELECT Uid, trim(FirstName || ' ' || LastName) FROM "
                                            "Person UNION ALL SELECT Uid, BusinessName FROM "
                                            "Business"))) {
        names.insert(row.value(0), row.value(1));
    }
    const QString file = book.Dir() + QLatin1Char('/') + fileName;
    QString message;
    QVERIFY2(ExportFile(book.DbPath(), file, &message), qPrintable(message));
    QStringList order;
    for (const QByteArray& line : FileBytes(file).split('\n')) {
        // In CSV the UID is whatever follows the last comma of a line, in a card the text after
        // UID:. Splitting at line feeds leaves the carriage return, which trimmed removes.
        const QString uid =
            fileName.endsWith(QLatin1String(".csv"))
                ? QString::fromUtf8(line.mid(line.lastIndexOf(',') + 1).trimmed())
                : QString::fromUtf8(line.startsWith("UID:") ? line.mid(4).trimmed() : QByteArray());
        // Lines without a known UID fall through here, among them the CSV header, whose last field
        // is the word UID.
        if (names.contains(uid)) {
            order << names.value(uid);
        }
    }
    // The last name decides and then the first: both Ångström sort as if written with A, and Åke
    // comes before Anna because k is before n. Oberg comes before Östlund for the same reason, b
    // before s. The businesses follow as a group with an order of their own.
    QCOMPARE(order, (QStringList{"4Seasons", "Åke Ångström", "Anna Ångström", "Cher", "Ola Oberg",
                                 "Per Östlund", "Émile Zola", "Apfel",
                                 "Ökologische Gärtnerei Müller", "Zeta"}));
}

void TestExchange::everyFieldBothWays_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("uids"); // the file's: persons, dependents, businesses
    QTest::newRow("vCard") << QStringLiteral("every-field.vcf")
                           << QStringList{"quorvane-person-1",
                                          "quorvane-person-2",
                                          "quorvane-person-1-dependent-1",
                                          "quorvane-person-1-dependent-2",
                                          "b7e0c1d2-5a3f-4e21-9c4d-2f61a8e0b101",
                                          "b7e0c1d2-5a3f-4e21-9c4d-2f61a8e0b102"};
    QStringList csv;
    // The list goes by kind and not by the endings: 1 and 4 are the persons, 2 and 3 the
    // dependents, 5 and 6 the businesses.
    for (const int n : {1, 4, 2, 3, 5, 6}) {
        csv << QStringLiteral("6f1c2a7e-0b1d-4c1a-9a3e-5d7f0000000%1").arg(n);
    }
    QTest::newRow("CSV") << QStringLiteral("every-field.csv") << csv;
}

// Two persons (one with every field and a spouse and a child), two businesses (one with every
// field), written out by hand in each format. Imported into a new book, every column holds
// what the file says; exported, the book gives the same file back, byte for byte.
void TestExchange::everyFieldBothWays() {
    // The tables are queried with SQL and not through StoredBook, so a column mixed up alike in
    // writing and reading would still show.
    QFETCH(QString, fixture);
    QFETCH(QStringList, uids);
    const QString source = QFINDTESTDATA(QStringLiteral("data/") + fixture);
    // QFINDTESTDATA returns an empty text when the file is not found, and the test then stops with
    // the name of the fixture.
    QVERIFY2(!source.isEmpty(), qPrintable(fixture));
    BookFixture book;
    ImportReport report;
    QString error;
    QVERIFY2(ImportFile(book.DbPath(), source, &report, &error), qPrintable(error));
    QCOMPARE(report.Summary(),
             QStringLiteral("Imported from %1:\n2 persons, 2 businesses and 2 dependents added.")
                 .arg(fixture));
    // The last line of the memo is eight times Ångström with blanks between them: 71 characters
    // but 87 octets. It therefore has to be folded in a card, although it would fit if characters
    // were counted.
    const QString memo = QStringLiteral("Line one\nLine two; with \\ and ,\n") +
                         QStringLiteral("Ångström ").repeated(7) + QStringLiteral("Ångström");
    // The second person has only a last name. Its other texts must be empty and not Null.
    QCOMPARE(Rows(book.DbPath(), "SELECT ID, FirstName, MiddleName, LastName, Company, AddressOne, "
                                 "AddressTwo, City, State, ZipCode, Country, AddressList FROM "
                                 "Person ORDER BY ID"),
             (QList<QStringList>{{"1", "Émile", "Łukasz", "Ångström", "Acme, Inc.", "12 Elm St",
                                  "Apt 4", "Zürich", "ZH", "8001", "Schweiz", "1"},
                                 {"2", "", "", "Only", "", "", "", "", "", "", "", "0"}}));
    // All six slots hold different numbers and types, so two slots exchanged would be noticed.
    QCOMPARE(
        Rows(book.DbPath(), "SELECT PhoneNumber1, PhoneType1, PhoneNumber2, PhoneType2, "
                            "PhoneNumber3, PhoneType3, PhoneNumber4, PhoneType4, PhoneNumber5, "
                            "PhoneType5, PhoneNumber6, PhoneType6 FROM Person WHERE ID = 1"),
        (QList<QStringList>{{"(555) 123-4567", "Home", "555-0101", "Work", "555-0102", "Cellular",
                             "555-0103", "Fax", "555-0104", "Pager", "555-0105", "Modem"}}));
    // Only the missing birth day is a Null. Month and year are texts and stay empty.
    QCOMPARE(Rows(book.DbPath(), "SELECT BirthMonth, BirthDate, BirthYear, SSN, Email, Internet, "
                                 "PlannerNotes, Memo FROM Person ORDER BY ID"),
             (QList<QStringList>{{"February", "29", "1984", "123456789", "emile@example.org",
                                  "https://example.org/a,b;c", "Call on Mondays", memo},
                                 {"", "<null>", "", "", "", "", "", ""}}));
    // Both dependents point to person 1. The spouse has a month without a day, which is stored as
    // July with a Null beside it.
    QCOMPARE(
        Rows(book.DbPath(), "SELECT DependentID, PersonID, FirstName, MiddleName, LastName, "
                            "Spouse, BirthMonth, BirthDate, BirthYear, SSN, Memo FROM "
                            "Dependent ORDER BY DependentID"),
        (QList<QStringList>{{"1", "1", "Bo", "", "Ångström", "1", "July", "<null>", "", "987654321",
                             "likes, commas"},
                            {"2", "1", "Cy", "D", "Ångström", "0", "May", "3", "2010", "", ""}}));
    QCOMPARE(
        Rows(book.DbPath(), "SELECT BusinessID, BusinessName, ContactPerson, AccountNumber, "
                            "AddressOne, AddressTwo, City, State, ZipCode, Country, "
                            "AddressList, Email, Internet, PlannerNotes, Memo FROM Business "
                            "ORDER BY BusinessID"),
        (QList<QStringList>{{"1", "Bäckerei \"Fresh\"", "Hans Meier", "AC-1", "Hauptstr. 1",
                             "Hof 2", "Bern", "BE", "3000", "CH", "0", "info@example.ch",
                             "example.ch", "closed Mondays", "multi\nline"},
                            {"2", "Zeta", "", "", "", "", "", "", "", "", "1", "", "", "", ""}}));
    // Slots 2 to 5 are empty and the fax stays in slot 6: an import must not move it up to the
    // first free slot.
    QCOMPARE(Rows(book.DbPath(),
                  "SELECT PhoneNumber1, PhoneType1, PhoneNumber2, PhoneType2, "
                  "PhoneNumber3, PhoneType3, PhoneNumber4, PhoneType4, PhoneNumber5, "
                  "PhoneType5, PhoneNumber6, PhoneType6 FROM Business WHERE "
                  "BusinessID = 1"),
             (QList<QStringList>{{"031 000 00 00", "Work", "", "", "", "", "", "", "", "",
                                  "031 000 00 09", "Fax"}}));

    // The made-up column t ranks the tables as persons, dependents, businesses, and n orders by ID
    // within each, which matches the order of the uids column. The book must keep the UIDs of the
    // file and not give new ones.
    QStringList kept;
    for (const QStringList& row :
         Rows(book.DbPath(), "SELECT Uid FROM (SELECT 1 AS t, ID AS n, Uid FROM Person UNION ALL "
                             "SELECT 2, DependentID, Uid FROM Dependent UNION ALL SELECT 3, "
                             "BusinessID, Uid FROM Business) ORDER BY t, n")) {
        kept << row.value(0);
    }
    QCOMPARE(kept, uids);

    // The same file name in the directory of the fixture, so the source stays untouched.
    const QString out = book.Dir() + QLatin1Char('/') + fixture;
    QString message;
    QVERIFY2(ExportFile(book.DbPath(), out, &message), qPrintable(message));
    // Decoded to text so that a difference is printed as readable characters.
    QCOMPARE(QString::fromUtf8(FileBytes(out)), QString::fromUtf8(FileBytes(source)));
}

// The businesses' table is damaged: the persons are read and written out before the reading
// fails, and the file named keeps what it held.
void TestExchange::exportOfDamagedBookKeepsOldFile() {
    BookFixture book;
    // Six thousand persons with long memos make the export write a good deal before it comes to
    // the businesses. The checkpoint moves everything from the write-ahead log into the main file
    // and empties the log. Otherwise SQLite could read the intact page from the log and never meet
    // the damage done below.
    Seed(book, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < 6000) INSERT INTO Person (ID, LastName, Memo) "
                               "SELECT i, 'Last', printf('%.300c', 'm') FROM n"),
                QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (1, 'B')"),
                QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")});
    qint64 page = 0, pageSize = 0;
    {
        // Page and page size are asked for while the book is whole. The block ends this connection
        // before the file is changed behind SQLite's back.
        zuk::Database db;
        zuk::Error error;
        QVERIFY(db.Open(book.DbPath(), &error));
        page = db.Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = "
                                        "'Business'"),
                         {}, &error)
                   .toLongLong();
        pageSize = db.Scalar(QStringLiteral("PRAGMA page_size"), {}, &error).toLongLong();
    }
    // Page 1 holds the file header and the schema and must stay intact, or the book would fail
    // before any person is read. A failed query gives 0 and is caught here too.
    QVERIFY(page > 1);
    QFile damaged(book.DbPath());
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    // SQLite numbers pages from 1, so page 5 with a page size of 4096 would begin at byte 16384.
    QVERIFY(damaged.seek((page - 1) * pageSize));
    // The first byte of a b-tree page tells its type, and 0xFF is none of the valid ones. Reading
    // the Business table then fails as corrupt, while the Person table is unharmed.
    QCOMPARE(damaged.write("\xFF", 1), qint64(1)); // no such page type
    damaged.close();

    const QString file = book.Dir() + QStringLiteral("/out.vcf");
    WriteFile(file, "what was there");
    // The pattern also matches names that merely begin with out.vcf, so a partial file left beside
    // the target would be found.
    const QStringList outFiles{QStringLiteral("out.vcf*")};
    QString message;
    QVERIFY(!ExportFile(book.DbPath(), file, &message));
    QVERIFY2(message.startsWith(QLatin1String("Error ")), qPrintable(message));
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    // The failed export may neither empty nor overwrite the file named.
    QCOMPARE(kept.readAll(), QByteArray("what was there"));
    QCOMPARE(QDir(book.Dir()).entryList(outFiles, QDir::Files), QStringList{"out.vcf"});
}

// Each limited field is one or more characters too long: 16 for a last name of at most 15, 40 for
// a first name of at most 15, and 10 digits for an SSN of at most 9.
void TestExchange::importCutsToEntryLimits() {
    BookFixture book;
    const QString file = book.Dir() + QStringLiteral("/long.vcf");
    WriteFile(file, QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:x\r\n"
                                   "TEL:%3\r\nX-QUORVANE-SSN:1234567890\r\nEND:VCARD\r\n")
                        .arg(Repeat(QLatin1Char('L'), 16), Repeat(QChar(0x00C9), 40),
                             QStringLiteral("+41 44 123 45 67"))
                        .toUtf8());
    ImportReport report;
    QString error;
    QVERIFY(ImportFile(book.DbPath(), file, &report, &error));
    const AddressBook stored = StoredBook(book.DbPath());
    QCOMPARE(stored.persons.size(), size_t(1));
    QCOMPARE(stored.persons[0].lastName, Repeat(QLatin1Char('L'), 15));
    // Fifteen characters remain, which are 30 octets in UTF-8, so the limit counts letters and not
    // bytes.
    QCOMPARE(stored.persons[0].firstName, Repeat(QChar(0x00C9), 15));
    // The phone number is 16 characters long with its blanks. It is shortened by dropping the
    // blanks, no digit is lost, and so it does not appear among the cut fields below.
    QCOMPARE(stored.persons[0].phones[0].number, QStringLiteral("+41441234567"));
    QCOMPARE(stored.persons[0].ssn, QStringLiteral("123456789"));
    // The place names the person with the full names from the file, not with the cut ones, so the
    // user can find the card again.
    const QString who = QStringLiteral("Line 1 (%1 %2)")
                            .arg(Repeat(QChar(0x00C9), 40), Repeat(QLatin1Char('L'), 16));
    QCOMPARE(report.notes.Entries(ImportNotes::Kind::Cut),
             (QStringList{QStringLiteral("FirstName: cut to 15 characters"),
                          QStringLiteral("LastName: cut to 15 characters"),
                          QStringLiteral("SSN: cut to 9 characters")}));
    QCOMPARE(report.notes.Places(ImportNotes::Kind::Cut, QStringLiteral("SSN")), QStringList{who});
    QVERIFY2(report.Summary().contains(QStringLiteral("Cut to the entry limits:\n  FirstName: 1 "
                                                      "value cut to 15 characters (") +
                                       who + QLatin1Char(')')),
             qPrintable(report.Summary()));
}

// The seeded IDs leave gaps, which new records must fill before going past the highest one.
void TestExchange::importTakesLowestFreeIds() {
    BookFixture book;
    Seed(book,
         {Persons({1, 2, 4}),
          QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (2, 'B')"),
          QStringLiteral("INSERT INTO Dependent (DependentID, PersonID) VALUES (1, 1), (3, 1)")});
    ReadResult records;
    records.book = SampleBook();
    zuk::Database db;
    zuk::Error error;
    QVERIFY(db.Open(book.DbPath(), &error));
    ImportReport report;
    QVERIFY(ImportRecords(db, records, &report, &error));
    db.Close();
    // Persons 1, 2 and 4 were there, so the four new ones get 3, 5, 6 and 7.
    QCOMPARE(Ids(book.DbPath(), QStringLiteral("SELECT ID FROM Person ORDER BY ID")),
             (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    // Business 2 was there, so the three new ones get 1, 3 and 4.
    QCOMPARE(Ids(book.DbPath(), QStringLiteral("SELECT BusinessID FROM Business ORDER BY 1")),
             (QList<int>{1, 2, 3, 4}));
    // Dependents 1 and 3 were there, both of person 1. The six new ones take 2, 4, 5, 6, 7 and 8,
    // two each for the new persons 3, 5 and 6. They must carry the newly given person IDs; the
    // bare person 7 has none.
    QCOMPARE(Ids(book.DbPath(), QStringLiteral("SELECT PersonID FROM Dependent ORDER BY "
                                               "DependentID")),
             (QList<int>{1, 3, 1, 3, 5, 5, 6, 6}));
    QCOMPARE(Ids(book.DbPath(), QStringLiteral("SELECT DependentID FROM Dependent ORDER BY 1")),
             (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

void TestExchange::importRefusesPersonPastLimit_data() {
    QTest::addColumn<QString>("fileName");
    QTest::newRow("vCard") << QStringLiteral("many.vcf");
    QTest::newRow("CSV") << QStringLiteral("many.csv");
}

void TestExchange::importRefusesPersonPastLimit() {
    QFETCH(QString, fileName);
    AddressBook many;
    // One person more than the book has IDs for. The loop below runs up to and including
    // MaxRecordId for that reason.
    many.persons.resize(MaxRecordId + 1);
    for (int i = 0; i <= MaxRecordId; ++i) {
        many.persons[static_cast<size_t>(i)].firstName = QStringLiteral("P%1").arg(i + 1);
        many.persons[static_cast<size_t>(i)].lastName = QStringLiteral("Many");
    }
    BookFixture book;
    const QString file = book.Dir() + QLatin1Char('/') + fileName;
    WriteFile(file, fileName.endsWith(QLatin1String(".csv")) ? WriteCsv(many) : WriteVCards(many));
    ImportReport report;
    QString error;
    // Too many persons are no error: the import succeeds, keeps what fits and reports the rest.
    QVERIFY2(ImportFile(book.DbPath(), file, &report, &error), qPrintable(error));
    QCOMPARE(report.added.persons, MaxRecordId);
    QCOMPARE(report.personsRefused, 1);
    QCOMPARE(report.Summary(),
             QStringLiteral("Imported from %1:\n32767 persons, 0 businesses and 0 dependents "
                            "added.\n\nThe address book holds at most 32767 persons: 1 person "
                            "was not added.")
                 .arg(fileName));
    // The highest ID is used as well, so the limit is inclusive.
    QCOMPARE(Ids(book.DbPath(), QStringLiteral("SELECT MAX(ID) FROM Person")),
             QList<int>{MaxRecordId});
}

void TestExchange::csvFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::newRow("plain") << QStringLiteral("a,b,c\r\n1,2,3\r\n")
                           << QList<QStringList>{{"a", "b", "c"}, {"1", "2", "3"}};
    QTest::newRow("quoted comma and quote") << QStringLiteral("\"x, y\",\"say \"\"hi\"\"\",z\n")
                                            << QList<QStringList>{{"x, y", "say \"hi\"", "z"}};
    // The line break within quotes belongs to the field and stays CRLF. The text ends without a
    // line break after a quoted empty field, which must still count as a field.
    QTest::newRow("line break in field") << QStringLiteral("\"one\r\ntwo\",3\r\nlast,\"\"")
                                         << QList<QStringList>{{"one\r\ntwo", "3"}, {"last", ""}};
    // Two commas separate three empty fields, so this line is a row, unlike the blank line in the
    // next case.
    QTest::newRow("empty fields") << QStringLiteral(",,\n") << QList<QStringList>{{"", "", ""}};
    QTest::newRow("blank line skipped")
        << QStringLiteral("a\n\nb\n") << QList<QStringList>{{"a"}, {"b"}};
}

void TestExchange::csvFields() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    const std::vector<QStringList> parsed = ParseCsvRows(text);
    QCOMPARE(QList<QStringList>(parsed.begin(), parsed.end()), rows);
    // written fields read back the same
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& field : row) {
            fields << CsvField(field);
        }
        // The fields are joined without a line end, so the parser also has to finish a row at the
        // end of the text.
        const std::vector<QStringList> back = ParseCsvRows(fields.join(QLatin1Char(',')));
        if (row != QStringList{"", "", ""}) {
            QCOMPARE(back.front(), row);
        }
    }
}

void TestExchange::csvForeignHeaders() {
    // The data begins with a UTF-8 byte order mark, which must not become part of the first column
    // name. The mark is a literal of its own because the F of First is a hexadecimal digit and
    // would otherwise continue the escape before it. The last two rows hold a company without a
    // person and nothing at all.
    const QByteArray data =
        "\xEF\xBB\xBF"
        "First Name,Last Name,Company,Business Street,Business Street 2,Business City,"
        "Business State,Business Postal Code,Business Country/Region,Home Phone,Mobile Phone,"
        "Business Fax,E-mail Address,Birthday,Notes,Categories,Web Page,Spouse's Name\r\n"
        "Ana,Lópes,\"Foo, Inc.\",1 Main St,Suite 2,Lisboa,,1000-001,Portugal,111,222,333,"
        "ana@x.pt,4/12/1980,\"multi\nline\",VIP,x.pt,Rui\r\n"
        ",,Lone Company,,,,,,,,,,,,,,,\r\n"
        ",,,,,,,,,,,,,,,,,\r\n";
    const ReadResult r = ReadCsv(data);
    // The other columns are recognized although their names differ from those in CsvHeader. Only
    // Categories has no field in the book.
    QCOMPARE(r.notes.Entries(ImportNotes::Kind::Ignored),
             QStringList{QStringLiteral("column Categories")});
    QCOMPARE(r.book.persons.size(), size_t(1));
    const PersonRecord& p = r.book.persons[0];
    QCOMPARE(p.firstName, QStringLiteral("Ana"));
    QCOMPARE(p.lastName, QStringLiteral("Lópes"));
    QCOMPARE(p.company, QStringLiteral("Foo, Inc."));
    QCOMPARE(p.addressOne, QStringLiteral("1 Main St"));
    QCOMPARE(p.addressTwo, QStringLiteral("Suite 2"));
    QCOMPARE(p.city, QStringLiteral("Lisboa"));
    QCOMPARE(p.zipCode, QStringLiteral("1000-001"));
    QCOMPARE(p.country, QStringLiteral("Portugal"));
    // The types come from the column names: Home Phone gives Home, Mobile Phone gives Cellular and
    // Business Fax gives Fax. The numbers take the slots in the order of the columns.
    QCOMPARE(p.phones[0], (Phone{QStringLiteral("111"), QStringLiteral("Home")}));
    QCOMPARE(p.phones[1], (Phone{QStringLiteral("222"), QStringLiteral("Cellular")}));
    QCOMPARE(p.phones[2], (Phone{QStringLiteral("333"), QStringLiteral("Fax")}));
    QCOMPARE(p.email, QStringLiteral("ana@x.pt"));
    QCOMPARE(p.internet, QStringLiteral("x.pt"));
    // A date with slashes is read with the month first, so 4/12/1980 is the 12th of April.
    QCOMPARE(p.birthMonth, QStringLiteral("April"));
    QCOMPARE(p.birthDate, 12);
    QCOMPARE(p.birthYear, QStringLiteral("1980"));
    QCOMPARE(p.memo, QStringLiteral("multi\nline"));
    // A row with a company and no name of a person becomes a business.
    QCOMPARE(r.book.businesses.size(), size_t(1));
    QCOMPARE(p.dependents.size(), size_t(1)); // the spouse named in the row
    QCOMPARE(p.dependents[0].firstName, QStringLiteral("Rui"));
    QVERIFY(p.dependents[0].spouse);
    QCOMPARE(r.book.businesses[0].businessName, QStringLiteral("Lone Company"));
    // The row of empty fields gives no record, and it isn't counted as skipped either.
    QCOMPARE(r.notes.Skipped(), 0);

    ImportReport report;
    // Nothing is imported here. The report is filled by hand to check how Summary words the notes
    // of the reader.
    report.file = QStringLiteral("/tmp/x/contacts.csv");
    report.notes.Append(r.notes);
    // Categories counts 1 because only the first row has a value there, VIP. The empty ones in the
    // other rows are no loss and are not counted.
    QVERIFY2(report.Summary().endsWith(QStringLiteral(
                 "\n\nIgnored, with the number of values (no place in the book): column "
                 "Categories (1).")),
             qPrintable(report.Summary()));
}

void TestExchange::unknownFormatRefused() {
    BookFixture book;
    ImportReport report;
    QString error;
    // The content begins like a vCard, but the file name alone decides the format, so the import
    // must refuse it.
    WriteFile(book.Dir() + QStringLiteral("/x.txt"), "BEGIN:VCARD\r\n");
    QVERIFY(!ImportFile(book.DbPath(), book.Dir() + QStringLiteral("/x.txt"), &report, &error));
    QVERIFY(error.contains(QStringLiteral("not a vCard (.vcf) or CSV (.csv) file")));
    QString message;
    // The export goes by the file name as well and has no format for .doc.
    QVERIFY(!ExportFile(book.DbPath(), book.Dir() + QStringLiteral("/x.doc"), &message));
}

// Makes a main with a QCoreApplication, so the tests run without a display. The moc file has to be
// included after the class, because a class with Q_OBJECT defined in a source file gets its
// meta-object code from there.
QTEST_GUILESS_MAIN(TestExchange)
#include "tst_exchange.moc"

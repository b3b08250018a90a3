// Import of the files other programs write, and of files that are no such thing: every value
// read lands in the book or is named in the summary.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/StoredBook.h"
#include "common/TestFiles.h"
#include "data/Database.h"
#include "data/Progress.h"
#include "exchange/BookExchange.h"
#include "exchange/Csv.h"
#include "exchange/VCard.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zuk::exchange;

namespace {

// Joins the parts that are there, so that one string covers partial dates: no year gives "April
// 12", a day alone gives "12", and nothing at all gives an empty string. Day 0 stands for no day.
QString Birthday(const QString& month, int day, const QString& year) {
    QStringList parts;
    if (!month.isEmpty()) {
        parts << month;
    }
    if (day > 0) {
        parts << QString::number(day);
    }
    if (!year.isEmpty()) {
        parts << year;
    }
    return parts.join(QLatin1Char(' '));
}

// Lists the filled slots in slot order as number/type. A phone without a type keeps its slash, as
// in "+74955550100/", so a lost type shows up in a comparison.
QString Numbers(const std::array<Phone, PhoneCount>& phones) {
    QStringList numbers;
    for (const Phone& phone : phones) {
        if (!phone.number.isEmpty()) {
            numbers << phone.number + QLatin1Char('/') + phone.type;
        }
    }
    return numbers.join(QLatin1Char(' '));
}

// A file imported into a new book: the book, the summary and the error.
struct Imported {
    // Stays false when ImportFile refuses the file; summary and book are filled in either way, so
    // a test can also check that a failed import stored nothing.
    bool ok = false;
    // Read back from the database after the import, so it shows what was stored and not just what
    // was parsed.
    AddressBook book;
    QString summary;
    QString error;
    ImportReport report;
};

// The fixture is local and its book goes with it at the return, so everything a test may want to
// look at is copied into the result first.
Imported Import(const QString& file, zuk::Progress* progress = nullptr) {
    BookFixture book;
    Imported out;
    out.ok = ImportFile(book.DbPath(), file, &out.report, &out.error, progress);
    out.summary = out.report.Summary();
    out.book = StoredBook(book.DbPath());
    return out;
}

// The name matters as much as the bytes: its extension decides whether they are read as vCards or
// as CSV. The folder is removed at the return, when Import has finished with the file.
Imported ImportBytes(const QString& name, const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString file = dir.filePath(name);
    WriteFile(file, bytes);
    return Import(file);
}

// Gives one entry for each person, with the dependents joined on by plus signs: Di with the
// dependent Ed becomes "Di+Ed". This shows in one comparison whom a dependent was attached to.
QStringList FirstNames(const AddressBook& book) {
    QStringList names;
    for (const PersonRecord& p : book.persons) {
        QString name = p.firstName;
        for (const DependentRecord& d : p.dependents) {
            name += QLatin1Char('+') + d.firstName;
        }
        names << name;
    }
    return names;
}

// Stops the work after its first step.
class CancelAtOnce : public zuk::Progress {
protected:
    void OnStep() override { Cancel(); }
};

struct Run {
    // Stays -1 if the program did not finish in time, and becomes -2 if it crashed or was killed
    // by a signal; other values are its own exit code.
    int code = -1;
    QString err;
};

// The program itself, under a shell that sets a limit first.
Run Quorvane(const QString& limit, const QStringList& args) {
    QProcess process;
    // With -c, bash takes the first argument after the command text as $0 and the rest as $@, so
    // paths with blanks need no quoting. The limit set first is inherited through exec, which puts
    // the program in the shell's place, so the exit status is the program's own. The test process
    // itself stays unlimited.
    process.start(
        QStringLiteral("/bin/bash"),
        QStringList{QStringLiteral("-c"), limit + QStringLiteral("; exec \"$0\" \"$@\""),
                    qEnvironmentVariable("ZUK_TEST_BIN_DIR") + QStringLiteral("/quorvane")} +
            args);
    Run run;
    // Waits up to two minutes, since the program may have thousands of rows to import.
    if (process.waitForFinished(120000)) {
        run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        run.err = QString::fromUtf8(process.readAllStandardError());
    }
    return run;
}

} // namespace

// Most tests go through Import or ImportBytes, which use a new book for each call and read it
// back. Tests of a single rule call ReadCsv, MonthNumber or FittingPhone with no book at all.
// Those that need a file-size limit run the program as a process of its own, and the round-trip,
// cancel and old-book tests keep a fixture because they use the same book more than once.
class TestImport : public QObject {
    Q_OBJECT
private slots:
    void commonLayouts_data();
    void commonLayouts();
    void formattedAddress_data();
    void formattedAddress();
    void encodings_data();
    void encodings();
    void months_data();
    void months();
    void csvBirthdays_data();
    void csvBirthdays();
    void fittingPhone_data();
    void fittingPhone();
    void longNumbersStayApart();
    void badRows_data();
    void badRows();
    void noRecordsIsAnError_data();
    void noRecordsIsAnError();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void fileSizeLimitIsAnError();
    void indexesAndTriggersKept_data();
    void indexesAndTriggersKept();
    void formulaTextsExportedSafely();
    void cancelKeepsWhatWasRead();
    void exportOfBookBeforeUids();
};

// Each row names one record of a file and what must be stored for it; the file is imported again
// for each row. Names are matched as first name, blank, last name, or as the whole business name.
// An empty summary list means that only the record is checked.
void TestImport::commonLayouts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name"); // the record: a person's first and last name, or a business
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("zip");
    QTest::addColumn<QString>("phones"); // number/type of each phone
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("summary"); // what the summary must name

    // the desktop mail program: every value quoted, Windows-1252, home and business addresses
    QTest::newRow("desktop mail, a person with both addresses")
        << "layout-desktopmail.csv"
        << "Jürgen Müller"
        << "Lindenstraße 5"
        << "80331"
        << "+49 89 1234567/Home +491715550100/Cellular"
        << "July 4 1975"
        << "Met at the fair\nWork phone: +1-555-555-0101;ext=22"
        << QStringList{"column Business Street: 1 value left out: AddressOne was filled from "
                       "Home Street first (Line 2 (Jürgen Müller): \"Leopoldstraße 12\")",
                       "column Business Postal Code: 1 value", "column Job Title (1)",
                       "Phone numbers: 1 value too long for the 14-character box (Line 2 "
                       "(Jürgen Müller): +1-555-555-0101;ext=22)"};
    // From the same file as the row before, but with no home address to prefer, so the business
    // address is the one that lands in the book.
    QTest::newRow("desktop mail, a person with a business address only")
        << "layout-desktopmail.csv"
        << "Émile Zola"
        << "1 rue de la Paix"
        << "75002"
        << "+33612345678/Cellular" << QString() << QString() << QStringList();
    // For a business the preference turns round: the work address is taken, and the home city is
    // the value that is named as left out.
    QTest::newRow("desktop mail, a business: its work address first")
        << "layout-desktopmail.csv"
        << "Café Ödön"
        << "Domkloster 4"
        << "50667"
        << "+492215550101/Fax +492215550100/Work" << QString() << QString()
        << QStringList{"column Home City: 1 value left out: City was filled from Business City "
                       "first (Line 4 (Café Ödön): \"Bonn\")"};
    QTest::newRow("desktop mail in German, semicolons")
        << "layout-desktopmail-de.csv"
        << "Grete Weiß"
        << "Hauptstraße 1"
        << "50667"
        << "0221 5550198/Home 0171 5550199/Cellular"
        << "April 12 1980" << QString() << QStringList{"column Kategorien (1)"};
    // The note holds the very character that separates the columns, and a line break too. Both
    // have to survive inside the quoted value without starting a new column or row.
    QTest::newRow("desktop mail in German, a note with a semicolon")
        << "layout-desktopmail-de.csv"
        << "Otto Groß"
        << "Am Markt 2"
        << "53111"
        << "0228 5550100/Work"
        << "March 1 1950"
        << "Mehrzeilig;\nmit Semikolon" << QStringList();
    // webmail: UTF-16, numbered addresses with their types, several values in one cell
    QTest::newRow("webmail, the home address of a person")
        << "layout-webmail.csv"
        << "Ana Lópes"
        << "Rua das Flores 7"
        << "4050-262"
        << "+34600111222/Cellular +351215550100/Work +34600333444/Cellular"
        << "April 12 1980"
        << "Prefers e-mail"
        << QStringList{"column Address 1 - Street: 1 value left out: AddressOne was filled from "
                       "Address 2 - Street first",
                       "column E-mail 1 - Value: 1 value left out: the book keeps one e-mail "
                       "address (Line 2 (Ana Lópes): \"ana.lopes@example.com\")",
                       "column Organization 1 - Title (1)"};
    // The number with its extension comes to exactly 14 characters, the size of the box, so it is
    // stored as a phone and not moved to the memo.
    QTest::newRow("webmail, a year-less birthday and an extension")
        << "layout-webmail.csv"
        << "Zoë Saldaña" << QString() << QString() << "5555550142x301/Home"
        << "July 4" << QString() << QStringList();
    // a mail client's address book: tabs, numeric months, Mobile Number, second address line
    QTest::newRow("mail client, tabs and a numeric month")
        << "layout-mailclient.csv"
        << "Bo Ångström"
        << "Storgatan 1"
        << "111 22"
        << "+46855501234/Home +46705550123/Cellular"
        << "July 21 1969"
        << "Sauna on Fridays"
        << QStringList{"column Work Address: 1 value left out",
                       "column Secondary Email: 1 value left out"};
    // The preference for a home address must not lose a work address that stands alone. The
    // birthday has no year, and none may be made up.
    QTest::newRow("mail client, a work address only") << "layout-mailclient.csv"
                                                      << "Li Wei"
                                                      << "88 Century Ave"
                                                      << "200120"
                                                      << "+8613912345678/Cellular"
                                                      << "November 3" << QString() << QStringList();
    // another webmail: short headers, Latin-1, LF line ends, named months
    QTest::newRow("webmail 2, a named month")
        << "layout-webmail2.csv"
        << "José Muñoz"
        << "Calle Mayor 3"
        << "28013"
        << "+34915550100/Home +34612345678/Cellular"
        << "March 5 1985"
        << "Camino 2019" << QStringList{"column Anniversary (1)"};
    QTest::newRow("webmail 2, a day and a short month")
        << "layout-webmail2.csv"
        << "Ann Lee"
        << "500 Market St"
        << "94105"
        << "+14155550199/Work"
        << "January 12" << QString() << QStringList();
    // vCards of a phone (2.1), a desktop address book (3.0) and 4.0
    QTest::newRow("phone vCard 2.1, a nested card")
        << "layout-phone21.vcf"
        << "Jürgen Müller"
        << "Lindenstraße 5"
        << "80331"
        << "+491715550100/Cellular +49 89 1234567/Home"
        << "July 4 1975"
        << "first line\r\nsecond line\nWork phone: +49 89 555 0100 ext. 4711"
        << QStringList{"Line 17: a card inside the card that begins on line 1, left out",
                       "PHOTO (1)", "name prefix of N (1)",
                       "The file held 1 NUL byte (the first on line 25)"};
    // The card after the one with the nested card: a card or byte that is left out must not take
    // its neighbour along.
    QTest::newRow("phone vCard 2.1, a NUL byte left out")
        << "layout-phone21.vcf"
        << "Ida Berg" << QString() << QString() << "0171 5550111/Cellular" << QString() << QString()
        << QStringList();
    // The record is looked up as John Appleseed, while the summary names the card as John Q.
    // Appleseed. The second address and e-mail have no place in the book, so they have to be
    // named.
    QTest::newRow("desktop vCard 3.0, grouped labels")
        << "layout-desktop30.vcf"
        << "John Appleseed"
        << "12 Elm Street"
        << "62704"
        << "+14085550100/Cellular +14085550101/Work +14085550102/Fax"
        << "February 24 1955"
        << "Likes hiking, climbing; and tea"
        << QStringList{"TITLE (1)", "unit of ORG (1)",
                       "ADR: 1 value left out: the book keeps one address (Line 1 (John Q. "
                       "Appleseed): 1 Example Way, Cupertino, CA, 95014, USA)",
                       "EMAIL: 1 value left out"};
    // A card for a company has to become a business record; the lookup by name would not find it
    // as a person.
    QTest::newRow("desktop vCard 3.0, a company card")
        << "layout-desktop30.vcf"
        << "Łukasz Bakery"
        << "ul. Długa 3"
        << "80-827"
        << "+48585550100/Work +48585550101/Fax" << QString() << QString() << QStringList();
    // The group card in this file is not a contact and must be reported with its line and name
    // instead of being stored as a person.
    QTest::newRow("vCard 4.0, a home address and a tel: URI")
        << "layout-contacts40.vcf"
        << "Zoë Saldaña"
        << "7 Ocean Ave"
        << "90401"
        << "+15555550100/Cellular"
        << "April 12"
        << "Work phone: +1-555-555-0101;ext=22"
        << QStringList{"Line 24 (Friends): a group of contacts, not a contact; left out",
                       "ANNIVERSARY (1)", "GENDER (1)"};
    QTest::newRow("vCard 4.0, an organization's work address")
        << "layout-contacts40.vcf"
        << "Ωmega Works"
        << "2 Main St"
        << "10432"
        << "+302105550100/Work" << QString() << QString() << QStringList();
}

// The list must keep the order in which formattedAddress() puts the fields together, with an empty
// string for a part the address does not have.
void TestImport::formattedAddress_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("address"); // lines one and two, city, state, ZIP, country
    QTest::newRow("city, state and ZIP")
        << "Zoë Saldaña"
        << QStringList{"1600 Ocean Ave", "Apt 4", "Santa Monica", "CA", "90401", "USA"};
    // The postal code stands before the city here and there is no state, so the parts cannot be
    // told by their position alone.
    QTest::newRow("postal code before the city")
        << "Jürgen Müller"
        << QStringList{"Lindenstraße 5", "", "München", "", "80331", "Deutschland"};
    // "SW1A 2AA" has to stay one postal code; split at its blank, half of it would end up in the
    // city.
    QTest::newRow("postal code of two words")
        << "Ann Lee"
        << QStringList{"Flat 2", "10 Downing St", "London", "", "SW1A 2AA", "United Kingdom"};
    // Without a postal code there is nothing to tell street from city, so no field is filled by a
    // guess, and the whole text is named in the summary instead.
    QTest::newRow("no postal code: left out")
        << "Bo Ångström" << QStringList{"", "", "", "", "", ""};
}

// A webmail layout with a whole address in one cell, its parts on lines: each part lands in its
// field, and an address whose parts cannot be told apart is named in the summary.
void TestImport::formattedAddress() {
    QFETCH(QString, name);
    QFETCH(QStringList, address);
    const Imported imported = Import(QFINDTESTDATA("data/layout-webmail3.csv"));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    // Checks that the address that could not be split did not cost its person the record.
    QCOMPARE(imported.book.persons.size(), size_t(4));
    for (const PersonRecord& p : imported.book.persons) {
        if (p.firstName + QLatin1Char(' ') + p.lastName == name) {
            QCOMPARE(
                (QStringList{p.addressOne, p.addressTwo, p.city, p.state, p.zipCode, p.country}),
                address);
        }
    }
    QVERIFY2(imported.summary.contains(QStringLiteral(
                 "column Address 1 - Formatted: 1 value left out: its street, city and postal "
                 "code could not be told apart (Line 13 (Bo Ångström): \"Storgatan, Sverige\")")),
             qPrintable(imported.summary));
    // A name followed by a bare count, as in "column Job Title (1)", is how the summary lists
    // columns the book has no field for. This column was used, so it must not appear in that form.
    QVERIFY2(!imported.summary.contains(QStringLiteral("Formatted (")),
             qPrintable(imported.summary));
}

// Each address, postal code, mobile number and birthday of the files lands in the book, and
// what does not is named in the summary.
void TestImport::commonLayouts() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, zip);
    QFETCH(QString, phones);
    QFETCH(QString, birthday);
    QFETCH(QString, memo);
    QFETCH(QStringList, summary);
    const Imported imported = Import(QFINDTESTDATA(QStringLiteral("data/") + file));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    // Without this flag, a record missing from the book would pass, because neither loop would
    // compare anything.
    bool found = false;
    for (const PersonRecord& p : imported.book.persons) {
        if (p.firstName + QLatin1Char(' ') + p.lastName != name) {
            continue;
        }
        found = true;
        QCOMPARE(p.addressOne, address);
        QCOMPARE(p.zipCode, zip);
        QCOMPARE(Numbers(p.phones), phones);
        QCOMPARE(Birthday(p.birthMonth, p.birthDate, p.birthYear), birthday);
        QCOMPARE(p.memo, memo);
    }
    // Businesses are searched as well, since a row does not say which kind it expects. They have
    // no birthday to compare.
    for (const BusinessRecord& b : imported.book.businesses) {
        if (b.businessName != name) {
            continue;
        }
        found = true;
        QCOMPARE(b.addressOne, address);
        QCOMPARE(b.zipCode, zip);
        QCOMPARE(Numbers(b.phones), phones);
        QCOMPARE(b.memo, memo);
    }
    QVERIFY2(found, qPrintable(name));
    // Looks for fragments, because the summary covers the whole file and also names values of
    // records that other rows check.
    for (const QString& text : summary) {
        QVERIFY2(imported.summary.contains(text), qPrintable(imported.summary));
    }
}

void TestImport::encodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The last name has letters that Windows-1252 lacks, such as Ł and ź, so a wrong guess at the
    // encoding cannot give the right text by chance.
    const QString text = QStringLiteral("First Name,Last Name\r\nZoë,Ångström-Łódź\r\n");
    // The encoder writes no byte order mark unless told to, so the rows below put one in front by
    // hand, and the last row really has none.
    auto utf16 = [&text](QStringConverter::Encoding e) {
        QStringEncoder encoder(e);
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with a mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16LE with a mark")
        << QByteArray("\xFF\xFE") + utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16BE with a mark")
        << QByteArray("\xFE\xFF") + utf16(QStringConverter::Utf16BE);
    // Nothing announces the encoding here: it has to be told from the bytes, where each plain
    // letter is followed by a zero byte.
    QTest::newRow("UTF-16LE without a mark") << utf16(QStringConverter::Utf16LE);
}

void TestImport::encodings() {
    QFETCH(QByteArray, bytes);
    const ReadResult r = ReadCsv(bytes);
    QCOMPARE(r.book.persons.size(), size_t(1));
    QCOMPARE(r.book.persons[0].firstName, QStringLiteral("Zoë"));
    QCOMPARE(r.book.persons[0].lastName, QStringLiteral("Ångström-Łódź"));
    // one-byte text that is not UTF-8 is Windows-1252
    const ReadResult cp = ReadCsv("First Name,Company\r\nZo\xEB,Caf\xE9 \x80 \x96 Co\r\n");
    QCOMPARE(cp.book.persons[0].firstName, QStringLiteral("Zoë"));
    // The bytes 80 and 96 tell Windows-1252 from Latin-1: they are the euro sign and the en dash
    // in the first, but control characters in the second.
    QCOMPARE(cp.book.persons[0].company, QStringLiteral("Café € – Co"));
}

void TestImport::months_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("month"); // 0: not a month
    QTest::newRow("number") << "7" << 7;
    QTest::newRow("number, two digits") << "07" << 7;
    QTest::newRow("name") << "July" << 7;
    // Neither case nor a closing dot may matter, as exports write short months in several ways.
    QTest::newRow("abbreviation with a dot") << "jul." << 7;
    QTest::newRow("German name") << "M\u00e4rz" << 3;
    QTest::newRow("German May") << "Mai" << 5;
    QTest::newRow("past December") << "13" << 0;
    // A month number has at most two digits; "007" is refused although its value would be 7.
    QTest::newRow("three digits") << "007" << 0;
    // Could be the start of March as well as of May, so it is no month rather than a guess.
    QTest::newRow("too short to tell") << "Ma" << 0;
    // Contains "march" but does not begin with it, so a search anywhere in the text would wrongly
    // give 3.
    QTest::newRow("no month") << "Smarch" << 0;
}

void TestImport::months() {
    QFETCH(QString, text);
    QFETCH(int, month);
    QCOMPARE(MonthNumber(text), month);
}

void TestImport::csvBirthdays_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("birthday"); // empty: none read
    QTest::newRow("ISO") << "1980-04-12"
                         << "April 12 1980";
    // Whatever follows the date is dropped; the time must not shift the day or spoil the date.
    QTest::newRow("ISO with a time") << "1980-04-12T00:00:00Z"
                                     << "April 12 1980";
    // A part out of range discards the whole date: the year and the day are not kept on their own.
    // The same goes for the days 0 and 32 below.
    QTest::newRow("ISO, no such month") << "1980-13-01"
                                        << "";
    QTest::newRow("ISO, day 0") << "1980-04-00"
                                << "";
    QTest::newRow("ISO, day 32") << "1980-04-32"
                                 << "";
    // The month starts with the letter O, not a zero, so the cell is no ISO date and is not
    // repaired.
    QTest::newRow("ISO, a letter") << "1980-O4-12"
                                   << "";
    QTest::newRow("no year") << "--04-12"
                             << "April 12";
    // Both 4 and 12 could be the month. With slashes the month is taken to come first, which gives
    // April 12 and not December 4.
    QTest::newRow("month first") << "4/12/1980"
                                 << "April 12 1980";
    // 25 cannot be a month, so the order is turned round and the day is read first.
    QTest::newRow("day first") << "25/12/1980"
                               << "December 25 1980";
    // Dots mean that the day comes first: the same 12 and 4 that a slash date would read as
    // December 4 give April 12 here.
    QTest::newRow("dots") << "12.04.1980"
                          << "April 12 1980";
    QTest::newRow("named month") << "April 12, 1980"
                                 << "April 12 1980";
    // The year stays as the two digits in the file; no century is added.
    QTest::newRow("short year") << "12-Apr-80"
                                << "April 12 80";
    // A lone number is kept as the day, without a month or a year.
    QTest::newRow("a day alone") << "12"
                                 << "12";
}

// The birthday forms of other programs' CSV files, and some that are no date.
void TestImport::csvBirthdays() {
    QFETCH(QString, cell);
    QFETCH(QString, birthday);
    // The cell is quoted because one form has a comma in it: unquoted, "April 12, 1980" would
    // split and lose its year to the next column.
    const ReadResult r =
        ReadCsv((QStringLiteral("First Name,Birthday\r\nAnn,\"%1\"\r\n").arg(cell)).toUtf8());
    QCOMPARE(r.book.persons.size(), size_t(1));
    const PersonRecord& p = r.book.persons.front();
    QCOMPARE(Birthday(p.birthMonth, p.birthDate, p.birthYear), birthday);
}

void TestImport::fittingPhone_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("fitting"); // empty: kept whole in the memo
    // Exactly 14 characters, so it is kept as written, brackets and blank included.
    QTest::newRow("fits as it is") << "(555) 123-4567"
                                   << "(555) 123-4567";
    // 15 characters as written, one too many; without the dashes it is 12 and fits.
    QTest::newRow("international with dashes") << "+1-555-555-0100"
                                               << "+15555550100";
    QTest::newRow("international with blanks") << "+7 495 555 0100"
                                               << "+74955550100";
    // Together with the row above, this shows why a number is not cut: the first 14 characters of
    // both are "+7 495 555 010", so two people's numbers would become the same one.
    QTest::newRow("the next number stays another") << "+7 495 555 0101"
                                                   << "+74955550101";
    QTest::newRow("extension that fits") << "(555) 555-0142 x301"
                                         << "5555550142x301";
    // Shortened it would be "+15555550101x22", 15 characters, still one too many. Dropping the
    // extension would give another number, so the result is empty and the caller keeps the text
    // whole.
    QTest::newRow("extension that does not fit") << "+1-555-555-0101;ext=22" << QString();
    QTest::newRow("ext. and blanks") << "+49 89 555 0100 ext. 4711" << QString();
    // Without the dashes this would come to just 14 characters, but its letters are neither digits
    // nor an extension mark, so it is not squeezed into the box.
    QTest::newRow("letters of a word") << "1-800-FLOWERS-NOW" << QString();
    // The digits and the plus sign alone make 16 characters, so leaving out blanks and brackets is
    // not enough.
    QTest::newRow("too many digits") << "+49 (0) 89 1234 5678 90" << QString();
}

void TestImport::fittingPhone() {
    QFETCH(QString, number);
    QFETCH(QString, fitting);
    QCOMPARE(FittingPhone(number), fitting);
}

// Long numbers are never cut into other numbers: two numbers stay two, a cell of several
// numbers fills the free slots, and what has no slot is kept whole in the memo.
void TestImport::longNumbersStayApart() {
    const Imported vcard =
        ImportBytes(QStringLiteral("n.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\n"
                                             "TEL;TYPE=WORK:+1-555-555-0100\r\n"
                                             "TEL;TYPE=WORK:+1-555-555-0101;ext=22\r\n"
                                             "TEL:+7 495 555 0100\r\nTEL:+7 495 555 0101\r\n"
                                             "END:VCARD\r\n");
    QVERIFY2(vcard.ok, qPrintable(vcard.error));
    const PersonRecord& ann = vcard.book.persons.at(0);
    // The two numbers without a type keep an empty type. The work number with the extension takes
    // up no slot, so the others close up behind the first.
    QCOMPARE(Numbers(ann.phones), QStringLiteral("+15555550100/Work +74955550100/ "
                                                 "+74955550101/"));
    QCOMPARE(ann.memo, QStringLiteral("Work phone: +1-555-555-0101;ext=22"));

    QStringList eight;
    for (int i = 0; i < 8; ++i) {
        // Both markers take the same digit: 0 gives an ending of 200, 1 gives 211 and 7 gives 277,
        // so the eight numbers all differ and their order can be seen.
        eight << QStringLiteral("+34 600 111 2%1%1").arg(i);
    }
    const Imported csv = ImportBytes(QStringLiteral("n.csv"),
                                     QStringLiteral("Name,Phone 1 - Type,Phone 1 - Value\r\nBo Ray,"
                                                    "Mobile,%1\r\n")
                                         .arg(eight.join(QStringLiteral(" ::: ")))
                                         .toUtf8());
    QVERIFY2(csv.ok, qPrintable(csv.error));
    const PersonRecord& bo = csv.book.persons.at(0);
    // The one cell holds eight numbers parted by ":::", and its type, Mobile, applies to each as
    // Cellular. The first six fill the slots in order, shortened from 15 characters to 12.
    QCOMPARE(Numbers(bo.phones),
             QStringLiteral("+34600111200/Cellular +34600111211/Cellular +34600111222/Cellular "
                            "+34600111233/Cellular +34600111244/Cellular +34600111255/Cellular"));
    // The two left over go to the memo with their blanks as in the file, since the memo has no
    // 14-character limit to shorten them for.
    QCOMPARE(bo.memo, QStringLiteral("Cellular phone: +34 600 111 266\nCellular phone: +34 600 "
                                     "111 277"));
    QVERIFY(csv.summary.contains(QStringLiteral("Phone numbers: 2 values past the sixth")));
}

void TestImport::badRows_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("persons"); // first names, each with "+" and its dependents
    QTest::addColumn<QStringList>("left");    // the rows left out, as the summary names them
    QTest::newRow("a kind that is none, and its dependent")
        << QByteArray("Kind,First Name,Last Name,Notes\r\nPerson,Ann,Lee,\"two\r\nlines\"\r\n"
                      "Vendor,Bob,Ray,\r\nDependent,Cy,Ray,\r\nPerson,Di,Fox,\r\n"
                      "Dependent,Ed,Fox,\r\n")
        << QStringList{"Ann", "Di+Ed"}
        << QStringList{"Line 4 (Bob Ray): kind \"Vendor\" is not Person, Business or Dependent, "
                       "row left out",
                       "Line 5 (Cy Ray): a dependent whose person row was left out"};
    QTest::newRow("a quote out of place swallows no row")
        << QByteArray("First Name,Last Name,City\nAnn,\"Lee,Paris\nBob,Ray,Rome\nCy,Doe,\"Oslo\"\n")
        << QStringList{"Bob", "Cy"}
        << QStringList{"Line 2: text after a closing quote (a quote out of place), row left out"};
    QTest::newRow("a quote never closed")
        << QByteArray("First Name,Last Name\nAnn,\"Lee\nBob,Ray\n") << QStringList{"Bob"}
        << QStringList{"Line 2: a quote that is never closed, row left out"};
    QTest::newRow("a dependent first, a row without a name")
        << QByteArray("Kind,First Name,City\nDependent,Cy,\nPerson,,Paris\nPerson,Ann,Rome\n")
        << QStringList{"Ann"}
        << QStringList{"Line 2 (Cy): a dependent without a person row above it",
                       "Line 3: no name, row left out"};
    // The third line is 10 bytes over the limit. It is given up as a single row, and reading goes
    // on at the next line with Bob.
    QTest::newRow("a line longer than a row may be")
        << QByteArray("First Name\nAnn\n") + QByteArray(CsvScanner::MaxRowBytes + 10, 'x') +
               QByteArray("\nBob\n")
        << QStringList{"Ann", "Bob"} << QStringList{"Line 3: a row longer than 8 MB, row left out"};
}

// A bad row is left out whole and named with its line; the rows after it are read as rows.
void TestImport::badRows() {
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, persons);
    QFETCH(QStringList, left);
    const Imported imported = ImportBytes(QStringLiteral("bad.csv"), csv);
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QCOMPARE(FirstNames(imported.book), persons);
    // The whole list is compared, so a row left out without need fails the test as surely as one
    // that is not reported.
    QCOMPARE(imported.report.notes.SkippedLines(), left);
    QVERIFY(imported.summary.contains(left.first()));
}

void TestImport::noRecordsIsAnError_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty vCard file") << "a.vcf" << QByteArray() << "a.vcf holds no cards";
    QTest::newRow("text, no card")
        << "b.vcf" << QByteArray("Hello\nthere\n") << "b.vcf holds no cards";
    QTest::newRow("empty CSV file") << "c.csv" << QByteArray() << "c.csv holds no records";
    QTest::newRow("a header row alone")
        << "d.csv" << QByteArray("First Name,Last Name\r\n") << "d.csv holds no records";
    // There was a row, but nothing in it to keep. The error has to carry the list of rows left
    // out, as the user would otherwise not learn why nothing came in.
    QTest::newRow("every row left out")
        << "e.csv" << QByteArray("First Name,City\r\n,Paris\r\n")
        << "e.csv holds no records: nothing was imported.\n\n1 entry left out:\n  Line 2: no "
           "name, row left out";
}

void TestImport::noRecordsIsAnError() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const Imported imported = ImportBytes(name, bytes);
    QVERIFY(!imported.ok);
    // Compares the start only, so a message may go on after the part a row gives.
    QVERIFY2(imported.error.startsWith(error), qPrintable(imported.error));
    QVERIFY(imported.book.persons.empty());
}

void TestImport::onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("kind"); // what the path names
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << "folder"
                              << "is a folder";
    // Opening a FIFO for reading waits until someone opens it for writing, so an import that
    // opened first and asked later would hang here.
    QTest::newRow("a FIFO with no writer") << "fifo"
                                           << "is a named pipe (FIFO)";
    QTest::newRow("/dev/zero") << "/dev/zero"
                               << "is a device";
    QTest::newRow("/dev/urandom") << "/dev/urandom"
                                  << "is a device";
}

// Refused at once, by what it is, before anything is read.
void TestImport::onlyRegularFilesAreRead() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.vcf"));
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // The link ends in .vcf, so its name passes as a vCard file. The check has to look at what
        // the link leads to; /dev/zero would never come to an end.
        QVERIFY(QFile::link(kind, path));
    }
    const Imported imported = Import(path);
    QVERIFY(!imported.ok);
    // The message gives the path the user chose, not the device behind the link.
    QCOMPARE(imported.error,
             QStringLiteral("%1 %2, not a file of records: nothing was imported.").arg(path, said));
}

// Under a file-size limit the book cannot grow: the command says so, exits non-zero, and the
// book is as it was.
void TestImport::fileSizeLimitIsAnError() {
    BookFixture book;
    QString csv = QStringLiteral("First Name,Last Name,Notes\r\n");
    // 3000 rows with 200 characters of notes each are 600,000 bytes of notes alone, well over the
    // 262,144 bytes that "ulimit -f 256" allows in bash, where the unit is 1024 bytes.
    for (int i = 0; i < 3000; ++i) {
        csv += QStringLiteral("Ann%1,Lee,%2\r\n").arg(i).arg(QString(200, QLatin1Char('m')));
    }
    const QString file = book.Dir() + QStringLiteral("/many.csv");
    QVERIFY(WriteFile(file, csv.toUtf8()));
    const Run run =
        Quorvane(QStringLiteral("ulimit -f 256"), {QStringLiteral("import"), file, book.Dir()});
    // Writing past the limit raises a signal that by default ends the process, which Run would
    // show as -2. An exit code of 1 means the program met the failure and reported it.
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains(QStringLiteral("file-size limit")), qPrintable(run.err));
    QVERIFY(StoredBook(book.DbPath()).persons.empty());
}

// The definitions of the book's indexes and triggers.
QStringList IndexesAndTriggers(const QString& dbPath) {
    QStringList out;
    zuk::Database db;
    zuk::Error error;
    if (!db.Open(dbPath, &error)) {
        // A book that cannot be opened gives a list with just the error text, which the caller's
        // check for more than ten entries turns into a failure.
        return {error.Description};
    }
    // Sorted by name, so that indexes dropped and built again in another order still compare as
    // equal. The sql column holds the full definition, so a change in one is noticed as well as a
    // loss.
    sqlite3_stmt* stmt = db.Prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM "
                                                   "sqlite_master WHERE type IN ('index', "
                                                   "'trigger') ORDER BY name"),
                                    {}, &error);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < 4; ++i) {
            row << zuk::Database::ColumnValue(stmt, i).toString();
        }
        out << row.join(QLatin1Char('|'));
    }
    sqlite3_finalize(stmt);
    return out;
}

void TestImport::indexesAndTriggersKept_data() {
    QTest::addColumn<int>("seeded"); // persons and businesses in the book before
    QTest::addColumn<bool>("fails"); // the import stops at the file-size limit
    QTest::newRow("new book") << 0 << false;
    QTest::newRow("book with a record") << 1 << false;
    // The sizes 0 and 1 on one side and 1500 on the other are there to take both ways of building
    // the indexes.
    QTest::newRow("book with many records") << 1500 << false;
    QTest::newRow("new book, failed import") << 0 << true;
}

// An import into a book of few records builds its indexes after the rows, into a larger one
// row by row: afterwards, and after a failed import, the book has the same indexes and
// triggers as before, their contents whole, and a row added later still gets a UID of its own.
void TestImport::indexesAndTriggersKept() {
    QFETCH(int, seeded);
    QFETCH(bool, fails);
    BookFixture book;
    if (seeded > 0) {
        // Counts from 1 to the seeded number inside SQLite, so 1500 records take one statement for
        // each table. Adding 5000 puts their IDs at 5001 and up, away from the low free ones that
        // the import hands out.
        const QString rows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + "
                                            "1 FROM n WHERE i < %1) ")
                                 .arg(seeded);
        Seed(book, {rows + QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) SELECT "
                                          "i + 5000, 'Émile', 'Zola' FROM n"),
                    rows + QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) "
                                          "SELECT i + 5000, 'Café Ödön' FROM n")});
    }
    const QStringList before = IndexesAndTriggers(book.DbPath());
    // Guards the comparison below: two empty lists, or the same open error twice, would otherwise
    // count as unchanged.
    QVERIFY(before.size() > 10);
    QString csv = QStringLiteral("Kind,First Name,Last Name,Company,Birthday,Notes\r\n");
    // Every third row is a business, which makes 1000 businesses and 2000 persons. The month is i
    // % 9 + 1, from 1 to 9, so the zero written before it always gives two digits.
    for (int i = 0; i < 3000; ++i) {
        csv += QStringLiteral("%1,Ann%2,Lee%3,Firma %4,1980-0%5-02,%6\r\n")
                   .arg(i % 3 == 0 ? QStringLiteral("Business") : QStringLiteral("Person"))
                   .arg(i)
                   .arg(i % 17)
                   .arg(i % 5)
                   .arg(i % 9 + 1)
                   .arg(QString(fails ? 200 : 10, QLatin1Char('m')));
    }
    const QString file = book.Dir() + QStringLiteral("/many.csv");
    QVERIFY(WriteFile(file, csv.toUtf8()));
    // In place of a limit, "true" is a shell command that does nothing, so both cases run through
    // the same command line.
    const Run run = Quorvane(fails ? QStringLiteral("ulimit -f 256") : QStringLiteral("true"),
                             {QStringLiteral("import"), file, book.Dir()});
    QCOMPARE(run.code, fails ? 1 : 0);
    QCOMPARE(IndexesAndTriggers(book.DbPath()), before);

    zuk::Database db;
    zuk::Error error;
    QVERIFY(db.Open(book.DbPath(), &error));
    // The definitions can be right while an index lacks rows; this check also compares the entries
    // of the indexes with their tables.
    QCOMPARE(db.Scalar(QStringLiteral("PRAGMA integrity_check"), {}, &error).toString(),
             QStringLiteral("ok"));
    // A failed import must leave no rows behind. Otherwise the 2000 persons of the file are added
    // to those seeded.
    QCOMPARE(db.Scalar(QStringLiteral("SELECT count(*) FROM Person"), {}, &error).toInt(),
             fails ? 0 : 2000 + seeded);
    // The file has "Lee3", so the comparison must ignore case. It holds that name in 177 rows, 59
    // of them businesses, which leaves 118 persons to find.
    const QString lee3 = QStringLiteral("SELECT count(*) FROM Person %1 WHERE LastName = 'LEE3'");
    // INDEXED BY makes SQLite use this index or fail, while NOT INDEXED reads the table itself.
    // Equal counts show that the index holds the imported rows.
    const int found =
        db.Scalar(lee3.arg(QStringLiteral("INDEXED BY idxPersonLastName")), {}, &error).toInt();
    QCOMPARE(found, db.Scalar(lee3.arg(QStringLiteral("NOT INDEXED")), {}, &error).toInt());
    QCOMPARE(found > 0, !fails);
    // The statement gives no Uid, as other SQL might not, so the book has to fill one in by
    // itself. This would fail if an import dropped a trigger and did not put it back.
    QVERIFY(db.Execute(QStringLiteral("INSERT INTO Person (ID, FirstName) VALUES (30000, 'New')"),
                       &error));
    QCOMPARE(
        db.Scalar(QStringLiteral("SELECT length(Uid) FROM Person WHERE ID = 30000"), {}, &error)
            .toInt(),
        36);
}

// Texts a spreadsheet would run as formulas go out with an apostrophe before them, and come
// back as they were.
void TestImport::formulaTextsExportedSafely() {
    BookFixture from;
    {
        zuk::Database db;
        zuk::Error error;
        QVERIFY(db.Open(from.DbPath(), &error));
        // The records are handed over directly instead of through a CSV file, whose reader treats
        // a leading apostrophe specially and could change the texts before the test begins.
        ReadResult records;
        PersonRecord p;
        p.firstName = QStringLiteral("Ann");
        p.company = QStringLiteral("=1+1");
        p.addressOne = QStringLiteral("+41 street");
        p.city = QStringLiteral("-minus");
        p.state = QStringLiteral("@home");
        p.addressTwo = QStringLiteral("\tTab");
        // Already looks like a protected formula. It goes out with a second apostrophe, as
        // "''=kept", so that taking one off on the way back restores it.
        p.country = QStringLiteral("'=kept");
        // Nothing here could run as a formula, so no apostrophe is added, and on the way back the
        // one it has must not be removed.
        p.plannerNotes = QStringLiteral("'plain");
        p.memo = QStringLiteral("=HYPERLINK(\"http://x\")\r\nline");
        records.book.persons.push_back(p);
        ImportReport report;
        QVERIFY2(ImportRecords(db, records, &report, &error), qPrintable(error.Description));
    }
    const AddressBook stored = StoredBook(from.DbPath());
    const QString file = from.Dir() + QStringLiteral("/out.csv");
    QString message;
    QVERIFY2(ExportFile(from.DbPath(), file, &message), qPrintable(message));
    QFile out(file);
    QVERIFY(out.open(QIODevice::ReadOnly));
    const QByteArray text = out.readAll();
    // The commas on both sides make each match a whole cell. The cells with the tab and the line
    // break are quoted as well, and the apostrophe stands inside the quotes, where it becomes part
    // of the value.
    for (const char* cell :
         {",'=1+1,", ",'+41 street,", ",'-minus,", ",'@home,", ",\"'\tTab\",", ",''=kept,",
          ",'plain,", ",\"'=HYPERLINK(\"\"http://x\"\")\r\nline\","}) {
        QVERIFY2(text.contains(cell), cell);
    }
    BookFixture to;
    ImportReport report;
    QString error;
    QVERIFY2(ImportFile(to.DbPath(), file, &report, &error), qPrintable(error));
    // Compared with what the first book stored and not with the record built above, so anything
    // the import itself may change does not count against the export.
    QCOMPARE(StoredBook(to.DbPath()).persons, stored.persons);
}

// A cancelled import keeps the records read before the Cancel and says where it stopped; a
// cancelled export leaves the file it was to write as it was.
void TestImport::cancelKeepsWhatWasRead() {
    BookFixture book;
    QString csv = QStringLiteral("First Name,Last Name,Notes\r\n");
    for (int i = 0; i < 2000; ++i) {
        csv += QStringLiteral("Ann%1,Lee,%2\r\n").arg(i).arg(QString(100, QLatin1Char('m')));
    }
    const QString file = book.Dir() + QStringLiteral("/many.csv");
    QVERIFY(WriteFile(file, csv.toUtf8()));
    ImportReport report;
    QString error;
    CancelAtOnce cancel;
    // A cancelled import still counts as a success; the report's flag, not the result, tells that
    // it stopped early.
    QVERIFY2(ImportFile(book.DbPath(), file, &report, &error, &cancel), qPrintable(error));
    QVERIFY(report.cancelled);
    const int kept = static_cast<int>(StoredBook(book.DbPath()).persons.size());
    // Neither end would prove anything: 0 would mean that the rows read were thrown away, and 2000
    // that the Cancel came to nothing.
    QVERIFY2(kept > 0 && kept < 2000, qPrintable(QString::number(kept)));
    // The report must count what is really stored, not what the file holds.
    QCOMPARE(report.added.persons, kept);
    QVERIFY2(report.Summary().startsWith(QStringLiteral("The import from many.csv was cancelled "
                                                        "at line %1;")
                                             .arg(report.cancelledAtLine)),
             qPrintable(report.Summary()));

    const QString target = book.Dir() + QStringLiteral("/out.vcf");
    QVERIFY(WriteFile(target, "what was there"));
    QString message;
    CancelAtOnce cancelExport;
    // Unlike the import, a cancelled export returns false, as half a file is of no use. The old
    // content checked below must not have been touched by then.
    QVERIFY(!ExportFile(book.DbPath(), target, &message, &cancelExport));
    QVERIFY2(message.startsWith(QStringLiteral("The export was cancelled")), qPrintable(message));
    QFile kept2(target);
    QVERIFY(kept2.open(QIODevice::ReadOnly));
    QCOMPARE(kept2.readAll(), QByteArray("what was there"));
}

// A book from before UIDs, exported without being changed: every card still has a UID, the
// same from one export to the next.
void TestImport::exportOfBookBeforeUids() {
    BookFixture book;
    {
        // The block closes the database before the file is hashed and exported, so that no open
        // connection can change the file afterwards.
        zuk::Database db;
        zuk::Error error;
        QVERIFY(db.Open(book.DbPath(), &error));
        QVERIFY2(db.ExecuteScript(
                     BeforeUidsSql() +
                         QStringLiteral(
                             "INSERT INTO Person (ID, FirstName) VALUES (1, 'Ann'), (2, 'Bo');"
                             "INSERT INTO Business (BusinessID, BusinessName) VALUES (1, 'Shop');"
                             "INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                             "(1, 1, 'Cy'); PRAGMA user_version = 2;"),
                     &error),
                 qPrintable(error.Description));
    }
    const QByteArray before = FileHash(book.DbPath());
    // Two exports of the same unchanged book, each with its UIDs in file order. A UID made at
    // random for each export would differ between the lists.
    QStringList uids[2];
    for (QStringList& list : uids) {
        const QString file = book.Dir() + QStringLiteral("/out.vcf");
        QString message;
        QVERIFY2(ExportFile(book.DbPath(), file, &message), qPrintable(message));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Splitting at the line feed leaves the carriage return at the end of each line, and
        // trimmed() takes it off. The first four characters are the "UID:" itself.
        for (const QByteArray& line : in.readAll().split('\n')) {
            if (line.startsWith("UID:")) {
                list << QString::fromUtf8(line.mid(4).trimmed());
            }
        }
    }
    // Two persons, one business and one dependent make four. The IDs overlap, as person, business
    // and dependent each have a 1, so a UID derived from the number alone would show up as a
    // duplicate on the next line.
    QCOMPARE(uids[0].size(), 4);
    QCOMPARE(uids[0].removeDuplicates(), 0);
    QCOMPARE(uids[1], uids[0]);
    QCOMPARE(FileHash(book.DbPath()), before); // read, not upgraded
}

// Starts without a GUI application object, so these tests run where there is no display.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"

// Our vCard export read by other programs Debian packages: khard (every card, with its UID)
// and abook.
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/StoredBook.h"
#include "data/Database.h"
#include "exchange/BookExchange.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace zuk::exchange;

namespace {

// Exports a small book full of accented letters, commas and quotes as vCard, then has two outside
// command-line programs read it and compares what they found with what the book stored. Export
// builds the book, saves it and returns the file with the UID and name of each card; each test
// starts from its own call of it. Program runs the reader with its home, configuration and cache
// folders pointed into a temporary folder and with a UTF-8 locale, so the user's own address books
// stay out of the result. Need has to find the program first, and a missing one fails the test.
ProgramRun Program(const QString& program, const QStringList& args, const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return RunProcess(program, args, env, {}, 60000);
}

// The result is empty when the program is not on the PATH. The callers check for that with
// QVERIFY, so a missing program counts as a failure and the warning tells which package to
// install.
QString Need(const char* program, const char* package) {
    const QString path = QStandardPaths::findExecutable(QLatin1String(program));
    if (path.isEmpty()) {
        qWarning("%s is missing: install the Debian package %s (tools/install-deps.sh)", program,
                 package);
    }
    return path;
}

PersonRecord Person(const QString& first, const QString& last) {
    PersonRecord p;
    p.firstName = first;
    p.lastName = last;
    p.addressOne = QStringLiteral("12 Elm St, Apt 4");
    p.city = QStringLiteral("Zürich");
    p.zipCode = QStringLiteral("8001");
    p.phones[0] = {QStringLiteral("+41 44 123 45"), QStringLiteral("Cellular")};
    p.email = first.toLower() + QStringLiteral("@example.org");
    p.birthMonth = QStringLiteral("March");
    p.birthDate = 14;
    p.birthYear = QStringLiteral("1968");
    // The text holds the characters that vCard has to escape: semicolon, comma, backslash and line
    // break. The 120 é at its end take two bytes each in UTF-8, 240 in all, which is well past the
    // 75 octets at which a vCard line is folded.
    p.memo =
        QStringLiteral("A memo; with, signs \\ and a line\nbreak ") + QString(120, QChar(0xE9));
    return p;
}

// A book of persons (with dependents) and businesses, exported as vCard: the file, and the
// UID and full name of each card in its order.
struct Exported {
    QString file;
    // Each person is followed by their dependents, and the businesses come last. The abook test
    // compares names in this order.
    QList<std::pair<QString, QString>> cards;
};

// The UIDs are read back from the stored book, because the records built here have none. Two
// persons, one dependent and one business make four cards. A failed import or export prints a
// warning and still returns, which leaves it to the checks in the tests to fail.
Exported Export(BookFixture& book) {
    ReadResult records;
    PersonRecord emile = Person(QStringLiteral("Émile"), QStringLiteral("Ångström"));
    DependentRecord spouse;
    spouse.firstName = QStringLiteral("Łukasz");
    spouse.lastName = QStringLiteral("Ångström");
    spouse.spouse = true;
    emile.dependents.push_back(spouse);
    records.book.persons = {emile, Person(QStringLiteral("Zoë"), QStringLiteral("O'Brien"))};
    BusinessRecord shop;
    shop.businessName = QStringLiteral("Bäckerei Müller, \"Fresh\"");
    shop.phones[0] = {QStringLiteral("031 000 00 00"), QStringLiteral("Work")};
    records.book.businesses = {shop};
    zuk::Database db;
    zuk::Error error;
    ImportReport report;
    if (!db.Open(book.DbPath(), &error) || !ImportRecords(db, records, &report, &error)) {
        qWarning("%s", qPrintable(error.Description));
    }
    // The import connection is closed first; StoredBook and ExportFile both work from the path.
    db.Close();
    const AddressBook stored = StoredBook(book.DbPath());
    Exported out;
    for (const PersonRecord& p : stored.persons) {
        out.cards << std::pair{p.uid, p.firstName + QLatin1Char(' ') + p.lastName};
        for (const DependentRecord& d : p.dependents) {
            out.cards << std::pair{d.uid, d.firstName + QLatin1Char(' ') + d.lastName};
        }
    }
    for (const BusinessRecord& b : stored.businesses) {
        out.cards << std::pair{b.uid, b.businessName};
    }
    out.file = book.Dir() + QStringLiteral("/export.vcf");
    QString message;
    if (!ExportFile(book.DbPath(), out.file, &message)) {
        qWarning("%s", qPrintable(message));
    }
    return out;
}

} // namespace

class TestInterop : public QObject {
    Q_OBJECT
private slots:
    void khardListsEveryCard();
    void abookReadsEveryCard();
};

// khard keeps one card in each file of a folder, as a synced address book does: our export,
// cut into its cards, is listed whole, each card with its UID and name, without a complaint.
void TestInterop::khardListsEveryCard() {
    const QString khard = Need("khard", "khard");
    QVERIFY(!khard.isEmpty());
    BookFixture book;
    const Exported exported = Export(book);
    QCOMPARE(exported.cards.size(), 4);
    QFile in(exported.file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray all = in.readAll();
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("contacts"));
    QVERIFY(QDir().mkpath(folder));
    const QList<QByteArray> cards = all.split('\n');
    QByteArray card;
    int n = 0;
    for (const QByteArray& line : cards) {
        // Splitting took the line feed away, so it is put back. A carriage return stays part of
        // the line, and the card is written with the line ends it was exported with.
        card += line + '\n';
        if (line.startsWith("END:VCARD")) {
            // The number is raised before it is used, so the files are 1.vcf, 2.vcf and so on, and
            // n ends as the number of cards. What follows the last END:VCARD is not written.
            QFile out(folder + QStringLiteral("/%1.vcf").arg(++n));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(card);
            card.clear();
        }
    }
    QCOMPARE(n, exported.cards.size());
    const QString config = home.filePath(QStringLiteral("khard.conf"));
    QFile conf(config);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("[addressbooks]\n[[book]]\npath = %1\n[general]\ndefault_action = "
                              "list\n")
                   .arg(folder)
                   .toUtf8());
    // Closing writes out the buffered text, which khard must find in the file when it starts.
    conf.close();
    const ProgramRun run =
        Program(khard,
                {QStringLiteral("-c"), config, QStringLiteral("list"), QStringLiteral("--parsable"),
                 QStringLiteral("--fields"), QStringLiteral("uid,name")},
                home.path());
    QCOMPARE(run.code, 0);
    QVERIFY2(run.err.trimmed().isEmpty(), qPrintable(run.err));
    QStringList listed = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList wanted;
    for (const auto& [uid, name] : exported.cards) {
        wanted << uid + QLatin1Char('\t') + name;
    }
    // Both lists are sorted because khard may list in an order of its own. A missing, extra or
    // doubled card still makes them differ.
    listed.sort();
    wanted.sort();
    QCOMPARE(listed, wanted);
}

// abook converts our vCard file into its own book: an entry for every card, with the name,
// and the first person's e-mail address, postal code and mobile number.
void TestInterop::abookReadsEveryCard() {
    const QString abook = Need("abook", "abook");
    QVERIFY(!abook.isEmpty());
    BookFixture book;
    const Exported exported = Export(book);
    QTemporaryDir home;
    const QString out = home.filePath(QStringLiteral("converted"));
    const ProgramRun run =
        Program(abook,
                {QStringLiteral("--convert"), QStringLiteral("--informat"), QStringLiteral("vcard"),
                 QStringLiteral("--infile"), exported.file, QStringLiteral("--outformat"),
                 QStringLiteral("abook"), QStringLiteral("--outfile"), out},
                home.path());
    QCOMPARE(run.code, 0);
    QFile converted(out);
    QVERIFY(converted.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(converted.readAll());
    QStringList names;
    QStringList first; // the fields of the first entry
    int entries = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // A section header opens an entry, except for [format], which describes the file. The
        // count goes up before the line is stored below, so the first entry's lines are those read
        // while it is 1.
        if (line.startsWith(QLatin1Char('[')) && line != QLatin1String("[format]")) {
            ++entries;
        } else if (line.startsWith(QLatin1String("name="))) {
            // abook keeps the backslash of an escaped comma (as vCard 3.0 writes it) in FN
            names << line.mid(5).replace(QStringLiteral("\\,"), QStringLiteral(","));
        }
        if (entries == 1) {
            first << line;
        }
    }
    QStringList wanted;
    for (const auto& [uid, name] : exported.cards) {
        wanted << name;
    }
    QCOMPARE(names, wanted);
    for (const char* field :
         {"email=émile@example.org", "zip=8001", "mobile=+41 44 123 45", "city=Zürich"}) {
        // The list is searched for a whole line, so zip=80010 would not pass for zip=8001.
        QVERIFY2(first.contains(QString::fromUtf8(field)), qPrintable(first.join('\n')));
    }
}

// The guiless main makes an application object that needs no display. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestInterop)
#include "tst_interop.moc"

/*
 * Makes a new address book in a directory and, as a separate step, fills an existing one with
 * sample records. CreateNewBook makes the directory if needed, creates the database file, has the
 * schema written through Database and Schema, and then copies the built-in help pages beside it.
 * AddSampleRecords opens a book under the same file name, so it has to come after a book was made,
 * and inserts its rows in one transaction. Both report their outcome as a translated text through
 * an optional message pointer as well as by their result.
 */
#include "data/NewBook.h"

#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zuk {

namespace {

// Both public functions join this name to the directory they are given, so changing it here
// changes where a book is made and where the samples look for it.
const QString DbName = QStringLiteral("ZUK.mdb");
const QString HelpName = QStringLiteral("ZUKHelp.html");

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Writes a file readable and writable by its owner only.
bool WritePrivateFile(const QString& path, const QByteArray& data, QString* why) {
    const QByteArray name = QFile::encodeName(path);
    // The mode passed to open counts only when the file is created, and the umask can narrow it;
    // the fchmod below asks for 0600 on a file that was already there as well. O_TRUNC replaces
    // the contents of an older help file of the same name.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600);
    // One write may take fewer bytes than asked, so done counts what has been written. For 10,000
    // bytes of which the first call takes 4,096, the next starts at offset 4,096 and asks for
    // 5,904.
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same range is
            // tried again.
            if (errno == EINTR) {
                continue;
            }
            *why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

// SQLite can keep a write-ahead log and its shared-memory index beside the database under these
// suffixes. The result of each removal is ignored, since the side files need not exist.
void RemoveDatabaseFiles(const QString& path) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        QFile::remove(path + suffix);
    }
}

} // namespace

// The result tells whether the database was made: it is true even when the help could not be
// written, and then only the message says so. Each failure before that point returns false, and a
// file that already has the book's name is left alone.
bool CreateNewBook(const QString& dir, QString* message) {
    QString local;
    // Gives every branch a string to write to, so none of them has to test message for null.
    QString& msg = message ? *message : local;
    // An empty path would make QDir stand for the current directory, and a book would be made
    // wherever the program was started.
    if (dir.trimmed().isEmpty()) {
        msg = QCoreApplication::translate("NewBook",
                                          "No directory was named for the new address book.");
        return false;
    }
    // Makes the path absolute and resolves "." and ".." in its text: run from /srv,
    // "books/../home" becomes /srv/home. The messages then show the full place.
    const QString absDir = QDir::cleanPath(QDir(dir).absolutePath());
    const QFileInfo dirInfo(absDir);
    // A path that does not exist yet passes this test, because mkpath below creates it along with
    // missing parents.
    if (dirInfo.exists() && !dirInfo.isDir()) {
        msg = QCoreApplication::translate(
                  "NewBook", "'%1' is a file, not a directory; no address book was made.")
                  .arg(Native(absDir));
        return false;
    }
    if (!QDir().mkpath(absDir)) {
        msg = QCoreApplication::translate("NewBook", "The directory '%1' could not be created.")
                  .arg(Native(absDir));
        return false;
    }
    const QString dbPath = absDir + QDir::separator() + DbName;
    const QFileInfo dbInfo(dbPath);
    // exists() follows a symbolic link and is false when its target is gone, so isSymLink() is
    // asked too; a dangling link also counts as a name already taken.
    if (dbInfo.exists() || dbInfo.isSymLink()) {
        msg = QCoreApplication::translate(
                  "NewBook", "'%1' already exists. It was left as it is; no new address book was "
                             "made there.")
                  .arg(Native(dbPath));
        return false;
    }

    // Made exclusively, so a file that appears meanwhile is never overwritten.
    const QByteArray name = QFile::encodeName(dbPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // errno is copied at once, because the calls that build the message may change it.
        const int e = errno;
        // EEXIST means the name was taken between the check above and this open, so the user gets
        // the same text as from that check.
        msg = e == EEXIST
                  ? QCoreApplication::translate("NewBook",
                                                "'%1' already exists. It was left as it is; no new "
                                                "address book was made there.")
                        .arg(Native(dbPath))
                  : QCoreApplication::translate("NewBook", "'%1' could not be created: %2")
                        .arg(Native(dbPath), QString::fromLocal8Bit(std::strerror(e)));
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);

    {
        Database db;
        Error error;
        // OpenNew needs the empty file created above, and Schema::Create needs the open
        // connection; if the first fails, the second is not run and error still holds the first
        // failure.
        if (!db.OpenNew(dbPath, &error) || !Schema::Create(db, &error)) {
            // The connection is closed before its files are deleted. Deleting them cannot hit an
            // older book, because the exclusive open has shown that this call created the file.
            db.Close();
            RemoveDatabaseFiles(dbPath);
            msg = QCoreApplication::translate("NewBook",
                                              "The address book '%1' could not be made: %2")
                      .arg(Native(dbPath), error.Description);
            return false;
        }
    }

    // The help in every language the program has, so the book's copy serves each of its users.
    const QStringList helpNames =
        QDir(QStringLiteral(":/help")).entryList({QStringLiteral("ZUKHelp*.html")}, QDir::Files);
    // Holds the reason for the first help failure and also ends the copy loop: once it has text,
    // no further page is tried. Pages copied before that stay in place.
    QString why;
    if (!helpNames.contains(HelpName)) {
        why = QCoreApplication::translate("NewBook", "the program's help text is missing");
    }
    for (qsizetype i = 0; why.isEmpty() && i < helpNames.size(); ++i) {
        QFile help(QStringLiteral(":/help/") + helpNames.at(i));
        if (!help.open(QIODevice::ReadOnly)) {
            why = QCoreApplication::translate("NewBook", "the program's help text is missing");
        } else {
            // The result is not needed here, since a failed write leaves its reason in why, which
            // the loop condition tests.
            WritePrivateFile(absDir + QDir::separator() + helpNames.at(i), help.readAll(), &why);
        }
    }
    if (!why.isEmpty()) {
        msg = QCoreApplication::translate(
                  "NewBook", "A new address book was made in '%1', but its help file could not "
                             "be written: %2")
                  .arg(Native(absDir), why);
        // The book is complete and usable without its help, so this counts as success and the
        // database is kept.
        return true;
    }
    // Both places are filled by one call to arg, so a directory name that itself contains "%2" is
    // not altered by a second replacement.
    msg = QCoreApplication::translate(
              "NewBook", "A new, empty address book was made in '%1'. Start it with: quorvane %2")
              .arg(Native(absDir), Native(absDir));
    return true;
}

// Adds either all the sample records or none. The IDs are fixed numbers from the tables below,
// which lets a dependent name its person by ID. The book must already exist, because Open does not
// create one.
bool AddSampleRecords(const QString& dir, QString* message) {
    QString local;
    QString& msg = message ? *message : local;
    Database db;
    Error error;
    const QString dbPath = QDir::cleanPath(QDir(dir).absolutePath()) + QDir::separator() + DbName;
    if (!db.Open(dbPath, &error)) {
        msg = error.Description;
        return false;
    }

    // Month is a name and the year is text, while the day is a number; the rows below follow the
    // member order, so a new member has to be added at the same place in each row.
    struct Person {
        int id;
        const char *first, *middle, *last, *addr1, *addr2, *city, *state, *zip, *country;
        const char *phone1, *type1, *phone2, *type2, *company, *month;
        int day;
        const char *year, *email, *notes, *memo;
    };
    static const Person persons[] = {
        {1,
         "Alice",
         "M",
         "Abernathy",
         "12 Orchard Lane",
         "",
         "Springfield",
         "IL",
         "62704",
         "",
         "(217) 555-0143",
         "Home",
         "(217) 555-0190",
         "Work",
         "Brightwell Insurance",
         "March",
         14,
         "1968",
         "alice@example.org",
         "Book club on Tuesdays",
         "Prefers calls after 6 pm."},
        {2,
         "Brian",
         "",
         "Castellano",
         "88 Harbor View Rd",
         "Apt 4B",
         "Portland",
         "ME",
         "04101",
         "",
         "(207) 555-0117",
         "Cellular",
         "",
         "",
         "Castellano Boats",
         "July",
         2,
         "1975",
         "brian@example.net",
         "",
         ""},
        {3,
         "Chloe",
         "R",
         "Dunmore",
         "5 Kestrel Close",
         "",
         "Leeds",
         "West Yorkshire",
         "LS6 2AB",
         "United Kingdom",
         "0113 496 0000",
         "Home",
         "",
         "",
         "",
         "November",
         30,
         "1982",
         "",
         "Send cards early",
         "Met at the 2019 conference."},
        {4,
         "Daniel",
         "",
         "Eriksen",
         "301 Pine Street",
         "Suite 12",
         "Boulder",
         "CO",
         "80302",
         "",
         "(303) 555-0166",
         "Work",
         "(303) 555-0122",
         "Fax",
         "Eriksen & Vale",
         "January",
         9,
         "1959",
         "d.eriksen@example.com",
         "",
         ""},
        {5,
         "Grace",
         "L",
         "Okafor",
         "47 Magnolia Ave",
         "",
         "Savannah",
         "GA",
         "31401",
         "",
         "(912) 555-0108",
         "Home",
         "(912) 555-0175",
         "Cellular",
         "",
         "May",
         21,
         "1990",
         "",
         "",
         ""},
    };
    struct Dependent {
        int id, personId;
        const char *first, *last;
        int spouse;
        const char* month;
        int day;
        const char* year;
    };
    // The second number is the ID of a row in persons: Robert and Emma belong to person 1, Ingrid
    // to 4 and Samuel to 5. The number after the last name is 1 for a spouse, otherwise 0.
    static const Dependent dependents[] = {
        {1, 1, "Robert", "Abernathy", 1, "August", 3, "1966"},
        {2, 1, "Emma", "Abernathy", 0, "February", 18, "1998"},
        {3, 4, "Ingrid", "Eriksen", 1, "October", 11, "1961"},
        {4, 5, "Samuel", "Okafor", 0, "December", 25, "2015"},
    };
    struct Business {
        int id;
        const char *name, *contact, *account, *addr1, *city, *state, *zip, *phone1, *type1, *phone2,
            *type2, *email, *internet, *notes;
    };
    static const Business businesses[] = {
        {1, "Acme Hardware", "Pat Lindqvist", "AC-20931", "400 Main Street", "Springfield", "IL",
         "62701", "(217) 555-0100", "Work", "(217) 555-0101", "Fax", "orders@example.com",
         "www.example.com", "Open Sundays"},
        {2, "Blue Heron Dental", "Dr. Mara Quinn", "", "19 Lakeside Dr", "Portland", "ME", "04102",
         "(207) 555-0150", "Work", "", "", "", "", "Check-up every 6 months"},
        {3, "City Library", "Front Desk", "Card 55120", "1 Library Plaza", "Boulder", "CO", "80302",
         "(303) 555-0199", "Work", "", "", "", "", ""},
    };

    // Wraps a UTF-8 literal as a string value, so a zip code such as "04101" is handed over with
    // its leading zero.
    auto text = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    // Declared after db, so it is destroyed first, and a rollback on an early return still has its
    // Database to work on.
    Transaction tx(db);
    // ok carries the first failure through the three loops: if Begin or an insert fails, the
    // remaining inserts are skipped and error keeps that failure's description.
    bool ok = tx.Begin(&error);
    for (const Person& p : persons) {
        if (!ok) {
            break;
        }
        // Of the 32 columns, 21 are bound and the other 11 are written in the SQL text:
        // AddressList as 1, phones 3 to 6 with their types, SSN and Internet as empty text. The
        // values must stay in the order of the question marks.
        ok = db.Execute(
            QStringLiteral(
                "INSERT INTO Person (ID, FirstName, MiddleName, LastName, AddressOne, AddressTwo, "
                "City, State, ZipCode, Country, AddressList, PhoneNumber1, PhoneType1, "
                "PhoneNumber2, PhoneType2, PhoneNumber3, PhoneType3, PhoneNumber4, PhoneType4, "
                "PhoneNumber5, PhoneType5, PhoneNumber6, PhoneType6, Company, BirthMonth, "
                "BirthDate, BirthYear, SSN, Email, Internet, PlannerNotes, Memo) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '', '', '', '', '', '', '', '', "
                "?, ?, ?, ?, '', ?, '', ?, ?)"),
            {p.id,           text(p.first), text(p.middle), text(p.last),  text(p.addr1),
             text(p.addr2),  text(p.city),  text(p.state),  text(p.zip),   text(p.country),
             text(p.phone1), text(p.type1), text(p.phone2), text(p.type2), text(p.company),
             text(p.month),  p.day,         text(p.year),   text(p.email), text(p.notes),
             text(p.memo)},
            &error);
    }
    // The persons are inserted first, so every PersonID given here refers to a record already in
    // the transaction.
    for (const Dependent& d : dependents) {
        if (!ok) {
            break;
        }
        ok = db.Execute(QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, "
                                       "MiddleName, LastName, Spouse, BirthMonth, BirthDate, "
                                       "BirthYear, SSN, Memo) VALUES (?, ?, ?, '', ?, ?, ?, ?, "
                                       "?, '', '')"),
                        {d.id, d.personId, text(d.first), text(d.last), d.spouse, text(d.month),
                         d.day, text(d.year)},
                        &error);
    }
    for (const Business& b : businesses) {
        if (!ok) {
            break;
        }
        // Here 15 of 27 columns are bound; the second address line, the country, phones 3 to 6 and
        // Memo are fixed as empty text, and AddressList as 1.
        ok = db.Execute(
            QStringLiteral(
                "INSERT INTO Business (BusinessID, BusinessName, ContactPerson, AccountNumber, "
                "AddressOne, AddressTwo, City, State, ZipCode, Country, AddressList, "
                "PhoneNumber1, PhoneType1, PhoneNumber2, PhoneType2, PhoneNumber3, PhoneType3, "
                "PhoneNumber4, PhoneType4, PhoneNumber5, PhoneType5, PhoneNumber6, PhoneType6, "
                "Email, Internet, PlannerNotes, Memo) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, '', 1, "
                "?, ?, ?, ?, '', '', '', '', '', '', '', '', ?, ?, ?, '')"),
            {b.id, text(b.name), text(b.contact), text(b.account), text(b.addr1), text(b.city),
             text(b.state), text(b.zip), text(b.phone1), text(b.type1), text(b.phone2),
             text(b.type2), text(b.email), text(b.internet), text(b.notes)},
            &error);
    }
    // Commit is tried only when every insert succeeded. On the failing path the function returns
    // without a commit, and the destructor of tx rolls the rows back.
    if (!ok || !tx.Commit(&error)) {
        msg = QCoreApplication::translate("NewBook", "The sample records could not be added: %1")
                  .arg(error.Description);
        return false;
    }
    // The counts come from the array sizes, here 5, 4 and 3, so they stay right when rows are
    // added to the tables.
    msg = QCoreApplication::translate("NewBook",
                                      "Added %1 sample persons, %2 dependents and %3 businesses.")
              .arg(std::size(persons))
              .arg(std::size(dependents))
              .arg(std::size(businesses));
    return true;
}

} // namespace zuk

// Two-way sync of books with an address book on a real server (Radicale or Xandikos), which
// another client changes too.
#include "common/Reliability.h"
#include "sync/CardMapping.h"
#include "sync/SyncFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QTest>
#include <QThread>
#include <csignal>

using namespace zuk;

namespace {

// Drives syncs between local books and a DAV server that initTestCase() starts once, then compares
// the counts in the SyncSummary, the rows in the book and the cards on the server. A typical test
// takes a fresh collection from NewServerBook(), brings both sides level with a first sync,
// changes each side and syncs again; direct PutCardIn() and DeleteCard() calls play the other
// client. Records are matched by UID, because a row ID means something in one book only. CardOf()
// returns a pointer into the list it is given, or null, so that list must stay unchanged while the
// pointer is used.
const DavServer::Card* CardOf(const std::vector<DavServer::Card>& cards, const QString& uid) {
    for (const DavServer::Card& card : cards) {
        if (DavServer::UidOf(card.data) == uid) {
            return &card;
        }
    }
    return nullptr;
}

// Duplicates stay in the sorted list, so callers can compare its size with that of a set made from
// it to find a UID that occurs twice.
QStringList Uids(const std::vector<DavServer::Card>& cards) {
    QStringList uids;
    for (const DavServer::Card& card : cards) {
        uids << DavServer::UidOf(card.data);
    }
    uids.sort();
    return uids;
}

} // namespace

class TestSync : public QObject {
    Q_OBJECT

    DavServer server_;
    // Counts the collections made so far. It goes up before use, so names run book1, book2 and so
    // on, and no two calls share a collection.
    int books_ = 0;

    QUrl NewServerBook() { return server_.MakeBook(QStringLiteral("book%1").arg(++books_)); }

private slots:
    // Qt Test calls this before the other slots and runs none of them if it fails, so they can
    // rely on a started server.
    void initTestCase() {
        QString error;
        QVERIFY2(server_.Start(&error), qPrintable(error));
    }

    // The command line from the plain server URL: the address book is found, the password
    // goes to the desktop's secret store, else beside the settings (owner-only), never into
    // the settings file nor the output. Run once in a session with a keyring (see CMake).
    void commandLineKeepsThePasswordApart() {
        TestBook here;
        here.AddPerson(QStringLiteral("Cli"), QStringLiteral("Person"));
        QTemporaryDir settingsDir;
        const QString settings = settingsDir.filePath(QStringLiteral("settings.ini"));
        QStringList args{QStringLiteral("sync"), QStringLiteral("--server"),
                         server_.Root().toString()};
        // A server without a login gets neither option, and the password checks further down are
        // left out for it as well.
        if (server_.HasLogin()) {
            args << QStringLiteral("--user") << server_.User()
                 << QStringLiteral("--password-stdin");
        }
        // The program has to open the book itself, and a book in use is refused, so the test lets
        // go of it and opens it again only after the run.
        here.Close();
        // Over standard input the password does not appear in the argument list, which other
        // processes on the machine may be able to read.
        const ProgramRun run = RunProgram(QStringList(args) << here.Dir(), settings,
                                          (server_.Password() + QLatin1Char('\n')).toUtf8());
        QVERIFY(here.Reopen());
        QVERIFY2(run.code == 0, qPrintable(run.err + run.out));
        QVERIFY(run.out.contains(QLatin1String("Uploaded: 1")));
        QVERIFY(CardOf(server_.Cards(), here.Uid(QStringLiteral("Person"), 1)));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains("Server="));
        if (server_.HasLogin()) {
            QVERIFY(!content.contains(server_.Password().toUtf8()));
            QVERIFY(!run.out.contains(server_.Password()) && !run.err.contains(server_.Password()));
            const QFileInfo passwords(settingsDir.filePath(QStringLiteral("sync-passwords")));
            // Set for the run with a keyring. The lookup goes by the user name through a separate
            // program, so it does not rely on the code under test to read the password back.
            if (qEnvironmentVariableIsSet("ZUK_TEST_KEYRING")) {
                // another program finds it in the secret store; no copy in a file
                QProcess lookup;
                lookup.start(QStringLiteral("secret-tool"),
                             {QStringLiteral("lookup"), QStringLiteral("user"), server_.User()});
                QVERIFY(lookup.waitForFinished(30000));
                QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), server_.Password());
                // The whole directory is searched, not just the password file, for the password
                // both as plain text and in base64.
                for (const QFileInfo& f : QDir(settingsDir.path()).entryInfoList(QDir::Files)) {
                    QFile any(f.filePath());
                    QVERIFY(any.open(QIODevice::ReadOnly));
                    const QByteArray bytes = any.readAll();
                    QVERIFY2(!bytes.contains(server_.Password().toUtf8()) &&
                                 !bytes.contains(server_.Password().toUtf8().toBase64()),
                             qPrintable(f.fileName()));
                }
            } else {
                QVERIFY(passwords.exists());
                QCOMPARE(passwords.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                         QFile::Permissions());
            }
            // the next sync needs no password given; while the window (here: this test) has
            // the book, it is refused
            ProgramRun again = RunProgram({QStringLiteral("sync"), here.Dir()}, settings);
            // The book was reopened above and is still held by the test, so this run must fail
            // with code 1. The command names neither server nor user: the successful run after it
            // has to get both from what the first one saved.
            QCOMPARE(again.code, 1);
            QVERIFY2(again.err.contains(QLatin1String("in use")), qPrintable(again.err));
            here.Close();
            again = RunProgram({QStringLiteral("sync"), here.Dir()}, settings);
            QVERIFY2(again.code == 0, qPrintable(again.err));
        }
    }

    // A filled book goes up whole; a new book takes it down whole, households rebuilt.
    void firstSyncBothWays() {
        const QUrl book = NewServerBook();
        QVERIFY(book.isValid());
        TestBook a;
        QVERIFY(a.IsValid());
        const qint64 ann =
            a.AddPerson(QStringLiteral("Ångström"), QStringLiteral("Łukasz"),
                        {{QStringLiteral("City"), QStringLiteral("Zürich")},
                         {QStringLiteral("PhoneNumber1"), QStringLiteral("555-0100")},
                         {QStringLiteral("PhoneType1"), QStringLiteral("Home")},
                         {QStringLiteral("BirthMonth"), QStringLiteral("March")},
                         {QStringLiteral("BirthDate"), 14},
                         {QStringLiteral("Memo"), QStringLiteral("line 1\nline 2")}});
        // Dependents are records with cards of their own, so the link to their person and the
        // Spouse flag have to travel in the card for the household to be rebuilt.
        a.AddDependent(ann, QStringLiteral("Émile"), QStringLiteral("Łukasz"),
                       {{QStringLiteral("Spouse"), 1}});
        a.AddDependent(ann, QStringLiteral("Zoë"), QStringLiteral("Łukasz"));
        const qint64 bob = a.AddPerson(QStringLiteral("Bob"), QStringLiteral("Jones"));
        a.AddDependent(bob, QStringLiteral("Tim"), QStringLiteral("Jones"));
        a.AddBusiness(QStringLiteral("Café Ünter"),
                      {{QStringLiteral("ContactPerson"), QStringLiteral("Søren")}});
        a.AddPerson(QStringLiteral("NewPerson"), QString()); // the program's own placeholder

        const sync::SyncSummary up = a.Sync(server_, book);
        QVERIFY2(up.error.isEmpty(), qPrintable(up.Text()));
        // Two persons, three dependents and one business make 6; the NewPerson placeholder is the
        // seventh record and must not be sent.
        QCOMPARE(up.uploaded, 6);
        const std::vector<DavServer::Card> cards = server_.CardsOf(book);
        QCOMPARE(cards.size(), size_t(6));
        const QStringList uids = Uids(cards);
        QCOMPARE(QSet<QString>(uids.begin(), uids.end()).size(), 6);
        const DavServer::Card* annCard = CardOf(cards, a.Uid(QStringLiteral("Person"), ann));
        QVERIFY(annCard);
        QCOMPARE(DavServer::Property(annCard->data, "FN"), QStringLiteral("Ångström Łukasz"));

        TestBook b;
        const sync::SyncSummary down = b.Sync(server_, book);
        QVERIFY2(down.error.isEmpty(), qPrintable(down.Text()));
        QCOMPARE(down.downloaded, 6);
        QCOMPARE(b.PersonNames(),
                 QStringList({QStringLiteral("Bob Jones"), QStringLiteral("Ångström Łukasz")}));
        // each dependent with its own person, the spouse flag kept
        QCOMPARE(b.Count(QStringLiteral("SELECT count(*) FROM Dependent d JOIN Person p ON "
                                        "p.ID = d.PersonID WHERE p.FirstName = 'Ångström'")),
                 2);
        QCOMPARE(b.Value(QStringLiteral("SELECT p.LastName FROM Dependent d JOIN Person p ON "
                                        "p.ID = d.PersonID WHERE d.FirstName = 'Tim'"))
                     .toString(),
                 QStringLiteral("Jones"));
        QCOMPARE(b.Count(QStringLiteral("SELECT Spouse FROM Dependent WHERE FirstName = 'Émile'")),
                 1);
        QCOMPARE(
            b.Value(QStringLiteral("SELECT Memo FROM Person WHERE City = 'Zürich'")).toString(),
            QStringLiteral("line 1\nline 2"));
        QCOMPARE(b.Value(QStringLiteral("SELECT ContactPerson FROM Business")).toString(),
                 QStringLiteral("Søren"));
        // The downloaded record keeps the UID it was uploaded with, whatever its row ID in the new
        // book. Later syncs need this to pair the record with its card.
        QCOMPARE(b.Uid(QStringLiteral("Person"),
                       b.Value(QStringLiteral("SELECT ID FROM Person WHERE City = 'Zürich'"))
                           .toLongLong()),
                 a.Uid(QStringLiteral("Person"), ann));

        // nothing changed: nothing goes, nothing comes, no card is rewritten
        for (TestBook* t : {&a, &b}) {
            // The counts cannot be negative, so a sum of 0 means that each of the five is 0.
            const sync::SyncSummary again = t->Sync(server_, book);
            QCOMPARE(again.uploaded + again.downloaded + again.updated + again.deletedHere +
                         again.deletedThere,
                     0);
        }
        std::vector<DavServer::Card> after = server_.CardsOf(book);
        QCOMPARE(after.size(), cards.size());
        for (const DavServer::Card& card : cards) {
            // The etag changes with a card's content, so an equal etag shows that the repeated
            // syncs left the card as it was.
            QCOMPARE(CardOf(after, DavServer::UidOf(card.data))->etag, card.etag);
        }
    }

    // Each kind of change on each side reaches the other.
    void changesTravel() {
        const QUrl book = NewServerBook();
        TestBook here;
        const qint64 kept = here.AddPerson(QStringLiteral("Kate"), QStringLiteral("Kept"));
        const qint64 changed = here.AddPerson(QStringLiteral("Carl"), QStringLiteral("Changed"));
        const qint64 gone = here.AddPerson(QStringLiteral("Gina"), QStringLiteral("Gone"));
        here.AddDependent(gone, QStringLiteral("Greta"), QStringLiteral("Gone"));
        const qint64 shop = here.AddBusiness(QStringLiteral("Shop"));
        QVERIFY(here.Sync(server_, book).error.isEmpty());
        // Read before the deletion below, since afterwards there is no row left to take Gina's UID
        // from.
        const QString keptUid = here.Uid(QStringLiteral("Person"), kept);
        const QString goneUid = here.Uid(QStringLiteral("Person"), gone);

        // here: a change, a deletion of a person with a dependent, a new business
        here.Set(QStringLiteral("Person"), changed, QStringLiteral("City"), QStringLiteral("Köln"));
        here.Delete(QStringLiteral("Person"), gone);
        here.AddBusiness(QStringLiteral("New Shop"));
        // there: another client adds a person, changes one, deletes the business
        QCOMPARE(server_
                     .PutCardIn(book, QStringLiteral("other.vcf"),
                                PersonCard(QStringLiteral("other-1"), QStringLiteral("Olga"),
                                           QStringLiteral("Other")))
                     .status,
                 201);
        std::vector<DavServer::Card> cards = server_.CardsOf(book);
        const DavServer::Card* keptCard = CardOf(cards, keptUid);
        QVERIFY(keptCard);
        // The etag makes this a conditional write, which succeeds only if the card is still the
        // one just read. Dividing the status by 100 accepts the whole 2xx range: 201 and 204 both
        // give 2.
        QVERIFY(server_.PutCardIn(book, QUrl(keptCard->href).fileName(),
                                  PersonCard(keptUid, QStringLiteral("Kate"),
                                             QStringLiteral("Kept"), "EMAIL:kate@example.org\r\n"),
                                  keptCard->etag)
                        .status /
                    100 ==
                2);
        const DavServer::Card* shopCard = CardOf(cards, here.Uid(QStringLiteral("Business"), shop));
        QVERIFY(shopCard);
        QCOMPARE(server_.DeleteCard(shopCard->href).status / 100, 2);

        const sync::SyncSummary s = here.Sync(server_, book);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.Text()));
        QCOMPARE(s.uploaded, 2);     // the change and the new business
        QCOMPARE(s.downloaded, 1);   // Olga
        QCOMPARE(s.updated, 1);      // Kate's e-mail
        QCOMPARE(s.deletedHere, 1);  // the shop
        QCOMPARE(s.deletedThere, 2); // Gina and her dependent
        QVERIFY(s.conflicts.isEmpty());

        QCOMPARE(here.PersonNames(),
                 QStringList({QStringLiteral("Carl Changed"), QStringLiteral("Kate Kept"),
                              QStringLiteral("Olga Other")}));
        QCOMPARE(
            here.Value(QStringLiteral("SELECT Email FROM Person WHERE ID = ?"), {kept}).toString(),
            QStringLiteral("kate@example.org"));
        QCOMPARE(here.Count(QStringLiteral("SELECT count(*) FROM Business")), 1);
        cards = server_.CardsOf(book);
        // Of the five cards after the first sync, Gina, Greta and the shop are gone, while Olga
        // and New Shop came in: 5 - 3 + 2 = 4.
        QCOMPARE(cards.size(), size_t(4)); // Kate, Carl, Olga, New Shop
        const QByteArray carl = CardOf(cards, here.Uid(QStringLiteral("Person"), changed))->data;
        QVERIFY2(DavServer::Property(carl, "ADR").contains(QStringLiteral("Köln")),
                 carl.constData());
        QVERIFY(!CardOf(cards, goneUid));
    }

    // Changed on both sides: the server's version in the record, this book's in a copy beside
    // it, and both on the server after the sync.
    void conflictKeepsBoth() {
        const QUrl book = NewServerBook();
        TestBook here;
        const qint64 ann = here.AddPerson(QStringLiteral("Ann"), QStringLiteral("Smith"),
                                          {{QStringLiteral("Memo"), QStringLiteral("old memo")}});
        QVERIFY(here.Sync(server_, book).error.isEmpty());
        const QString uid = here.Uid(QStringLiteral("Person"), ann);
        here.Set(QStringLiteral("Person"), ann, QStringLiteral("City"), QStringLiteral("Here"));
        // The card is copied out here: the list is a temporary that ends with this statement, and
        // a pointer into it would be left dangling.
        const DavServer::Card card = *CardOf(server_.CardsOf(book), uid);
        // The city is the fourth part of ADR, after the post office box, the extended address and
        // the street, hence the three semicolons before There.
        QVERIFY(server_.PutCardIn(book, QUrl(card.href).fileName(),
                                  PersonCard(uid, QStringLiteral("Ann"), QStringLiteral("Smith"),
                                             "ADR:;;;There;;;\r\n"),
                                  card.etag)
                        .status /
                    100 ==
                2);

        const sync::SyncSummary s = here.Sync(server_, book);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.Text()));
        QCOMPARE(s.conflicts, QStringList{QStringLiteral("Ann Smith")});
        QVERIFY(s.Text().contains(QLatin1String("Ann Smith")));
        // The copy is a record in its own right, so the sync has to send it too: it counts as a
        // second person here and as a second card on the server.
        QCOMPARE(here.Count(QStringLiteral("SELECT count(*) FROM Person WHERE FirstName = 'Ann'")),
                 2);
        // the record of the UID holds the server's version
        QCOMPARE(
            here.Value(QStringLiteral("SELECT City FROM Person WHERE Uid = ?"), {uid}).toString(),
            QStringLiteral("There"));
        // the copy holds this book's, marked in its memo
        const QString copyMemo =
            here.Value(QStringLiteral("SELECT Memo FROM Person WHERE City = 'Here'")).toString();
        QVERIFY2(copyMemo.contains(QLatin1String("conflict")), qPrintable(copyMemo));
        QVERIFY(copyMemo.contains(QLatin1String("old memo")));
        // and the server has both
        const std::vector<DavServer::Card> cards = server_.CardsOf(book);
        QCOMPARE(cards.size(), size_t(2));
        // a second sync leaves it at that
        const sync::SyncSummary again = here.Sync(server_, book);
        // If the first sync had not recorded the new state of both records, the conflict could
        // show up again and leave another copy each time.
        QVERIFY(again.conflicts.isEmpty());
        QCOMPARE(again.uploaded + again.downloaded + again.updated, 0);
    }

    // Deleted on one side and changed on the other: the record comes back.
    void deletionAgainstChange() {
        const QUrl book = NewServerBook();
        TestBook here;
        const qint64 a = here.AddPerson(QStringLiteral("Dora"), QStringLiteral("Deleted-here"));
        const qint64 b = here.AddPerson(QStringLiteral("Egon"), QStringLiteral("Deleted-there"));
        QVERIFY(here.Sync(server_, book).error.isEmpty());
        const QString aUid = here.Uid(QStringLiteral("Person"), a);
        const QString bUid = here.Uid(QStringLiteral("Person"), b);
        std::vector<DavServer::Card> cards = server_.CardsOf(book);
        // Dora deleted here, changed there
        here.Delete(QStringLiteral("Person"), a);
        const DavServer::Card dora = *CardOf(cards, aUid);
        QVERIFY(server_.PutCardIn(book, QUrl(dora.href).fileName(),
                                  PersonCard(aUid, QStringLiteral("Dora"),
                                             QStringLiteral("Deleted-here"), "NOTE:still here\r\n"),
                                  dora.etag)
                        .status /
                    100 ==
                2);
        // Egon deleted there, changed here
        here.Set(QStringLiteral("Person"), b, QStringLiteral("City"), QStringLiteral("Ulm"));
        QCOMPARE(server_.DeleteCard(CardOf(cards, bUid)->href).status / 100, 2);

        const sync::SyncSummary s = here.Sync(server_, book);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.Text()));
        // Both names must be there: a change outweighs a deletion, whichever side it was made on,
        // so an edit is not lost to a deletion elsewhere.
        QCOMPARE(here.PersonNames(), QStringList({QStringLiteral("Dora Deleted-here"),
                                                  QStringLiteral("Egon Deleted-there")}));
        QCOMPARE(
            here.Value(QStringLiteral("SELECT Memo FROM Person WHERE Uid = ?"), {aUid}).toString(),
            QStringLiteral("still here"));
        cards = server_.CardsOf(book);
        QCOMPARE(cards.size(), size_t(2));
        // Egon's record goes back up under its old UID, with the city that was set here after the
        // first sync.
        QVERIFY(
            DavServer::Property(CardOf(cards, bUid)->data, "ADR").contains(QStringLiteral("Ulm")));
    }

    // What a card holds that the book cannot stays on the server when the record goes back;
    // a value cut to the book's limit stays whole there.
    void serverKeepsWhatTheBookCannot() {
        const QUrl book = NewServerBook();
        const QByteArray photo =
            "PHOTO;ENCODING=b;TYPE=JPEG:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKi"
            "ssLS4v\r\n";
        // Besides a second e-mail address and an app's own property there is a group: the prefix
        // item1 ties the URL to the label that follows it.
        QByteArray extra = photo + "EMAIL:first@example.org\r\nEMAIL:second@example.org\r\n"
                                   "X-PHONE-APP-RING:bells\r\nitem1.URL:https://example.org/\r\n"
                                   "item1.X-ABLABEL:Home page\r\n";
        for (int i = 1; i <= 8; ++i) {
            extra += "TEL;TYPE=CELL:+49170000" + QByteArray::number(i) + "\r\n";
        }
        const QString longLast = QStringLiteral("Wolfeschlegelsteinhausen"); // 24 > 15
        QCOMPARE(server_
                     .PutCardIn(book, QStringLiteral("rich.vcf"),
                                PersonCard(QStringLiteral("rich-1"), QStringLiteral("Ria"),
                                           longLast, extra))
                     .status,
                 201);
        TestBook here;
        sync::SyncSummary s = here.Sync(server_, book);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.Text()));
        // One value was cut: the book takes 15 characters of a last name, so of the 24 only
        // Wolfeschlegelst is left.
        QCOMPARE(s.shortened, 1);
        const qint64 id =
            here.Value(QStringLiteral("SELECT ID FROM Person WHERE Uid = 'rich-1'")).toLongLong();
        QCOMPARE(
            here.Value(QStringLiteral("SELECT LastName FROM Person WHERE ID = ?"), {id}).toString(),
            longLast.left(15));
        // A change to another field is what sends the record back up. The shortened last name is
        // part of that record and must not replace the full one on the server.
        here.Set(QStringLiteral("Person"), id, QStringLiteral("City"), QStringLiteral("Bremen"));
        s = here.Sync(server_, book);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.Text()));
        QCOMPARE(s.uploaded, 1);

        const QByteArray card = server_.CardsOf(book).at(0).data;
        // Long vCard lines are folded by a line break followed by a blank. Taking out that pair
        // joins them again, so a text is not missed because a fold runs through it.
        const QString unfolded = QString::fromUtf8(card).remove(QStringLiteral("\r\n "));
        QVERIFY2(
            unfolded.contains(QLatin1String("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIj")),
            qPrintable(unfolded));
        QVERIFY(unfolded.contains(QLatin1String("second@example.org")));
        QVERIFY(unfolded.contains(QLatin1String("first@example.org")));
        QVERIFY(unfolded.contains(QLatin1String("X-PHONE-APP-RING:bells")));
        QVERIFY(unfolded.contains(QLatin1String("X-ABLABEL:Home page")));
        for (int i = 1; i <= 8; ++i) {
            QVERIFY2(unfolded.contains(QStringLiteral("+49170000%1").arg(i)), qPrintable(unfolded));
        }
        QVERIFY(DavServer::Property(card, "ADR").contains(QLatin1String("Bremen")));
        QCOMPARE(DavServer::Property(card, "N").section(QLatin1Char(';'), 0, 0), longLast);
        // The leading line break ties the match to the start of a line, so N: is not found inside
        // FN:. A count of 1 shows that the merge replaced the property and did not add a second
        // one.
        QCOMPARE(unfolded.count(QLatin1String("\nFN:")), 1);
        QCOMPARE(unfolded.count(QLatin1String("\nN:")), 1);
        QCOMPARE(unfolded.count(QLatin1String("first@example.org")), 1);
    }

    // A sync killed (kill -9) while it sends thousands of cards, and again while another book
    // takes them: the next sync finishes, and the server and both books hold each record once.
    void killedSyncFinishes() {
        // each new card costs these servers a look at every card they hold: fewer for the
        // slower one
        const int persons = server_.ServerKind() == DavServer::Kind::Radicale ? 2000 : 1000;
        const QUrl book = NewServerBook();
        TestBook a;
        {
            Error e;
            QVERIFY(a.db.BeginTransaction(&e));
            for (int i = 0; i < persons; ++i) {
                // The number is padded to four digits and each name occurs once, which the count
                // of distinct first names relies on at the end.
                const qint64 id =
                    a.AddPerson(QStringLiteral("Person%1").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("Kill"));
                if (i % 10 == 0) {
                    a.AddDependent(id, QStringLiteral("Child%1").arg(i), QStringLiteral("Kill"));
                }
            }
            QVERIFY(a.db.Commit(&e));
        }
        // Every tenth person has a child, so 2000 persons make 2200 cards and 1000 make 1100.
        const int cards = persons + persons / 10;
        QTemporaryDir settingsDir;
        const QString settings = settingsDir.filePath(QStringLiteral("settings.ini"));
        QStringList args{QStringLiteral("sync"), QStringLiteral("--server"), book.toString()};
        if (server_.HasLogin()) {
            args << QStringLiteral("--user") << server_.User()
                 << QStringLiteral("--password-stdin");
        }

        // kills a sync of dir once `progress` gives at least `atLeast`
        bool lockHeld = true;
        // Starts the program, passes the password and looks at the progress every 20 ms until it
        // is far enough, the process has ended or 240 seconds are over. The result is false when
        // the program did not start or was no longer seen running before the kill, since then no
        // sync was interrupted. Failures are returned or noted in lockHeld, because QVERIFY
        // returns without a value and cannot be used in a lambda that returns bool.
        auto killDuring = [&](const QString& dir, const std::function<int()>& progress,
                              int atLeast) {
            QProcess process;
            process.setProcessEnvironment(ProgramEnvironment(settings));
            process.start(ProgramPath(), QStringList(args) << dir);
            if (!process.waitForStarted(30000)) {
                return false;
            }
            process.write((server_.Password() + QLatin1Char('\n')).toUtf8());
            process.waitForBytesWritten(30000);
            process.closeWriteChannel();
            QDeadlineTimer deadline(240000);
            while (progress() < atLeast && process.state() == QProcess::Running &&
                   !deadline.hasExpired()) {
                QThread::msleep(20);
            }
            const bool running = process.state() == QProcess::Running;
            if (running) {
                // the sync holds the book: no other writer meanwhile
                Database other;
                Error refused;
                // Opening must fail, and for this one reason: an error other than BookInUse counts
                // as a missing lock as well.
                if (other.Open(QDir(dir).filePath(QStringLiteral("ZUK.mdb")), &refused) ||
                    refused.Number != ErrorNumber::BookInUse) {
                    qWarning("a second writer was let in during the sync");
                    lockHeld = false;
                }
            }
            ::kill(pid_t(process.processId()), SIGKILL);
            // Waits until the process is gone, so that the next run does not find the book still
            // held by it.
            process.waitForFinished();
            if (!running) {
                qWarning("the sync ended by itself: %s",
                         process.readAllStandardError().constData());
            }
            return running;
        };
        Database reader;
        Error e;
        a.Close(); // the sync's turn
        QVERIFY(reader.OpenForReading(a.DbPath(), &e));
        // The rows in SyncItem are the measure of progress for the upload. They are read through a
        // connection opened for reading, which can stay open while the sync holds the book as its
        // writer.
        auto itemsOf = [](Database& db) {
            Error ignored;
            return db.Scalar(QStringLiteral("SELECT count(*) FROM SyncItem"), {}, &ignored).toInt();
        };
        // With 2200 cards the kill is due once 733 items are recorded, and the next one at 1466.
        QVERIFY2(killDuring(
                     a.Dir(), [&] { return itemsOf(reader); }, cards / 3),
                 "the sync ended before it was killed");
        // Fewer items than cards shows that the kill fell into the upload and not after its end.
        QVERIFY(itemsOf(reader) < cards);
        // again, later in the same upload
        QVERIFY(killDuring(
            a.Dir(), [&] { return itemsOf(reader); }, 2 * cards / 3));
        // This run is left to finish. It has to take up what the two killed ones sent, including
        // any card that reached the server without being recorded here.
        ProgramRun rest = RunProgram(QStringList(args) << a.Dir(), settings,
                                     (server_.Password() + QLatin1Char('\n')).toUtf8());
        QVERIFY2(rest.code == 0, qPrintable(rest.err));
        QVERIFY(lockHeld);
        QVERIFY(a.Reopen());

        std::vector<DavServer::Card> onServer = server_.CardsOf(book);
        const QStringList uids = Uids(onServer);
        // The results are kept in flags and checked only after WriteReliability(), so that a
        // failure gets into the report too. The number of cards shows a loss; the distinct UIDs
        // and the count of persons here show doubling.
        const bool upWhole = int(onServer.size()) == cards &&
                             QSet<QString>(uids.begin(), uids.end()).size() == cards &&
                             a.Count(QStringLiteral("SELECT count(*) FROM Person")) == persons;
        const bool upIntact =
            a.Value(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");

        // down into a new book, killed halfway
        TestBook b;
        // The new book is still empty but its file exists, so the reader can be opened before the
        // sync begins.
        b.Close();
        Database readerB;
        QVERIFY(readerB.OpenForReading(b.DbPath(), &e));
        // Progress is counted in Person here, as the rows appear in the new book while the cards
        // come down: with 2000 persons the kill is due at 1000.
        QVERIFY(killDuring(
            b.Dir(),
            [&] {
                Error ignored;
                return readerB.Scalar(QStringLiteral("SELECT count(*) FROM Person"), {}, &ignored)
                    .toInt();
            },
            persons / 2));
        rest = RunProgram(QStringList(args) << b.Dir(), settings,
                          (server_.Password() + QLatin1Char('\n')).toUtf8());
        QVERIFY2(rest.code == 0, qPrintable(rest.err));
        QVERIFY(lockHeld);
        QVERIFY(b.Reopen());
        // A lost person and a doubled one would cancel out in the plain count, so UIDs and first
        // names are counted as distinct values as well. The join counts only dependents that have
        // their person, and the server must still hold as many cards as before the download.
        const bool downWhole =
            b.Count(QStringLiteral("SELECT count(*) FROM Person")) == persons &&
            b.Count(QStringLiteral("SELECT count(DISTINCT Uid) FROM Person")) == persons &&
            b.Count(QStringLiteral("SELECT count(DISTINCT FirstName) FROM Person")) == persons &&
            b.Count(QStringLiteral("SELECT count(*) FROM Dependent d JOIN Person p ON "
                                   "p.ID = d.PersonID")) == persons / 10 &&
            int(server_.CardsOf(book).size()) == cards;
        const bool downIntact =
            b.Value(QStringLiteral("PRAGMA integrity_check")).toString() == QLatin1String("ok");
        const QString test = QStringLiteral("tst_sync (%1) killedSyncFinishes").arg(server_.Name());
        // The number after each description is how many kills it covers, 2 for the upload and 1
        // for the download; then follow 0 or 1 for lost or doubled records and for a failed
        // integrity check. The server's name in the file name keeps runs against different servers
        // from overwriting each other's report.
        QVERIFY(WriteReliability(
            QStringLiteral("tst_sync_%1.reliability").arg(server_.Name()),
            {{QStringLiteral("SIGKILL"),
              QStringLiteral("sync of %1 new cards up to %2, at a third and at two thirds, then "
                             "synced again")
                  .arg(cards)
                  .arg(server_.Name()),
              2, upWhole ? 0 : 1, upIntact ? 0 : 1, test},
             {QStringLiteral("SIGKILL"),
              QStringLiteral("sync of those cards down into a new book, halfway, then synced "
                             "again"),
              1, downWhole ? 0 : 1, downIntact ? 0 : 1, test}}));
        QVERIFY2(upWhole && upIntact, "the killed upload lost or doubled cards");
        QVERIFY2(downWhole && downIntact, "the killed download lost or doubled records");
    }
};

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"

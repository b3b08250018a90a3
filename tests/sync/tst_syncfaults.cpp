// The sync against a small address book server inside the test that fails as told: 500,
// 412, garbage, or silence where an answer is due. Nothing is lost, nothing is doubled, and
// the next sync against a working server finishes the work.
#include "sync/StubServer.h"
#include "sync/SyncFixture.h"

#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace zuk;

namespace {

// The path of the stub's address book.
const QByteArray BookPath = "/book/";

// A tiny CardDAV address book: enough of PROPFIND, the sync and multiget reports, PUT and
// DELETE for the sync, with a fault for one kind of request.
class FakeBook {
public:
    // Each value picks what Answer returns in place of a real reply. Silence is the one that gives
    // no reply at all, so only the client's timeout ends that request.
    enum class Fault { None, Status500, Garbage, Silence, Status412 };
    // The ETag comes from version alone, quotes included, so version 1 reads "v1" in quotes. New
    // data under an unchanged version looks like the same card to a client that compares ETags.
    struct Card {
        QByteArray data;
        int version = 1;
        QByteArray Etag() const { return "\"v" + QByteArray::number(version) + "\""; }
    };

    // The key is the whole path, such as /book/s1.vcf, which is also what a PUT or DELETE carries
    // as its request path.
    QMap<QByteArray, Card> cards; // by href
    // Counts changes to the book and is sent out as tok-N. PUT and DELETE raise it themselves; a
    // test that edits cards directly has to raise it too.
    int token = 1;
    // Names one kind at a time and has no effect while fault is None.
    QByteArray faultOn; // "PROPFIND", "sync-collection", "addressbook-multiget", "PUT", "DELETE"
    Fault fault = Fault::None;
    // Holds each PUT and DELETE that got past the injected fault, including those then refused
    // with 412 or 404.
    std::vector<StubServer::Request> writes;
    std::function<void(const QByteArray& path)> afterPut; // another client, as a PUT is taken

    // Sorts the request into a kind, lets the injected fault answer first, and only then acts on
    // the cards. An empty optional means that no answer is sent.
    std::optional<QByteArray> Answer(const StubServer::Request& r) {
        // Both reports arrive with the method REPORT, so the body tells them apart. A REPORT that
        // does not mention sync-collection is taken as a multiget.
        const QByteArray kind = r.method == "REPORT" ? (r.body.contains("sync-collection")
                                                            ? QByteArray("sync-collection")
                                                            : QByteArray("addressbook-multiget"))
                                                     : r.method;
        // This stands before anything is stored or recorded, so a PUT that meets a fault leaves
        // cards, token and writes as they were.
        if (kind == faultOn && fault != Fault::None) {
            switch (fault) {
            case Fault::Status500:
                return StubServer::Answer(500, "Internal Server Error");
            case Fault::Garbage:
                // The status and content type are those of a good reply and the XML breaks off
                // inside an href, so only parsing the body shows the failure.
                return StubServer::Answer(207, "<multistatus xmlns=\"DAV:\"><response><href>/bo",
                                          {{"Content-Type", "application/xml"}});
            case Fault::Silence:
                return std::nullopt;
            case Fault::Status412:
                return StubServer::Answer(412);
            case Fault::None:
                break;
            }
        }
        // The book answers as its own collection and hands out the current token, whatever
        // properties or depth were asked for.
        if (r.method == "PROPFIND") {
            return Multistatus("<d:response><d:href>" + BookPath +
                               "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                               "<c:addressbook/></d:resourcetype><d:sync-token>tok-" +
                               QByteArray::number(token) +
                               "</d:sync-token></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                               "</d:propstat></d:response>");
        }
        if (kind == "sync-collection") {
            // every card each time: the sync takes what it has already by its ETag
            QByteArray body;
            // The token in the request is not looked at, and a removed card is not reported as
            // gone: it is simply absent from the list.
            for (auto it = cards.cbegin(); it != cards.cend(); ++it) {
                body += "<d:response><d:href>" + it.key() +
                        "</d:href><d:propstat><d:prop><d:getetag>" + it->Etag() +
                        "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat>"
                        "</d:response>";
            }
            return Multistatus(body + "<d:sync-token>tok-" + QByteArray::number(token) +
                               "</d:sync-token>");
        }
        if (kind == "addressbook-multiget") {
            QByteArray body;
            // Matches text, not XML: the request must write its hrefs with the upper-case D
            // prefix. With another prefix nothing would match and the reply would be an empty
            // multistatus.
            static const QRegularExpression href(QStringLiteral("<D:href>([^<]*)</D:href>"));
            for (const auto& m : href.globalMatch(QString::fromUtf8(r.body))) {
                const QByteArray h = m.captured(1).toUtf8();
                if (cards.contains(h)) {
                    // The card's text sits inside XML, so characters such as & and < are escaped
                    // or they would break the reply.
                    body += "<d:response><d:href>" + h +
                            "</d:href><d:propstat><d:prop><d:getetag>" + cards[h].Etag() +
                            "</d:getetag><c:address-data>" +
                            QString::fromUtf8(cards[h].data).toHtmlEscaped().toUtf8() +
                            "</c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                            "</d:propstat></d:response>";
                } else {
                    // A card that is gone gets its own 404 inside the 207, so the other cards of
                    // the same request still arrive.
                    body += "<d:response><d:href>" + h +
                            "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
                }
            }
            return Multistatus(body);
        }
        if (r.method == "PUT") {
            // Recorded before the conditions are checked, so that refused writes can be seen as
            // well.
            writes.push_back(r);
            const bool exists = cards.contains(r.path);
            // If-None-Match with * refuses to overwrite an existing card. If-Match refuses when
            // the card is missing or has moved on: a PUT naming "v1" against a card at version 2
            // gets 412. With neither header the write goes through.
            if ((r.Header("If-None-Match") == "*" && exists) ||
                (!r.Header("If-Match").isEmpty() &&
                 (!exists || cards[r.path].Etag() != r.Header("If-Match")))) {
                return StubServer::Answer(412);
            }
            // The lookup creates the card if it is missing, so exists had to be read before this
            // line. A new card starts at version 1, and a replaced one goes from 1 to 2.
            Card& card = cards[r.path];
            card.version = exists ? card.version + 1 : 1;
            card.data = r.body;
            ++token;
            // Taken before the hook runs, because the hook may change or remove this very card and
            // leave the reference dangling. The reply then still names the version this client
            // wrote.
            const QByteArray etag = card.Etag();
            if (afterPut) {
                afterPut(r.path);
            }
            return StubServer::Answer(exists ? 204 : 201, {}, {{"ETag", etag}});
        }
        if (r.method == "DELETE") {
            writes.push_back(r);
            if (!cards.contains(r.path)) {
                return StubServer::Answer(404);
            }
            if (!r.Header("If-Match").isEmpty() && cards[r.path].Etag() != r.Header("If-Match")) {
                return StubServer::Answer(412);
            }
            cards.remove(r.path);
            ++token;
            return StubServer::Answer(204);
        }
        return StubServer::Answer(405);
    }

private:
    // Declares the prefixes d and c that the fragments built in Answer rely on.
    static QByteArray Multistatus(const QByteArray& inner) {
        return StubServer::Answer(207,
                                  "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                  "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                                      inner + "</d:multistatus>",
                                  {{"Content-Type", "application/xml; charset=utf-8"}});
    }
};

} // namespace

class TestSyncFaults : public QObject {
    Q_OBJECT

    StubServer stub_;
    // The handler reads this member at each request, so a test can change the cards or the fault
    // between two syncs.
    FakeBook fake_;

    QUrl Book() const { return stub_.Url().resolved(QUrl(QString::fromLatin1(BookPath))); }

    // Runs one whole sync and returns the summary even when it fails, so that the caller can read
    // the error. Success comes back through ok.
    sync::SyncSummary Sync(TestBook& book, bool* ok, int timeoutMs = 60000) {
        sync::SyncOptions o;
        o.server = Book();
        o.user = QStringLiteral("ann");
        o.password = QStringLiteral("pw");
        // Both limits get the same value, so a short one bounds the wait on whichever request is
        // left unanswered.
        o.timeoutMs = timeoutMs;
        o.collectionTimeoutMs = timeoutMs;
        sync::SyncSummary summary;
        *ok = sync::Synchronize(book.db, o, nullptr, &summary);
        return summary;
    }

    // Puts a card on the server as another client would, without a PUT, so it does not show up in
    // writes. The name is relative to the book, and a new card has version 1.
    void AddServerCard(const QByteArray& name, const QString& uid, const QString& first,
                       const QString& last) {
        fake_.cards[BookPath + name].data = PersonCard(uid, first, last);
        ++fake_.token;
    }

private slots:
    // Qt Test runs this before each test and each data row. The fresh FakeBook also drops the last
    // afterPut hook, which may hold references to locals of a finished test.
    void init() {
        fake_ = FakeBook();
        stub_.requests.clear();
        stub_.SetHandler([this](const StubServer::Request& r) { return fake_.Answer(r); });
    }
    // Runs once, before the first init, so all tests share one listening server.
    void initTestCase() { QVERIFY(stub_.Listen()); }

    // Every write names the version it replaces, or that there is none.
    void writesAreConditional() {
        TestBook book;
        const qint64 ann = book.AddPerson(QStringLiteral("Ann"), QStringLiteral("Smith"));
        const qint64 bob = book.AddPerson(QStringLiteral("Bob"), QStringLiteral("Jones"));
        bool ok = false;
        // Sync stands to the left of && and so has set ok by the time ok is read.
        QVERIFY2(Sync(book, &ok).error.isEmpty() && ok, "first sync");
        QCOMPARE(fake_.writes.size(), size_t(2));
        for (const StubServer::Request& r : fake_.writes) {
            QCOMPARE(r.Header("If-None-Match"), QByteArray("*"));
            QVERIFY(r.Header("If-Match").isEmpty());
        }
        // Emptied so that the next count covers only the edit and the deletion.
        fake_.writes.clear();
        book.Set(QStringLiteral("Person"), ann, QStringLiteral("City"), QStringLiteral("Oslo"));
        book.Delete(QStringLiteral("Person"), bob);
        QVERIFY(Sync(book, &ok).error.isEmpty() && ok);
        QCOMPARE(fake_.writes.size(), size_t(2));
        for (const StubServer::Request& r : fake_.writes) {
            // Each card has been stored once and is therefore at version 1, so the update and the
            // deletion must both name it.
            QCOMPARE(r.Header("If-Match"), QByteArray("\"v1\""));
        }
    }

    // A server that fails in the middle: the sync stops and says why; the book keeps what it
    // had; the next sync against the mended server finishes with each record once.
    void serverFailures_data() {
        QTest::addColumn<QByteArray>("on");
        // The enum travels as an int and is cast back in the test, which spares it a meta-type
        // declaration.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("expected");
        const int e500 = int(FakeBook::Fault::Status500);
        const int garbage = int(FakeBook::Fault::Garbage);
        const int silence = int(FakeBook::Fault::Silence);
        QTest::newRow("500 on the listing") << QByteArray("PROPFIND") << e500 << "(500)";
        QTest::newRow("500 on the changes") << QByteArray("sync-collection") << e500 << "(500)";
        QTest::newRow("500 on the cards") << QByteArray("addressbook-multiget") << e500 << "(500)";
        QTest::newRow("500 on an upload") << QByteArray("PUT") << e500 << "(500)";
        QTest::newRow("garbage changes")
            << QByteArray("sync-collection") << garbage << "could not be read";
        QTest::newRow("garbage cards")
            << QByteArray("addressbook-multiget") << garbage << "could not be read";
        QTest::newRow("silent changes")
            << QByteArray("sync-collection") << silence << "did not answer";
        QTest::newRow("silent upload") << QByteArray("PUT") << silence << "did not answer";
    }
    void serverFailures() {
        QFETCH(QByteArray, on);
        QFETCH(int, fault);
        QFETCH(QString, expected);
        TestBook book;
        // Two records here and two on the server give the sync work in both directions, so each
        // faulty request has a reason to be sent.
        book.AddPerson(QStringLiteral("Here"), QStringLiteral("One"));
        book.AddPerson(QStringLiteral("Here"), QStringLiteral("Two"));
        AddServerCard("s1.vcf", QStringLiteral("s-1"), QStringLiteral("There"),
                      QStringLiteral("One"));
        AddServerCard("s2.vcf", QStringLiteral("s-2"), QStringLiteral("There"),
                      QStringLiteral("Two"));
        fake_.faultOn = on;
        fake_.fault = FakeBook::Fault(fault);
        bool ok = true;
        // The short limit lets the silent rows end after about a second and a half instead of a
        // minute.
        const sync::SyncSummary failed = Sync(book, &ok, 1500);
        QVERIFY(!ok);
        QVERIFY2(failed.error.contains(expected), qPrintable(failed.error));
        // Only our own two are counted, since how many of the server's cards have arrived depends
        // on the step that failed.
        QVERIFY(book.Count(
                    QStringLiteral("SELECT count(*) FROM Person WHERE FirstName = 'Here'")) == 2);

        // Cards and token stay as the failed sync left them, so this sync has to continue from
        // that state.
        fake_.fault = FakeBook::Fault::None;
        const sync::SyncSummary mended = Sync(book, &ok);
        QVERIFY2(ok, qPrintable(mended.Text()));
        QCOMPARE(book.PersonNames(),
                 QStringList({QStringLiteral("Here One"), QStringLiteral("Here Two"),
                              QStringLiteral("There One"), QStringLiteral("There Two")}));
        // Two from each side. A record uploaded a second time under another href would make it
        // five.
        QCOMPARE(fake_.cards.size(), 4);
        // and then nothing more to do
        const sync::SyncSummary again = Sync(book, &ok);
        QVERIFY(ok);
        QCOMPARE(again.uploaded + again.downloaded + again.updated + again.deletedHere +
                     again.deletedThere,
                 0);
    }

    // Another client adds a card and deletes one of ours while the book's first cards go up.
    // The sync asks for no report of its own cards afterwards; the next one takes the new
    // card, loses ours that was deleted, and reads none of ours again.
    void writesOfAnotherClientDuringTheFirstUpload() {
        TestBook book;
        for (const char* last : {"One", "Two", "Three"}) {
            book.AddPerson(QStringLiteral("Here"), QString::fromLatin1(last));
        }
        int puts = 0;
        // Runs inside the server's handling of each PUT. The first one brings in Olga's card, the
        // second removes the card just stored, although its upload is still answered as a success.
        fake_.afterPut = [&](const QByteArray& path) {
            if (++puts == 1) {
                AddServerCard("olga.vcf", QStringLiteral("o-1"), QStringLiteral("Olga"),
                              QStringLiteral("Other"));
            } else if (puts == 2) {
                fake_.cards.remove(path);
                ++fake_.token;
            }
        };
        bool ok = false;
        const sync::SyncSummary first = Sync(book, &ok);
        QVERIFY2(ok, qPrintable(first.Text()));
        QCOMPARE(first.uploaded, 3);
        // A report after the uploads would have made the last request something other than a PUT.
        QCOMPARE(stub_.requests.back().method, QByteArray("PUT"));

        // the next sync also sends a record made here meanwhile: from then on the token is
        // kept, so the sync after it asks only for what changed since
        fake_.afterPut = nullptr;
        stub_.requests.clear();
        book.AddPerson(QStringLiteral("Ann"), QStringLiteral("Later"));
        const sync::SyncSummary next = Sync(book, &ok);
        QVERIFY2(ok, qPrintable(next.Text()));
        // Olga comes down, the card removed on the server goes here too, and Ann goes up.
        QCOMPARE(next.downloaded, 1);
        QCOMPARE(next.deletedHere, 1);
        QCOMPARE(next.uploaded, 1);
        // The token starts at 1; three uploads, Olga's card and the removal bring it to 6, and
        // Ann's upload to 7. The book must have stored that last value.
        QCOMPARE(book.Value(QStringLiteral("SELECT SyncToken FROM SyncCollection")).toString(),
                 QStringLiteral("tok-%1").arg(fake_.token));
        // A REPORT may be the listing of changes or a multiget for Olga's card alone. A second
        // href would mean that one of our own cards was fetched again.
        for (const StubServer::Request& r : stub_.requests) {
            QVERIFY2(r.method != "REPORT" || r.body.contains("sync-collection") ||
                         (r.body.contains("olga.vcf") && r.body.count("<D:href>") == 1),
                     r.body.constData());
        }
        QCOMPARE(book.PersonNames().size(), 4); // two of ours, Ann, and Olga
        QVERIFY(book.PersonNames().contains(QStringLiteral("Olga Other")));
        QCOMPARE(fake_.cards.size(), 4);
    }

    // 412 on every write of one card: someone else writes it each time. The sync does not
    // loop, loses neither version, and ends.
    void alwaysPreconditionFailed() {
        TestBook book;
        const qint64 ann = book.AddPerson(QStringLiteral("Ann"), QStringLiteral("Smith"));
        bool ok = false;
        QVERIFY(Sync(book, &ok).error.isEmpty() && ok);
        // The sync chose the href when it uploaded Ann, so it is read back from the only card
        // there is.
        const QByteArray href = fake_.cards.firstKey();
        book.Set(QStringLiteral("Person"), ann, QStringLiteral("City"), QStringLiteral("Here"));
        fake_.faultOn = "PUT";
        fake_.fault = FakeBook::Fault::Status412;
        // the server's card changes under the sync
        fake_.cards[href].data =
            PersonCard(book.Uid(QStringLiteral("Person"), ann), QStringLiteral("Ann"),
                       QStringLiteral("Smith"), "ADR:;;;There;;;\r\n");
        // The direct edit bypasses PUT, so version and token are raised by hand. Without a new
        // version the ETag would stay the same and hide the change.
        ++fake_.cards[href].version;
        ++fake_.token;
        const sync::SyncSummary s = Sync(book, &ok);
        // The refused write does not count as an error of the sync; the record is named under
        // conflicts instead.
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.conflicts, QStringList{QStringLiteral("Ann Smith")});
        // Each city must be found in exactly one row, so both versions live on side by side as two
        // persons.
        QCOMPARE(book.Count(QStringLiteral("SELECT count(*) FROM Person WHERE City = 'Here'")), 1);
        QCOMPARE(book.Count(QStringLiteral("SELECT count(*) FROM Person WHERE City = 'There'")), 1);
        // Counts the requests of both syncs. The bound is loose and is there to catch a write that
        // is retried without end.
        QVERIFY(stub_.requests.size() < 40);
    }
};

QTEST_GUILESS_MAIN(TestSyncFaults)
#include "tst_syncfaults.moc"

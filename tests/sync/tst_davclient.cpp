// The CardDAV client against a real server on loopback (Radicale or Xandikos).
#include "sync/DavClient.h"
#include "sync/DavServer.h"

#include <QTest>

using namespace zuk::sync;

// The slots share one server, started once and used in the order written. Each test removes the
// cards it made, which matters because the listing test expects exactly two cards in the book.
class TestDavClient : public QObject {
    Q_OBJECT

    DavServer server_;

    // Starts from the server's root, so Discover has to find the address book by itself. Tests
    // that want another start or password change their copy.
    DavClient::Options Options() const {
        DavClient::Options o;
        o.server = server_.Root();
        o.user = server_.User();
        o.password = server_.Password();
        o.timeoutMs = 60000;
        return o;
    }

private slots:
    void initTestCase() {
        QString error;
        // When this fails, Qt Test skips the remaining tests, so they do not each run into a
        // missing server.
        QVERIFY2(server_.Start(&error), qPrintable(error));
    }

    // From the plain server URL to the address book, and from the address book's own URL.
    void discovery() {
        DavClient client(Options());
        CollectionInfo info;
        HttpResult failure;
        QVERIFY2(client.Discover(QStringLiteral("Contacts"), &info, &failure),
                 qPrintable(DavClient::Describe(failure, QStringLiteral("discovery"))));
        // Compared as hrefs, the form in which the server names its resources, so the way the host
        // is written does not matter.
        QCOMPARE(DavClient::HrefOf(info.url), DavClient::HrefOf(server_.Collection()));
        QVERIFY(info.isAddressBook);
        QVERIFY(info.supportsSyncCollection);
        QVERIFY(!info.syncToken.isEmpty());

        // The second client is given the book's own URL and has to stay with that book.
        DavClient::Options direct = Options();
        direct.server = server_.Collection();
        DavClient second(direct);
        CollectionInfo again;
        QVERIFY(second.Discover(QStringLiteral("Contacts"), &again, &failure));
        QCOMPARE(DavClient::HrefOf(again.url), DavClient::HrefOf(server_.Collection()));
    }

    void wrongPassword() {
        if (!server_.HasLogin()) {
            QSKIP("this server has no login");
        }
        DavClient::Options o = Options();
        o.password = QStringLiteral("wrong");
        DavClient client(o);
        CollectionInfo info;
        HttpResult failure;
        QVERIFY(!client.Discover(QStringLiteral("Contacts"), &info, &failure));
        // The status has to reach the caller unchanged, as the message about the password below
        // depends on telling a refused login from other failures.
        QCOMPARE(failure.status, 401);
        QVERIFY(
            DavClient::Describe(failure, QStringLiteral("x")).contains(QLatin1String("password")));
    }

    // Conditional writes: a new card only where none is, a change or deletion only of the
    // version named.
    void conditionalWrites() {
        DavClient client(Options());
        // Resolving adds the name below the collection only because its URL ends in a slash;
        // without one the last part of the path would be replaced.
        const QUrl url = server_.Collection().resolved(QUrl(QStringLiteral("cond.vcf")));
        const QByteArray card =
            PersonCard(QStringLiteral("cond-1"), QStringLiteral("Émile"), QStringLiteral("Łukasz"));
        const Headers create{{"Content-Type", "text/vcard; charset=utf-8"}, {"If-None-Match", "*"}};
        HttpResult made = client.Request("PUT", url, card, create);
        QCOMPARE(made.status, 201);
        // The same request a second time has to fail: "If-None-Match: *" allows the write only
        // while nothing has that name. This keeps two clients from overwriting each other's new
        // card.
        QCOMPARE(client.Request("PUT", url, card, create).status, 412);

        // The version is asked for through the test's separate client, so the check does not rest
        // on the PUT answer carrying an ETag.
        const QByteArray etag = server_.GetCard(DavClient::HrefOf(url)).etag;
        QVERIFY(!etag.isEmpty());
        const QByteArray changed = PersonCard(QStringLiteral("cond-1"), QStringLiteral("Émile"),
                                              QStringLiteral("Ångström"));
        // A refused write must leave the card as it was, so the ETag read above still holds for
        // the update that follows.
        QCOMPARE(client
                     .Request("PUT", url, changed,
                              {{"Content-Type", "text/vcard"}, {"If-Match", "\"stale\""}})
                     .status,
                 412);
        const HttpResult updated = client.Request(
            "PUT", url, changed, {{"Content-Type", "text/vcard"}, {"If-Match", etag}});
        // Servers differ in the success code for replacing a resource, so three are accepted.
        QVERIFY2(updated.status == 204 || updated.status == 201 || updated.status == 200,
                 qPrintable(QString::number(updated.status)));
        const QByteArray newEtag = server_.GetCard(DavClient::HrefOf(url)).etag;
        QVERIFY(newEtag != etag);
        // The old ETag was right until the update. Refusing it now shows that a deletion cannot
        // remove a version its sender has not seen.
        QCOMPARE(client.Request("DELETE", url, {}, {{"If-Match", etag}}).status, 412);
        const int deleted = client.Request("DELETE", url, {}, {{"If-Match", newEtag}}).status;
        QVERIFY(deleted == 204 || deleted == 200);
        QCOMPARE(server_.GetCard(DavClient::HrefOf(url)).status, 404);
    }

    // The listing, the sync report since a token and a multiget agree with what another
    // client changed.
    void listingAndSyncReport() {
        DavClient client(Options());
        CollectionInfo info;
        HttpResult failure;
        QVERIFY(client.Describe(server_.Collection(), &info, &failure));
        SyncReport start;
        // An empty token asks for the state from the beginning. What counts here is the token in
        // the answer, the point from which the next report tells the changes.
        QVERIFY(client.SyncCollection(info.url, QString(), &start, &failure));
        QVERIFY(!start.token.isEmpty());

        QCOMPARE(server_
                     .PutCard(QStringLiteral("a.vcf"),
                              PersonCard(QStringLiteral("list-a"), QStringLiteral("Ann"),
                                         QStringLiteral("Smith")))
                     .status,
                 201);
        QCOMPARE(server_
                     .PutCard(QStringLiteral("b.vcf"),
                              PersonCard(QStringLiteral("list-b"), QStringLiteral("Bob"),
                                         QStringLiteral("Jones")))
                     .status,
                 201);
        SyncReport added;
        // Only what came after start.token is reported, so both new cards appear and nothing is
        // removed.
        QVERIFY(client.SyncCollection(info.url, start.token, &added, &failure));
        QStringList hrefs;
        for (const RemoteItem& item : added.changed) {
            hrefs << item.href;
            QVERIFY(!item.etag.isEmpty());
        }
        // The report promises no order, so the hrefs are sorted before they are compared.
        hrefs.sort();
        const QString base = DavClient::HrefOf(server_.Collection());
        QCOMPARE(hrefs,
                 QStringList({base + QStringLiteral("a.vcf"), base + QStringLiteral("b.vcf")}));
        QVERIFY(added.removed.isEmpty());

        std::vector<RemoteItem> all;
        QVERIFY(client.List(info.url, &all, &failure));
        // The listing shows the whole book rather than the changes, so a card left by an earlier
        // test would make this 3 or more.
        QCOMPARE(all.size(), size_t(2));

        // Dividing by 100 accepts any 2xx status: 200 and 204 both give 2.
        QCOMPARE(server_.DeleteCard(base + QStringLiteral("a.vcf")).status / 100, 2);
        SyncReport removed;
        // Continues from the token of the second report. Card b has not changed since then, so
        // only the deletion of a is told.
        QVERIFY(client.SyncCollection(info.url, added.token, &removed, &failure));
        QCOMPARE(removed.removed, QStringList{base + QStringLiteral("a.vcf")});
        QVERIFY(removed.changed.empty());

        std::vector<RemoteCard> cards;
        QStringList missing;
        // One of the two cards asked for is already deleted. That must not fail the request: the
        // card goes to missing and the other one is still delivered.
        QVERIFY2(client.Multiget(info.url,
                                 {base + QStringLiteral("a.vcf"), base + QStringLiteral("b.vcf")},
                                 &cards, &missing, &failure),
                 qPrintable(DavClient::Describe(failure, QStringLiteral("multiget"))));
        QCOMPARE(missing, QStringList{base + QStringLiteral("a.vcf")});
        QCOMPARE(cards.size(), size_t(1));
        QCOMPARE(DavServer::UidOf(cards[0].data), QStringLiteral("list-b"));
        // The ETag from the multiget has to equal that of a plain GET, or a later If-Match with it
        // would be refused.
        QCOMPARE(cards[0].etag, server_.GetCard(cards[0].href).etag);

        // a token the server does not know: Radicale says so, Xandikos fails with 500 (the
        // sync falls back to the listing for both)
        SyncReport refused;
        const bool answered = client.SyncCollection(
            info.url, QStringLiteral("http://invalid/token/1"), &refused, &failure);
        if (server_.ServerKind() == DavServer::Kind::Radicale) {
            // Here the call itself succeeds and the refusal is told by a flag, so a caller has to
            // look at tokenRefused before it uses the report.
            QVERIFY(answered);
            QVERIFY(refused.tokenRefused);
        } else {
            QVERIFY(!answered);
            QCOMPARE(failure.status, 500);
        }
        QCOMPARE(server_.DeleteCard(base + QStringLiteral("b.vcf")).status / 100, 2);
    }

    // With no address book in the home set, discovery makes one.
    void discoveryMakesAnAddressBook() {
        if (server_.ServerKind() != DavServer::Kind::Radicale) {
            QSKIP("the server starts with an address book");
        }
        // Deletes the only address book, so discovery finds none and has to create one.
        QCOMPARE(server_.Send("DELETE", server_.Collection()).status / 100, 2);
        DavClient client(Options());
        CollectionInfo info;
        HttpResult failure;
        QVERIFY2(client.Discover(QStringLiteral("Ångström family"), &info, &failure),
                 qPrintable(DavClient::Describe(failure, QStringLiteral("discovery"))));
        QVERIFY(info.isAddressBook);
        // The name has letters outside ASCII, which have to survive both the creation and the
        // reading back.
        QCOMPARE(info.displayName, QStringLiteral("Ångström family"));
        // The book made by discovery goes and the original one is made again, which puts the
        // server back as Start left it.
        QCOMPARE(server_.Send("DELETE", info.url).status / 100, 2);
        QString error;
        QVERIFY2(server_.MakeCollection(&error), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestDavClient)
#include "tst_davclient.moc"

// The client against a server inside the test that answers errors, garbage or nothing, and
// the rules for which servers it speaks to at all.
#include "sync/DavClient.h"
#include "sync/DavXml.h"
#include "sync/StubServer.h"

#include <QElapsedTimer>
#include <QTest>

using namespace zuk::sync;

namespace {

// A typical case starts a StubServer, gives it a handler that builds the raw answer to a request,
// points a DavClient at the stub's address and checks the returned status, error text or parsed
// items, or the requests the stub recorded. The stub has to listen before its Url() is used, since
// that address goes into the client's options. Functions ending in _data fill the rows for the
// test of the same name, which Qt Test runs once per row. Servers and clients are built inside the
// tests that need them, so no test depends on an earlier one.
const QByteArray PropfindBook =
    "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
    "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/book/</d:href><d:propstat>"
    "<d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
    "<d:sync-token>tok-1</d:sync-token></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
    "</d:propstat></d:response></d:multistatus>";

// Both timeouts get the same value, so a test that needs them apart sets collectionTimeoutMs
// afterwards, as collectionAnswersWaitLonger() does.
DavClient::Options OptionsFor(const QUrl& url, int timeoutMs = 5000) {
    DavClient::Options o;
    o.server = url;
    o.user = QStringLiteral("ann");
    o.password = QStringLiteral("pw");
    o.timeoutMs = timeoutMs;
    o.collectionTimeoutMs = timeoutMs;
    return o;
}

} // namespace

class TestDavStub : public QObject {
    Q_OBJECT

private slots:
    void allowedUrls_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://dav.example.org/" << true;
        QTest::newRow("http localhost") << "http://localhost:5232/" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:5232/" << true;
        // The whole 127 block is loopback, so a comparison with the usual address alone would
        // refuse this row.
        QTest::newRow("http 127.1.2.3") << "http://127.1.2.3/" << true;
        QTest::newRow("http ::1") << "http://[::1]:8080/" << true;
        QTest::newRow("http remote") << "http://dav.example.org/" << false;
        QTest::newRow("http local network") << "http://192.168.1.10/" << false;
        // A check for a host that merely begins with localhost would let this one through.
        QTest::newRow("http localhost lookalike") << "http://localhost.example.org/" << false;
        QTest::newRow("ftp") << "ftp://dav.example.org/" << false;
        // Without a scheme QUrl takes the whole string as a relative path, which leaves both
        // scheme and host empty.
        QTest::newRow("no scheme") << "dav.example.org" << false;
    }
    void allowedUrls() {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QString why;
        QCOMPARE(DavClient::Allowed(QUrl(url), &why), allowed);
        // The reason is filled in exactly when the address is refused: an allowed one must leave
        // it empty.
        QCOMPARE(why.isEmpty(), allowed);
    }

    // Plain http to another machine is refused before anything is sent.
    void plainHttpRemoteSendsNothing() {
        // This address lies in a range reserved for documentation, so no real machine is meant
        // even if the refusal failed.
        DavClient client(OptionsFor(QUrl(QStringLiteral("http://192.0.2.1/"))));
        const HttpResult r = client.Request("PROPFIND", QUrl(QStringLiteral("http://192.0.2.1/")));
        QCOMPARE(r.status, 0);
        QVERIFY(r.error.contains(QLatin1String("https://")));
    }

    // Answers a server may give instead of a multistatus.
    void badAnswers_data() {
        // Each row holds the complete bytes sent back and a fragment of the expected message; an
        // empty fragment means that only the message's prefix is checked.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("500") << StubServer::Answer(500, "oops") << "reported an error (500)";
        QTest::newRow("503") << StubServer::Answer(503) << "reported an error (503)";
        QTest::newRow("412") << StubServer::Answer(412) << "changed on the server";
        QTest::newRow("not xml") << StubServer::Answer(207, "\x01\x02 garbage <<<",
                                                       {{"Content-Type", "text/xml"}})
                                 << "could not be read";
        // This body is well-formed XML with the wrong root element, so it gets past the parser and
        // needs a check of its own, with a different message from the unreadable rows.
        QTest::newRow("html") << StubServer::Answer(207, "<html><body>Hi</body></html>")
                              << "not a WebDAV multistatus";
        QTest::newRow("cut xml") << StubServer::Answer(207,
                                                       PropfindBook.left(PropfindBook.size() / 2))
                                 << "could not be read";
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << "";
        QTest::newRow("closed") << QByteArray() << "";
    }
    void badAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        StubServer stub;
        QVERIFY(stub.Listen());
        // The handler refers to answer, which is declared before stub and so outlives it.
        stub.SetHandler(
            [&](const StubServer::Request&) -> std::optional<QByteArray> { return answer; });
        if (answer.isEmpty()) {
            // the connection is closed at once
            stub.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
                // The header promises 100 bytes and 5 follow, so the client sees a good status
                // line but must still treat the incomplete body as a failure.
                return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort");
            });
        }
        const QUrl book = stub.Url().resolved(QUrl(QStringLiteral("/book/")));
        DavClient client(OptionsFor(book, 2000));
        CollectionInfo info;
        HttpResult failure;
        QVERIFY(!client.Describe(book, &info, &failure));
        // This static Describe() turns the failed result into a sentence led by the given action;
        // the member of the same name above makes the request.
        const QString text = DavClient::Describe(failure, QStringLiteral("Reading the book"));
        QVERIFY2(text.startsWith(QLatin1String("Reading the book: ")), qPrintable(text));
        if (!expected.isEmpty()) {
            QVERIFY2(text.contains(expected), qPrintable(text));
        }
    }

    // A server that takes the request and never answers: the request ends at the timeout.
    void timeout() {
        StubServer stub;
        QVERIFY(stub.Listen());
        // Returning an empty optional leaves the request unanswered, so only the client's own
        // limit of 700 ms can end the call.
        stub.SetHandler([](const StubServer::Request&) { return std::optional<QByteArray>(); });
        DavClient client(OptionsFor(stub.Url(), 700));
        QElapsedTimer clock;
        clock.start();
        const HttpResult r = client.Request("PROPFIND", stub.Url());
        QVERIFY(r.timedOut);
        QVERIFY(r.error.contains(QLatin1String("did not answer")));
        QVERIFY(clock.elapsed() < 10000);
    }

    // A server that works out an answer naming every card (or the collection's token, which
    // it works out over every card) for longer than the ordinary timeout: those answers get
    // the longer one, every other request still ends at the short.
    void collectionAnswersWaitLonger_data() {
        QTest::addColumn<int>("collectionTimeoutMs");
        QTest::addColumn<bool>("answered");
        QTest::newRow("longer wait") << 20000 << true;
        QTest::newRow("longer wait, also passed") << 900 << false;
    }
    void collectionAnswersWaitLonger() {
        QFETCH(int, collectionTimeoutMs);
        QFETCH(bool, answered);
        StubServer stub;
        QVERIFY(stub.Listen());
        // The delay lies between the ordinary timeout of 900 ms and the longer wait of 20000 ms:
        // with the long wait the three collection calls succeed, with 900 ms they give up first.
        stub.answerDelayMs = 2500;
        // one card, in the listing and in the sync report
        const QByteArray card = "<d:response><d:href>/book/a.vcf</d:href><d:propstat><d:prop>"
                                "<d:getetag>\"1\"</d:getetag></d:prop><d:status>HTTP/1.1 200 OK"
                                "</d:status></d:propstat></d:response>";
        stub.SetHandler([card](const StubServer::Request& r) -> std::optional<QByteArray> {
            // A PROPFIND with Depth 0 asks about the collection itself and gets its properties and
            // token; with another depth it lists the members and gets the card below.
            if (r.method == "GET" || (r.method == "PROPFIND" && r.Header("Depth") == "0")) {
                return StubServer::Answer(207, PropfindBook);
            }
            // Only a REPORT gets a token here. As tok-2 differs from the tok-1 in PropfindBook,
            // the check further down shows which answer the token came from.
            return StubServer::Answer(
                207, "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\">" + card +
                         (r.method == "REPORT" ? "<d:sync-token>tok-2</d:sync-token>" : "") +
                         "</d:multistatus>");
        });
        const QUrl book = stub.Url().resolved(QUrl(QStringLiteral("/book/")));
        DavClient::Options o = OptionsFor(book, 900);
        o.collectionTimeoutMs = collectionTimeoutMs;
        DavClient client(o);
        // The GET has to time out in both rows: a request for a single card does not get the
        // longer wait, even when that is 20000 ms.
        const HttpResult get = client.Request("GET", stub.Url().resolved(QUrl("/book/a.vcf")));
        QVERIFY(get.timedOut);

        CollectionInfo info;
        HttpResult failure;
        QCOMPARE(client.Describe(book, &info, &failure), answered);
        std::vector<RemoteItem> items;
        QCOMPARE(client.List(book, &items, &failure), answered);
        SyncReport report;
        // The empty sync token asks for a report from the beginning, so the one card comes back as
        // changed.
        QCOMPARE(client.SyncCollection(book, QString(), &report, &failure), answered);
        if (answered) {
            QCOMPARE(items.size(), size_t(1));
            QCOMPARE(report.token, QStringLiteral("tok-2"));
            QCOMPARE(report.changed.size(), size_t(1));
        } else {
            QVERIFY(failure.timedOut);
            QVERIFY2(failure.error.contains(QLatin1String("within 0.9 seconds")),
                     qPrintable(failure.error));
        }
    }

    // An answer beyond the limit is cut off, not read into memory.
    void answerTooLarge() {
        StubServer stub;
        QVERIFY(stub.Listen());
        stub.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            return StubServer::Answer(207, QByteArray(3 * 1024 * 1024, 'x'));
        });
        DavClient::Options o = OptionsFor(stub.Url());
        o.maxAnswerBytes = 1024 * 1024;
        DavClient client(o);
        const HttpResult r = client.Request("PROPFIND", stub.Url());
        QVERIFY(r.error.contains(QLatin1String("larger than")));
        // Data arrives in blocks, so the body may run somewhat past the limit of 1 MiB: up to 2
        // MiB is accepted, while the full 3 MiB would fail.
        QVERIFY(r.body.size() <= 2 * 1024 * 1024);
    }

    // The login goes along to the user's server only, never to where it sends us.
    void credentialsStayWithTheServer() {
        StubServer other;
        QVERIFY(other.Listen());
        other.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            return StubServer::Answer(207, PropfindBook);
        });
        StubServer mine;
        QVERIFY(mine.Listen());
        const QUrl target = other.Url().resolved(QUrl(QStringLiteral("/book/")));
        mine.SetHandler([&](const StubServer::Request&) -> std::optional<QByteArray> {
            return StubServer::Answer(301, {}, {{"Location", target.toEncoded()}});
        });
        DavClient client(OptionsFor(mine.Url()));
        CollectionInfo info;
        HttpResult failure;
        client.Discover(QStringLiteral("x"), &info, &failure);
        QVERIFY(!mine.requests.empty());
        QVERIFY(!mine.requests.front().Header("Authorization").isEmpty());
        // Checked before the loop, which would pass without looking at a single header if the
        // redirect had not been followed.
        QVERIFY(!other.requests.empty());
        for (const StubServer::Request& r : other.requests) {
            QVERIFY(r.Header("Authorization").isEmpty());
        }
    }

    // A self-signed certificate is refused, with its fingerprint named; trusted by the user,
    // the same server is used.
    void selfSignedCertificate() {
        StubServer stub;
        QString error;
        QVERIFY2(stub.Listen(true, &error), qPrintable(error));
        stub.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            return StubServer::Answer(207, PropfindBook);
        });
        const QUrl book = stub.Url().resolved(QUrl(QStringLiteral("/book/")));
        {
            DavClient client(OptionsFor(book));
            CollectionInfo info;
            HttpResult failure;
            QVERIFY(!client.Describe(book, &info, &failure));
            QVERIFY(!failure.refusedCertificate.isNull());
            QCOMPARE(failure.refusedCertificate, stub.Certificate());
            QVERIFY2(failure.error.contains(
                         QString::fromLatin1(DavClient::Fingerprint(stub.Certificate()))),
                     qPrintable(failure.error));
            // The refusal has to come before the request, which would carry the login. This is
            // checked here because the client in the next block does reach the stub.
            QVERIFY(stub.requests.empty());
        }
        {
            DavClient::Options o = OptionsFor(book);
            o.trustedCertificate = DavClient::Fingerprint(stub.Certificate());
            DavClient client(o);
            CollectionInfo info;
            HttpResult failure;
            QVERIFY2(client.Describe(book, &info, &failure),
                     qPrintable(DavClient::Describe(failure, QStringLiteral("describe"))));
            QVERIFY(info.isAddressBook);
            QCOMPARE(info.syncToken, QStringLiteral("tok-1"));
        }
        {
            DavClient::Options o = OptionsFor(book);
            o.trustedCertificate = QByteArray(64, 'a'); // another certificate
            DavClient client(o);
            CollectionInfo info;
            HttpResult failure;
            QVERIFY(!client.Describe(book, &info, &failure));
        }
    }

    // From https the client does not follow a redirect down to plain http.
    void noRedirectToPlainHttp() {
        StubServer tls;
        QVERIFY(tls.Listen(true));
        tls.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            // Plain http to localhost is accepted by allowedUrls(), so the refusal has to come
            // from the step down from https and not from the rule about hosts.
            return StubServer::Answer(301, {}, {{"Location", "http://localhost:1/book/"}});
        });
        DavClient::Options o = OptionsFor(tls.Url());
        // Without this the call would already end at the certificate and not get to the redirect.
        o.trustedCertificate = DavClient::Fingerprint(tls.Certificate());
        DavClient client(o);
        CollectionInfo info;
        HttpResult failure;
        QVERIFY(!client.Discover(QStringLiteral("x"), &info, &failure));
        QVERIFY2(failure.error.contains(QLatin1String("not followed")), qPrintable(failure.error));
    }

    // Hrefs outside the collection in an answer are not taken.
    void foreignHrefsIgnored() {
        StubServer stub;
        QVERIFY(stub.Listen());
        stub.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            // Five entries: the collection itself, one card in it, one in a sibling collection,
            // one that leaves the book through two dots and one on another host. Only the second
            // may come out of List().
            return StubServer::Answer(
                207, "<?xml version=\"1.0\"?><multistatus xmlns=\"DAV:\">"
                     "<response><href>/book/</href><propstat><prop><getetag>\"c\"</getetag>"
                     "<resourcetype><collection/></resourcetype></prop>"
                     "<status>HTTP/1.1 200 OK</status></propstat></response>"
                     "<response><href>/book/a.vcf</href><propstat><prop><getetag>\"1\"</getetag>"
                     "</prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                     "<response><href>/other/b.vcf</href><propstat><prop><getetag>\"2\""
                     "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                     "<response><href>/book/../etc/c.vcf</href><propstat><prop><getetag>\"3\""
                     "</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>"
                     "<response><href>http://evil.example/book/d.vcf</href><propstat><prop>"
                     "<getetag>\"4\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat>"
                     "</response></multistatus>");
        });
        const QUrl book = stub.Url().resolved(QUrl(QStringLiteral("/book/")));
        DavClient client(OptionsFor(book));
        std::vector<RemoteItem> items;
        HttpResult failure;
        QVERIFY(client.List(book, &items, &failure));
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items[0].href, QStringLiteral("/book/a.vcf"));
        QCOMPARE(items[0].etag, QByteArray("\"1\""));
    }

    // Several requests in flight at once each get their own answer.
    void requestsInFlight() {
        StubServer stub;
        QVERIFY(stub.Listen());
        stub.SetHandler([](const StubServer::Request& r) -> std::optional<QByteArray> {
            // The path comes back as the etag, so an answer can be traced to the request it
            // belongs to.
            return StubServer::Answer(201, {}, {{"ETag", "\"" + r.path + "\""}});
        });
        DavClient client(OptionsFor(stub.Url()));
        QStringList etags;
        for (int i = 0; i < 20; ++i) {
            // The callback writes to etags by reference, so the list has to outlive the requests;
            // WaitForAll() ends them before it is read. The checks do not depend on the order in
            // which answers arrive.
            client.Start("PUT", stub.Url().resolved(QUrl(QStringLiteral("/c%1.vcf").arg(i))), "x",
                         {}, [&](HttpResult r) { etags << QString::fromLatin1(r.etag); });
        }
        client.WaitForAll();
        QCOMPARE(etags.size(), 20);
        etags.sort();
        QVERIFY(etags.contains(QStringLiteral("\"/c7.vcf\"")));
    }

    void statusLines_data() {
        // The result is 0 for a line without a usable status, and 999 counts as such although it
        // has three digits. Extra blanks and a missing reason phrase do no harm.
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("status");
        QTest::newRow("ok") << "HTTP/1.1 200 OK" << 200;
        QTest::newRow("spaces") << "  HTTP/1.1   404  Not Found " << 404;
        QTest::newRow("no reason") << "HTTP/1.1 507" << 507;
        QTest::newRow("garbage") << "hello" << 0;
        QTest::newRow("out of range") << "HTTP/1.1 999 x" << 0;
    }
    void statusLines() {
        QFETCH(QString, line);
        QFETCH(int, status);
        QCOMPARE(StatusOfLine(line), status);
    }
};

// Sets up a QCoreApplication without a GUI, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDavStub)
#include "tst_davstub.moc"

// Synchronize... and Sync Settings... on the main screen's Database menu, against a real
// server: the settings screen, the sync with its summary box, the screen showing the book
// afterwards.
#include "app/SyncSettings.h"
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "main/frmMain.h"
#include "main/frmSyncSettings.h"
#include "sync/DavServer.h"
#include "sync/StubServer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

using zuk::Answer;

namespace {

// Types text key by key, letters beyond ASCII too (QTest::keyClicks takes ASCII only).
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // The letter travels as the event's text, which a line edit inserts as is, so the key code
        // can stay unknown. A click is a press and a release together.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// One DAV server serves the whole run, while book, frame and screen are built anew for each test.
// What a test leaves on the server would therefore reach the next one, so the tests that upload or
// remove something there put it back at their end.
class tst_SyncMenu : public QObject {
    Q_OBJECT

    DavServer server_;
    // The screen holds on to the frame and the frame comes from the book, so they are made in this
    // order and taken down in the reverse one, as cleanup() does.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;

    // Each test calls this itself, so it can prepare the server before the screen exists. The two
    // seeded persons are the source of the counts checked later: "Uploaded: 2" and two entries in
    // PersonIds.
    void Start() {
        Seed(*book, {Persons({1, 2})});
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        form->show();
        // Forget whatever was asked or shown while loading, so that LastBox() and Boxes() see only
        // what the test itself causes.
        book->prompter.calls.clear();
    }
    // Fills the settings screen as a user would and presses OK.
    void FillSettings(frmSyncSettings* screen) {
        // Type() adds to the text already in a field, so this helper needs a screen whose fields
        // are still empty.
        Type(screen->txtServer, server_.Collection().toString());
        Type(screen->txtUser, server_.User());
        Type(screen->txtPassword, server_.Password());
        QTest::mouseClick(screen->cmdOK, Qt::LeftButton);
    }
    // Joins title and text as "title|text", so one startsWith() can check the whole title and a
    // contains() the message. With no box shown it gives an empty string, and the checks then fail
    // instead of reading past the list.
    QString LastBox() const {
        const QList<PromptCall> boxes = book->prompter.Boxes();
        return boxes.isEmpty() ? QString()
                               : boxes.last().title + QLatin1Char('|') + boxes.last().text;
    }

private slots:
    // Runs once before all tests; when a check fails here, Qt Test runs none of them.
    void initTestCase() {
        QString error;
        QVERIFY2(server_.Start(&error), qPrintable(error));
    }
    void init() {
        book = std::make_unique<BookFixture>();
        QVERIFY(book->IsValid());
        book->Name(QStringLiteral("Sync Book"));
    }
    // Runs after each test, a failed one too, so no screen or book lives on into the next.
    void cleanup() {
        form.reset();
        app.reset();
        book.reset();
    }

    void menuItemsAfterExport() {
        Start();
        QStringList captions;
        for (QAction* a : form->mnuDatabase->actions()) {
            captions << a->text();
        }
        const qsizetype exportAt = captions.indexOf(QStringLiteral("Expor&t..."));
        QVERIFY(exportAt >= 0);
        // The four entries right after Export: with Export at index 3 these are 4 to 7. An empty
        // caption is what a separator's action returns. mid() gives a shorter list when the menu
        // ends early, so a missing entry fails the comparison too.
        QCOMPARE(captions.mid(exportAt + 1, 4),
                 QStringList({QString(), QStringLiteral("S&ynchronize..."),
                              QStringLiteral("Sy&nc Settings..."), QString()}));
    }

    // The first Synchronize asks for the server, syncs and sums up; a card another client
    // adds then comes to the screen's record index with the next one.
    void firstSyncAsksForTheServer() {
        Start();
        // Set up before the trigger, because trigger() does not return until the modal screen is
        // closed; the lambda works the screen in the meantime.
        WhenModal<frmSyncSettings>(form.get(), [this](frmSyncSettings* screen) {
            QVERIFY(screen->txtServer->text().isEmpty());
            FillSettings(screen);
        });
        form->mnuSynchronize->trigger();
        QVERIFY2(LastBox().startsWith(QLatin1String("Synchronize|")), qPrintable(LastBox()));
        QVERIFY2(LastBox().contains(QLatin1String("Uploaded: 2")), qPrintable(LastBox()));
        QCOMPARE(server_.Cards().size(), size_t(2));
        QFile settings(book->SettingsPath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        const QByteArray content = settings.readAll();
        QVERIFY(content.contains(server_.Collection().toEncoded()));
        // The password must not stand in the settings file as plain text. The check needs a real
        // password: contains() is true for an empty one.
        if (server_.HasLogin()) {
            QVERIFY(!content.contains(server_.Password().toUtf8()));
        }

        // 201 means created, so the card is new to the server and the next sync has exactly one to
        // fetch.
        QCOMPARE(server_
                     .PutCard(QStringLiteral("phone.vcf"),
                              PersonCard(QStringLiteral("phone-1"), QStringLiteral("Zoë"),
                                         QStringLiteral("Zander")))
                     .status,
                 201);
        const size_t before = app->PersonIds.size();
        // No WhenModal this time: the server and password entered before are expected to serve
        // this sync too.
        form->mnuSynchronize->trigger();
        QVERIFY2(LastBox().contains(QLatin1String("Downloaded: 1")), qPrintable(LastBox()));
        QCOMPARE(app->PersonIds.size(), before + 1);
        form->cmdNavigation[3]->click(); // last
        QCOMPARE(form->txtFirstName->text(), QStringLiteral("Zoë"));
        // clean up for the next test
        for (const DavServer::Card& card : server_.Cards()) {
            server_.DeleteCard(card.href);
        }
    }

    // Unsaved edits are offered for saving first; saved, they go to the server.
    void unsavedEditsGoFirst() {
        Start();
        const zuk::SyncSettings settings{server_.Collection().toString(), server_.User(), {}};
        QString error;
        QVERIFY(settings.Save(app->Settings, app->AppName, &error));
        // The saved settings carry server and user but no password, so it has to come through the
        // screen. The server field is already filled, and typing into it again would double the
        // address.
        WhenModal<frmSyncSettings>(form.get(), [this](frmSyncSettings* screen) {
            QCOMPARE(screen->txtServer->text(), server_.Collection().toString());
            Type(screen->txtPassword, server_.Password());
            QTest::mouseClick(screen->cmdOK, Qt::LeftButton);
        });
        form->mnuSyncSettings->trigger();

        form->txtCity->setFocus();
        // With the old city selected, the typed text replaces it instead of being added to it.
        form->txtCity->selectAll();
        Type(form->txtCity, QStringLiteral("Växjö"));
        // Queued before the trigger, since the question is asked while trigger() is still running.
        book->prompter.QueueAnswer(Answer::Yes); // save the changes
        form->mnuSynchronize->trigger();
        QVERIFY2(LastBox().contains(QLatin1String("Uploaded: 2")), qPrintable(LastBox()));
        // The count above would be 2 without the edit as well, so only the address in an uploaded
        // card shows that it was saved before the sync.
        bool found = false;
        for (const DavServer::Card& card : server_.Cards()) {
            found =
                found || DavServer::Property(card.data, "ADR").contains(QStringLiteral("Växjö"));
        }
        QVERIFY(found);
        for (const DavServer::Card& card : server_.Cards()) {
            server_.DeleteCard(card.href);
        }
    }

    // A self-signed certificate: the test of the connection names it and asks; trusted, the
    // server is found and its fingerprint is kept with the settings; refused, nothing is kept.
    void untrustedCertificateIsAskedAbout_data() {
        QTest::addColumn<bool>("trust");
        QTest::newRow("trusted") << true;
        QTest::newRow("refused") << false;
    }
    void untrustedCertificateIsAskedAbout() {
        QFETCH(bool, trust);
        StubServer tls;
        QString error;
        QVERIFY2(tls.Listen(true, &error), qPrintable(error));
        // Every request gets the same reply, whatever its method or path: /book/ is an address
        // book named "Stub". That name comes back in the status text below.
        tls.SetHandler([](const StubServer::Request&) -> std::optional<QByteArray> {
            return StubServer::Answer(
                207, "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                     "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/book/"
                     "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                     "<c:addressbook/></d:resourcetype><d:displayname>Stub</d:displayname>"
                     "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
                     "</d:multistatus>");
        });
        Start();
        book->prompter.QueueAnswer(trust ? Answer::Yes : Answer::No);
        QString status;
        WhenModal<frmSyncSettings>(form.get(), [&](frmSyncSettings* screen) {
            Type(screen->txtServer, tls.Url().resolved(QUrl(QStringLiteral("/book/"))).toString());
            QTest::mouseClick(screen->cmdTest, Qt::LeftButton);
            // Read while the screen is still open, as OK closes it and the label is out of reach
            // afterwards. OK is pressed in the refused case too, so the check below covers what
            // saving does then.
            status = screen->lblStatus->text();
            QTest::mouseClick(screen->cmdOK, Qt::LeftButton);
        });
        form->mnuSyncSettings->trigger();
        const QList<PromptCall> boxes = book->prompter.Boxes();
        QVERIFY(!boxes.isEmpty());
        QCOMPARE(boxes.first().title, QStringLiteral("Untrusted Certificate"));
        const QByteArray fingerprint = zuk::sync::DavClient::Fingerprint(tls.Certificate());
        // The box shows the fingerprint in capitals, so its first two characters are compared that
        // way, "a3" as "A3" for example. How the rest is grouped does not matter here.
        QVERIFY(boxes.first().text.contains(QString::fromLatin1(fingerprint.left(2)).toUpper()));
        const zuk::SyncSettings saved = zuk::SyncSettings::Load(app->Settings, app->AppName);
        if (trust) {
            QVERIFY2(status.contains(QLatin1String("\"Stub\" was found")), qPrintable(status));
            QCOMPARE(saved.trustedCertificate.toLatin1(), fingerprint);
        } else {
            QVERIFY2(status.contains(QLatin1String("not trusted")), qPrintable(status));
            QVERIFY(saved.trustedCertificate.isEmpty());
        }
    }

    // Test Connection from the server's root where the user has no address book: one is made,
    // and the status says so; the next test finds that one.
    void testConnectionSaysMadeOrFound() {
        if (server_.ServerKind() != DavServer::Kind::Radicale) {
            QSKIP("the address book of Xandikos is made at its start only");
        }
        // Any 2xx status will do: 204 / 100 is 2. With the collection gone, the first test of the
        // connection finds no address book.
        QCOMPARE(server_.Send("DELETE", server_.Collection()).status / 100, 2);
        Start();
        QStringList status;
        WhenModal<frmSyncSettings>(form.get(), [&](frmSyncSettings* screen) {
            Type(screen->txtServer, server_.Root().toString());
            Type(screen->txtUser, server_.User());
            Type(screen->txtPassword, server_.Password());
            // The same entries are tested twice: the first press makes the address book, the
            // second must find that one and not make another.
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(screen->cmdTest, Qt::LeftButton);
                status << screen->lblStatus->text();
            }
            QTest::mouseClick(screen->cmdCancel, Qt::LeftButton);
        });
        form->mnuSyncSettings->trigger();
        const QUrl made = server_.Root().resolved(QUrl(QStringLiteral("/alice/quorvane/")));
        const QString at = made.toDisplayString();
        QCOMPARE(status.size(), 2);
        // Only the beginning and the end are compared, which leaves the wording between them, with
        // the book's name, open. Both messages must give the same address.
        QVERIFY2(status[0].startsWith(QLatin1String("No address book was there: ")) &&
                     status[0].endsWith(QLatin1String(" was made at ") + at + QLatin1Char('.')),
                 qPrintable(status[0]));
        QVERIFY2(status[1].startsWith(QLatin1String("The address book ")) &&
                     status[1].endsWith(QLatin1String(" was found at ") + at + QLatin1Char('.')),
                 qPrintable(status[1]));
        QCOMPARE(server_.Send("DELETE", made).status / 100, 2);
        QString error;
        // Restores the collection removed at the start, since initTestCase() will not run again
        // for other tests that use it.
        QVERIFY2(server_.MakeCollection(&error), qPrintable(error));
    }

    // The sync's progress window is titled as the sync, not with the program's command name.
    void progressWindowIsTitled() {
        StubServer slow;
        QVERIFY(slow.Listen());
        // Slow answers keep the sync busy long enough to be watched: 700 ms leaves room for about
        // fourteen looks at 50 ms each.
        slow.answerDelayMs = 700;
        slow.SetHandler([](const StubServer::Request& r) -> std::optional<QByteArray> {
            // The lookup of the address book succeeds, so the sync gets under way; the 500 for
            // anything else ends it. Its outcome is not checked, only the window's title.
            if (r.method != "PROPFIND") {
                return StubServer::Answer(500);
            }
            return StubServer::Answer(
                207, "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                     "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/book/"
                     "</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                     "<c:addressbook/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK"
                     "</d:status></d:propstat></d:response></d:multistatus>");
        });
        Start();
        const zuk::SyncSettings settings{
            slow.Url().resolved(QUrl(QStringLiteral("/book/"))).toString(), QString(), {}};
        QString error;
        QVERIFY(settings.Save(app->Settings, app->AppName, &error));
        QStringList titles;
        QTimer look;
        // Fires while trigger() is still running, as the sync lets events through. Each title is
        // noted once, however often it is seen.
        connect(&look, &QTimer::timeout, this, [&titles] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible() &&
                    !titles.contains(w->windowTitle())) {
                    titles << w->windowTitle();
                }
            }
        });
        look.start(50);
        form->mnuSynchronize->trigger();
        look.stop();
        // An exact match: it fails when no progress window was seen and also when one showed
        // another title, even briefly.
        QCOMPARE(titles, QStringList{QStringLiteral("Synchronize")});
    }

    // A server that cannot be reached: the box says so, the book stays as it was.
    void unreachableServerSaysSo() {
        Start();
        // Port 1 on the local machine normally has no listener, so the connection is refused at
        // once and the test waits for no timeout.
        const zuk::SyncSettings settings{QStringLiteral("http://127.0.0.1:1/"), QString(), {}};
        QString error;
        QVERIFY(settings.Save(app->Settings, app->AppName, &error));
        form->mnuSynchronize->trigger();
        QVERIFY2(LastBox().contains(QLatin1String("refused the connection")),
                 qPrintable(LastBox()));
        QCOMPARE(book->prompter.Boxes().last().icon, zuk::Icon::Exclamation);
        // Still the two seeded persons: the failed sync neither added nor removed any.
        QCOMPARE(app->PersonIds.size(), size_t(2));
    }
};

QTEST_MAIN(tst_SyncMenu)
#include "tst_syncmenu.moc"

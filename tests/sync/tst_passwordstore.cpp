// Where the sync password is kept: the desktop's secret store when a session runs one (this
// test runs once inside a D-Bus session with a keyring), else an owner-only file.
#include "app/SettingsStore.h"
#include "sync/PasswordStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using zuk::sync::PasswordStore;

namespace {

// Stores passwords under a server and a user name, reads them back and checks what was left on
// disk. Each test gives PasswordStore the path of a settings file in a temporary directory of its
// own; the store's file lies beside it, at FilePath(). The presence of a session bus decides which
// checks apply: with one the password must be reported as kept in the secret service, without one
// in that file. Content() serves these checks and gives an empty array for a file it cannot open.
QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPasswordStore : public QObject {
    Q_OBJECT

private slots:
    void savedFoundRemoved_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain") << "secret";
        QTest::newRow("beyond ascii") << "Ångström-Łukasz-密码";
        // Blanks at the start, line ends and an equals sign would be lost or misread in a file of
        // plain key=value lines, yet must come back unchanged.
        QTest::newRow("line breaks and blanks") << " a b\nc\r\n=d ";
    }
    void savedFoundRemoved() {
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        zuk::SettingsStore settings(settingsPath);
        // Gives the settings file some content, so that the search for the password in it further
        // down looks at a file that exists.
        QVERIFY(settings.SaveSetting(QStringLiteral("Book"), QStringLiteral("Sync"),
                                     QStringLiteral("User"), QStringLiteral("ann")));
        PasswordStore store(settingsPath);
        const QString server = QStringLiteral("https://dav.example.org/");
        QString error;
        QVERIFY2(store.Save(server, QStringLiteral("ann"), password, &error), qPrintable(error));
        QCOMPARE(store.Find(server, QStringLiteral("ann")), std::optional<QString>(password));
        // A miss is an empty optional and not an empty string, so it stays distinct from a saved
        // password without characters.
        QCOMPARE(store.Find(server, QStringLiteral("bob")), std::optional<QString>());
        QCOMPARE(store.Find(QStringLiteral("https://other.example.org/"), QStringLiteral("ann")),
                 std::optional<QString>());
        // a new store finds it too
        QCOMPARE(PasswordStore(settingsPath).Find(server, QStringLiteral("ann")),
                 std::optional<QString>(password));

        QVERIFY(!Content(settingsPath).contains(password.toUtf8()));
        if (PasswordStore::SessionBusPresent()) {
            QCOMPARE(store.SavedIn(), PasswordStore::Place::SecretService);
            // With the secret service a file need not exist; if one does, it must not hold the
            // password, looked for here in base64.
            QVERIFY(!QFileInfo::exists(store.FilePath()) ||
                    !Content(store.FilePath()).contains(password.toUtf8().toBase64()));
        } else {
            QCOMPARE(store.SavedIn(), PasswordStore::Place::File);
            QCOMPARE(QFileInfo(store.FilePath()).absolutePath(), dir.path());
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(store.FilePath()).constData(), &st), 0);
            // The mask drops the file type bits and leaves the permissions: reading and writing
            // for the owner, nothing for group or others.
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        }
        QVERIFY(store.Remove(server, QStringLiteral("ann"), &error));
        QCOMPARE(store.Find(server, QStringLiteral("ann")), std::optional<QString>());
    }

    // Two users and two servers keep their own passwords; saving again replaces.
    void severalAccounts() {
        QTemporaryDir dir;
        const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        PasswordStore store(settingsPath);
        QString error;
        QVERIFY(store.Save(QStringLiteral("https://a.example/"), QStringLiteral("ann"),
                           QStringLiteral("1"), &error));
        QVERIFY(store.Save(QStringLiteral("https://a.example/"), QStringLiteral("bob"),
                           QStringLiteral("2"), &error));
        QVERIFY(store.Save(QStringLiteral("https://b.example/"), QStringLiteral("ann"),
                           QStringLiteral("3"), &error));
        // The server without its final slash counts as the same one, so 4 replaces ann's 1, while
        // bob's 2 and the 3 on the other server stay.
        QVERIFY(store.Save(QStringLiteral("https://a.example"), QStringLiteral("ann"),
                           QStringLiteral("4"), &error));
        QCOMPARE(
            store.Find(QStringLiteral("https://a.example/"), QStringLiteral("ann")).value_or(""),
            QStringLiteral("4"));
        QCOMPARE(
            store.Find(QStringLiteral("https://a.example/"), QStringLiteral("bob")).value_or(""),
            QStringLiteral("2"));
        QCOMPARE(
            store.Find(QStringLiteral("https://b.example/"), QStringLiteral("ann")).value_or(""),
            QStringLiteral("3"));
    }

    // The password file named by a symlink: the file it points to stays as it was.
    void symlinkedFileLeftAlone() {
        if (PasswordStore::SessionBusPresent()) {
            QSKIP("the password goes to the secret store");
        }
        QTemporaryDir dir;
        const QString settingsPath = dir.filePath(QStringLiteral("settings.ini"));
        const QString other = dir.filePath(QStringLiteral("other.txt"));
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me\n");
        f.close();
        PasswordStore store(settingsPath);
        // FilePath() is known before anything is saved, so the link can be put in place first. A
        // Save() that simply opened that path for writing would follow the link and overwrite
        // other.txt.
        QVERIFY(QFile::link(other, store.FilePath()));
        QString error;
        QVERIFY2(store.Save(QStringLiteral("https://a.example/"), QStringLiteral("ann"),
                            QStringLiteral("pw"), &error),
                 qPrintable(error));
        QCOMPARE(Content(other), QByteArray("keep me\n"));
        QCOMPARE(
            store.Find(QStringLiteral("https://a.example/"), QStringLiteral("ann")).value_or(""),
            QStringLiteral("pw"));
    }
};

QTEST_GUILESS_MAIN(TestPasswordStore)
#include "tst_passwordstore.moc"

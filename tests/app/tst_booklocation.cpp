// Where the book lives when no directory is named: beside a writable program, else per user.
#include "app/BookLocation.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_BookLocation : public QObject {
    Q_OBJECT
private slots:
    void defaultBook_data();
    void defaultBook();
    void userBookIsMadeOnceOnFirstUse();
};

void tst_BookLocation::defaultBook_data() {
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("own copy") << "/data" << true << "/opt/quorvane/bin";
    QTest::newRow("installed") << "/data" << false << "/data/quorvane";
    QTest::newRow("installed, no XDG_DATA_HOME")
        << "" << false << QDir::homePath() + "/.local/share/quorvane";
    QTest::newRow("relative XDG_DATA_HOME ignored")
        << "rel/dir" << false << QDir::homePath() + "/.local/share/quorvane";
}

void tst_BookLocation::defaultBook() {
    QFETCH(QString, xdgDataHome);
    QFETCH(bool, writable);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdgDataHome.toLocal8Bit());
    QCOMPARE(zuk::DefaultBookDirectory(QStringLiteral("/opt/quorvane/bin"), writable), expected);
    qputenv("XDG_DATA_HOME", saved);
}

void tst_BookLocation::userBookIsMadeOnceOnFirstUse() {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    const QString dir = zuk::UserBookDirectory();
    QCOMPARE(dir, home.path() + QStringLiteral("/quorvane"));
    QString message;
    QVERIFY2(zuk::EnsureBook(dir, &message), qPrintable(message));
    QVERIFY(message.startsWith(QStringLiteral("A new, empty address book was made")));
    QVERIFY(QFile::exists(dir + QStringLiteral("/ZUK.mdb")));
    QVERIFY(QFile::exists(dir + QStringLiteral("/ZUKHelp.html")));
    const QByteArray before = FileHash(dir + QStringLiteral("/ZUK.mdb"));
    QVERIFY(zuk::EnsureBook(dir, &message));
    QCOMPARE(message, QString());
    QCOMPARE(FileHash(dir + QStringLiteral("/ZUK.mdb")), before);
    qputenv("XDG_DATA_HOME", saved);
}

QTEST_GUILESS_MAIN(tst_BookLocation)
#include "tst_booklocation.moc"

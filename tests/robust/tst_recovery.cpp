// Unsaved edits kept through an end the user did not choose: what the window keeps beside the
// book, what the next start offers back, and what a kept file that another hand wrote can do
// to the book (nothing beyond the fields of the book's own records).
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "data/Database.h"
#include "data/Recovery.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "main/frmMain.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/stat.h>

using namespace zuk;

namespace {

const QString BookName = QStringLiteral("Kept Book");
const QString RestoreTitle = QStringLiteral("Unsaved changes");

// Replaces the box's text as typing does, letters beyond ASCII too (as an input method puts
// them in).
void Type(QLineEdit* box, const QString& text) {
    box->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
}

} // namespace

class tst_Recovery : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editsKeptAndOfferedBack_data();
    void editsKeptAndOfferedBack();
    void nothingPendingKeepsNothing();
    void keptFileWrittenElsewhere_data();
    void keptFileWrittenElsewhere();

private:
    QString Stored(const QString& sql) const {
        Database db;
        Error error;
        if (!db.OpenForReading(book->DbPath(), &error)) {
            return QStringLiteral("unreadable: ") + error.Description;
        }
        return db.Scalar(sql, {}, &error).toString();
    }
    QString KeptPath() const { return Recovery::FilePath(book->DbPath()); }
    std::unique_ptr<frmMain> Start() {
        app = book->MakeFrame();
        auto form = std::make_unique<frmMain>(*app);
        if (!form->Load()) {
            return nullptr;
        }
        form->show();
        return form;
    }

    std::unique_ptr<BookFixture> book;
    std::unique_ptr<AppFrame> app;
};

void tst_Recovery::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(BookName);
    Seed(*book,
         {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, City, Email) VALUES "
                         "(3, 'Émile', 'Zola', 'Paris', 'ez@example.org')"),
          QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, City) VALUES "
                         "(8, 'Ångström AB', 'Uppsala')"),
          QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName) "
                         "VALUES (5, 3, 'Łukasz', 'Zola')")});
}

void tst_Recovery::cleanup() {
    app.reset();
    book.reset();
}

// Each screen's edits are kept beside the book for the owner alone, the book untouched; the
// next start names the record in its question, and only Yes writes them.
void tst_Recovery::editsKeptAndOfferedBack_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QString city = QStringLiteral("SELECT City FROM Person WHERE ID = 3");
    const QString business = QStringLiteral("SELECT City FROM Business WHERE BusinessID = 8");
    const QString dependent =
        QStringLiteral("SELECT FirstName FROM Dependent WHERE DependentID = 5");
    const QString email = QStringLiteral("SELECT Email FROM Person WHERE ID = 3");
    for (const bool restore : {true, false}) {
        const char* answer = restore ? "Yes" : "No";
        QTest::addRow("person, %s", answer)
            << "person" << restore << "Émile Zola" << city << "Paris"
            << "Köln";
        QTest::addRow("business, %s", answer)
            << "business" << restore << "Ångström AB" << business << "Uppsala"
            << "Köln";
        QTest::addRow("dependent screen, %s", answer)
            << "dependent" << restore << "Ludwik Zola" << dependent << "Łukasz"
            << "Ludwik";
        QTest::addRow("other information, %s", answer)
            << "memo" << restore << "Émile Zola" << email << "ez@example.org"
            << "é@z.fr";
    }
}

void tst_Recovery::editsKeptAndOfferedBack() {
    QFETCH(QString, where);
    QFETCH(bool, restore);
    QFETCH(QString, name);
    QFETCH(QString, check);
    QFETCH(QString, before);
    QFETCH(QString, after);

    auto form = Start();
    QVERIFY(form);
    bool kept = false;
    if (where == QLatin1String("person") || where == QLatin1String("business")) {
        if (where == QLatin1String("business")) {
            form->KelvoTab->setCurrentIndex(1);
        }
        Type(form->txtCity, after);
        kept = form->KeepUnsavedEdits();
    } else if (where == QLatin1String("dependent")) {
        WhenModal<frmDependent>(form.get(), [&](frmDependent* screen) {
            Type(screen->txtFirstName, after);
            kept = form->KeepUnsavedEdits();
            screen->DependentChanged = false; // the program ended here
            screen->cmdClose->click();
        });
        form->cmdDependents->click();
    } else {
        WhenModal<frmPMemo>(form.get(), [&](frmPMemo* screen) {
            Type(screen->txtEmail, after);
            kept = form->KeepUnsavedEdits();
            screen->InfoChanged = false;
            screen->cmdClose->click();
        });
        form->cmdAdditionalPInfo->click();
    }
    QVERIFY(kept);
    QVERIFY(QFileInfo::exists(KeptPath()));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(KeptPath()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u); // for the owner alone
    QCOMPARE(Stored(check), before);
    QVERIFY(book->prompter.Boxes().isEmpty());

    // The program ended there: nothing of the window's close runs.
    form->PersonChanged = form->BusinessChanged = false;
    app->Ended = true;
    form.reset();
    app.reset();

    book->prompter.QueueAnswer(restore ? Answer::Yes : Answer::No);
    form = Start();
    QVERIFY(form);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes[0].text.startsWith(
                 QStringLiteral("Restore the unsaved changes to %1 from ").arg(name)),
             qPrintable(boxes[0].text));
    QCOMPARE(boxes[0].title, RestoreTitle);
    QCOMPARE(boxes[0].buttons, Buttons::YesNo);
    QCOMPARE(Stored(check), restore ? after : before);
    QVERIFY(!QFileInfo::exists(KeptPath()));
    if (restore && where == QLatin1String("person")) {
        QCOMPARE(form->txtCity->text(), after); // the screen shows the book as it is now
    }
}

// Edits saved, or none made: nothing is kept and the next start asks nothing.
void tst_Recovery::nothingPendingKeepsNothing() {
    auto form = Start();
    QVERIFY(form);
    QVERIFY(form->KeepUnsavedEdits());
    Type(form->txtCity, QStringLiteral("Lyon"));
    form->mnuSave->trigger();
    QCOMPARE(Stored(QStringLiteral("SELECT City FROM Person WHERE ID = 3")),
             QStringLiteral("Lyon"));
    QVERIFY(form->KeepUnsavedEdits());
    QVERIFY(!QFileInfo::exists(KeptPath()));
}

// A kept file is read as data, never as orders: only the fields of the book's own records
// are written, a record gone since is named, and a file that is no such file, or a link in
// its place, is left as it is with the book.
void tst_Recovery::keptFileWrittenElsewhere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("asLink");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("persons");

    const QByteArray head = R"({"format": "quorvane unsaved edits", "version": 1,
        "saved": "2026-12-20T10:00:00Z", "edits": [)";
    QTest::newRow("other tables and columns")
        << head + R"({"table": "Person", "id": 3, "name": "Émile Zola", "fields": {
                "City": "Köln", "ID": 99, "Nowhere": 1, "City\" = 'x', \"LastName": "y"}},
            {"table": "sqlite_master", "id": 1, "fields": {"sql": "DROP TABLE Person"}},
            {"table": "Person; DROP TABLE Person", "id": 3, "fields": {"City": "x"}}]})"
        << false << QString() << QStringLiteral("3|Émile|Zola|Köln");
    QTest::newRow("a record gone since")
        << head + R"({"table": "Person", "id": 42, "name": "Zoë Öberg", "fields": {
                "City": "Köln"}}]})"
        << false
        << QStringLiteral("no longer in the book, so their unsaved changes were not "
                          "restored: Zoë Öberg.")
        << QStringLiteral("3|Émile|Zola|Paris");
    QTest::newRow("not JSON") << QByteArray("\x00\xff garbage", 10) << false
                              << QStringLiteral("cannot be read: it is not a file of kept edits")
                              << QStringLiteral("3|Émile|Zola|Paris");
    QTest::newRow("another program's JSON")
        << QByteArray(R"({"edits": [{"table": "Person", "id": 3, "fields": {"City": "x"}}]})")
        << false << QStringLiteral("cannot be read: it is not a file of kept edits")
        << QStringLiteral("3|Émile|Zola|Paris");
    QTest::newRow("a link in its place")
        << head + R"({"table": "Person", "id": 3, "fields": {"City": "Köln"}}]})" << true
        << QStringLiteral("cannot be read: it is not a file.")
        << QStringLiteral("3|Émile|Zola|Paris");
}

void tst_Recovery::keptFileWrittenElsewhere() {
    QFETCH(QByteArray, content);
    QFETCH(bool, asLink);
    QFETCH(QString, told);
    QFETCH(QString, persons);

    const QString written = asLink ? book->Dir() + QStringLiteral("/elsewhere.json") : KeptPath();
    {
        QFile file(written);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    if (asLink) {
        QVERIFY(QFile::link(written, KeptPath()));
    }
    // A file that can be read is asked about; what cannot be read is only told.
    const bool asked = !told.contains(QLatin1String("cannot be read"));
    if (asked) {
        book->prompter.QueueAnswer(Answer::Yes);
    }
    auto form = Start();
    QVERIFY(form);
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), told.isEmpty() ? 1 : asked ? 2 : 1);
    if (!told.isEmpty()) {
        QVERIFY2(boxes.last().text.contains(told), qPrintable(boxes.last().text));
    }
    QCOMPARE(Stored(QStringLiteral("SELECT group_concat(ID || '|' || FirstName || '|' || "
                                   "LastName || '|' || City, ';') FROM Person")),
             persons);
    QCOMPARE(Stored(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Person'")),
             QStringLiteral("1"));
    // Refused, it stays for the user to look at; answered, it is gone.
    QCOMPARE(QFileInfo(KeptPath()).isSymLink() || QFileInfo::exists(KeptPath()), !asked);
    if (!asked || asLink) {
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
}

QTEST_MAIN(tst_Recovery)
#include "tst_recovery.moc"

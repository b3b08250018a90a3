// Records whose IDs another program gave (outside 1 to 32,767, beyond 32 bits, no number):
// kept in the book, named to the user once, shown with their own IDs, exported.
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "exchange/BookExchange.h"
#include "main/frmMain.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace zuk;

// Seeds one book with IDs on both sides of the limits and takes it through two starts and an
// export. Each start builds a new frame and window on the same fixture, whose prompter records the
// message boxes. The window's scope ends before its database is closed, and the database is closed
// before the next step opens the book.
class TestForeignIds : public QObject {
    Q_OBJECT

private slots:
    void foreignIdsStayVisible();
};

void TestForeignIds::foreignIdsStayVisible() {
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(QStringLiteral("Foreign Book"));
    // 70000, -3 and 99999 lie outside 1 to 32,767 but fit 32 bits; 5000000001 and 5000000000
    // exceed 2,147,483,647 and do not. The two rows with ID 1 are the ordinary ones.
    Seed(book, {QStringLiteral("INSERT INTO Person (ID, FirstName, LastName) VALUES "
                               "(1, 'Anna', 'Berg'), (70000, 'Émile', 'Zola'), "
                               "(-3, 'Łukasz', 'Nowak'), (5000000001, 'Anders', 'Ångström')"),
                QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES "
                               "(1, 'Acme'), (99999, 'Big Shop')"),
                QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName) VALUES "
                               "(5000000000, 70000, 'Nana')")});

    auto frame = book.MakeFrame();
    {
        frmMain window(*frame);
        QVERIFY(window.Load());
        const QList<PromptCall> boxes = book.prompter.Boxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, Icon::Information);
        // The lines ending in a star are those whose ID is beyond 32 bits.
        for (const char* line : {"Person -3 (Łukasz Nowak)", "Person 70000 (Émile Zola)",
                                 "Person 5000000001 (Anders Ångström) *",
                                 "Business 99999 (Big Shop)", "Dependent 5000000000 (Nana) *"}) {
            QVERIFY2(boxes[0].text.contains(QString::fromUtf8(line)), line);
        }
        // Anna has the ordinary ID 1, so the notice must leave her out.
        QVERIFY(!boxes[0].text.contains(QStringLiteral("Anna")));

        // The records the screen can hold are shown with their own IDs, in order.
        QCOMPARE(frame->PersonIds, (std::vector<qint32>{-3, 1, 70000}));
        QCOMPARE(window.txtID->text(), QStringLiteral("-3"));
        // From -3 this click passes over 1 and lands on 70000, the end of the list.
        window.cmdNavigation[3]->click();
        QCOMPARE(window.txtID->text(), QStringLiteral("70000"));
        QCOMPARE(window.txtFirstName->text(), QStringLiteral("Émile"));
    }
    frame->Db.Close();

    // Told once: the next start says nothing of the same records.
    book.prompter.Reset();
    // A fresh frame and window, so silence here cannot come from something the first window
    // remembered.
    auto again = book.MakeFrame();
    {
        frmMain window(*again);
        QVERIFY(window.Load());
        QVERIFY(book.prompter.Boxes().isEmpty());
    }
    again->Db.Close();

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("all.csv"));
    QString message;
    QVERIFY2(exchange::ExportFile(book.DbPath(), file, &message), qPrintable(message));
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    // Ångström and Nana matter most here, as their IDs are too large for 32 bits and must still
    // reach the file. The accented names also check that the export is UTF-8.
    for (const char* name : {"Anna", "Émile", "Łukasz", "Ångström", "Big Shop", "Nana"}) {
        QVERIFY2(text.contains(QString::fromUtf8(name)), name);
    }
}

QTEST_MAIN(TestForeignIds)
#include "tst_foreignids.moc"

// Import and export from the main screen's Database menu: file dialog, records, summary box.
#include "app/FileChooser.h"
#include "common/BookFixture.h"
#include "common/Seed.h"
#include "exchange/VCard.h"
#include "main/frmMain.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <memory>

using zuk::Answer;

namespace {

// Answers the file dialogs with a name (empty = cancelled) and records what was asked.
class ScriptedFiles : public zuk::FileChooser {
public:
    // Caption and filter go into one string with a bar between them, so a test can check both at
    // once. The parent widget is ignored and no window opens, which keeps the test from waiting
    // for a user.
    QString OpenFileName(QWidget*, const QString& caption, const QString& filter) override {
        asked << caption + QLatin1Char('|') + filter;
        return answer;
    }
    QString SaveFileName(QWidget*, const QString& caption, const QString& suggested,
                         const QString&) override {
        // The suggested path is kept here in place of the filter, so the export test can compare
        // the whole default file name.
        asked << caption + QLatin1Char('|') + suggested;
        return answer;
    }
    // A new object has an empty answer, so a test that sets nothing plays the user who cancels.
    QString answer;
    QStringList asked;
};

} // namespace

class tst_ExchangeMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuItemsFollowTheDatabaseItems();
    void importAddsRecordsAndShowsSummary();
    void importOfUnknownFileSaysSo();
    void cancelledDialogDoesNothing_data();
    void cancelledDialogDoesNothing();
    void exportWritesFileAndShowsSummary();

private:
    // Brings up the main form over a book with persons 1 and 3; the gap at 2 lets the import test
    // see which IDs are given out. The records are seeded before the frame and form are made, and
    // the chooser is set before any menu item can ask for a file.
    void Start() {
        Seed(*book, {Persons({1, 3})});
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        form->SetFileChooser(&files);
        QVERIFY(form->Load());
        form->show();
        // Drops what was recorded while the form loaded, so that Boxes() later counts just what
        // the menu item under test has shown.
        book->prompter.calls.clear();
    }
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
    // The form is given a pointer to this member, so it has to stay in place until cleanup() has
    // dropped the form.
    ScriptedFiles files;
};

// Qt Test runs this before each test function and again before each data row, so the two rows of
// cancelledDialogDoesNothing get a book each.
void tst_ExchangeMenu::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(QStringLiteral("Exchange Book"));
    // The test object lives through all the tests; without a fresh value here, the answer and the
    // recorded questions of one test would reach the next.
    files = ScriptedFiles();
}

// Takes things down in the reverse of the order they were built: the form refers to the frame, and
// the frame was made from the book.
void tst_ExchangeMenu::cleanup() {
    form.reset();
    app.reset();
    book.reset();
}

void tst_ExchangeMenu::menuItemsFollowTheDatabaseItems() {
    Start();
    QStringList captions;
    for (QAction* action : form->mnuDatabase->actions()) {
        if (!action->isSeparator()) {
            captions << action->text();
        }
    }
    QCOMPARE(captions,
             (QStringList{"&Personal", "&Business", "P&rint", "&Save", "&Import...", "Expor&t...",
                          "S&ynchronize...", "Sy&nc Settings...", "E&xit"}));
    QSet<QChar> keys;
    for (const QString& caption : captions) {
        // The access key is the character after the ampersand, in lower case: "Expor&t..." gives t
        // and "Sy&nc Settings..." gives n. Two captions with the same key would make the key
        // ambiguous in the open menu.
        const QChar key = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(caption));
        keys.insert(key);
    }
    QCOMPARE(form->mnuImport->objectName(), QStringLiteral("mnuImport"));
    QCOMPARE(form->mnuExport->objectName(), QStringLiteral("mnuExport"));
}

void tst_ExchangeMenu::importAddsRecordsAndShowsSummary() {
    Start();
    zuk::exchange::AddressBook incoming;
    for (const char* name : {"Ann", "Bea"}) {
        zuk::exchange::PersonRecord p;
        p.firstName = QLatin1String(name);
        // 18 characters, three more than the 15 the summary gives as the limit, so both persons'
        // last names are cut to "Longlastnameove".
        p.lastName = QStringLiteral("Longlastnameover15");
        incoming.persons.push_back(p);
    }
    zuk::exchange::BusinessRecord b;
    b.businessName = QStringLiteral("Corner Shop");
    incoming.businesses.push_back(b);
    files.answer = book->Dir() + QStringLiteral("/in.vcf");
    {
        // The inner block closes the file, and so flushes it, before the import opens it by name.
        QFile f(files.answer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(zuk::exchange::WriteVCards(incoming));
    }
    const QString shown = form->txtFirstName->text();
    form->mnuImport->trigger();
    QCOMPARE(files.asked.size(), 1);
    QVERIFY(files.asked[0].startsWith(QStringLiteral("Import Address Book|Address books (*.vcf")));
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Import Address Book"));
    QCOMPARE(boxes[0].icon, zuk::Icon::Information);
    // The lines named are those where each card begins, and the names are given uncut, so the user
    // can find the value in the file.
    QCOMPARE(boxes[0].text,
             QStringLiteral("Imported from in.vcf:\n2 persons, 1 business and 0 dependents "
                            "added.\n\nCut to the entry limits:\n"
                            "  LastName: 2 values cut to 15 characters (Line 1 (Ann "
                            "Longlastnameover15), Line 8 (Bea Longlastnameover15))"));
    // the lowest free IDs, in the index at once; the record on screen stays
    QCOMPARE(app->PersonIds, (std::vector<qint32>{1, 2, 3, 4}));
    QCOMPARE(form->txtFirstName->text(), shown);
    // With 1 and 3 taken, Ann gets 2 and Bea gets 4, so the last record is Bea.
    form->mnuLast->trigger();
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Bea"));
    QCOMPARE(form->txtLastName->text(), QStringLiteral("Longlastnameove"));
}

void tst_ExchangeMenu::importOfUnknownFileSaysSo() {
    Start();
    // This file is never created, so the refusal has to come from its name and not from its
    // content.
    files.answer = book->Dir() + QStringLiteral("/notes.txt");
    form->mnuImport->trigger();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text,
             files.answer + QStringLiteral(": not a vCard (.vcf) or CSV (.csv) file"));
    QCOMPARE(boxes[0].icon, zuk::Icon::Exclamation);
    QCOMPARE(app->PersonIds, (std::vector<qint32>{1, 3}));
}

void tst_ExchangeMenu::cancelledDialogDoesNothing_data() {
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

void tst_ExchangeMenu::cancelledDialogDoesNothing() {
    QFETCH(bool, import);
    Start();
    (import ? form->mnuImport : form->mnuExport)->trigger();
    // One question shows that the menu item did reach the dialog; without this check, an item that
    // did nothing at all would pass too.
    QCOMPARE(files.asked.size(), 1);
    QCOMPARE(book->prompter.Boxes().size(), 0);
    QCOMPARE(app->PersonIds, (std::vector<qint32>{1, 3}));
}

void tst_ExchangeMenu::exportWritesFileAndShowsSummary() {
    Start();
    // The answer has no extension; the summary and the file opened below show that ".vcf" is added
    // to it.
    files.answer = book->Dir() + QStringLiteral("/out");
    form->mnuExport->trigger();
    QCOMPARE(files.asked, QStringList{QStringLiteral("Export Address Book|") + app->ProgramDir +
                                      QStringLiteral("/Address Book.vcf")});
    const QList<PromptCall> boxes = book->prompter.Boxes();
    QCOMPARE(boxes.size(), 1);
    // the placeholder business is written at start-up
    QCOMPARE(boxes[0].text,
             QStringLiteral("Exported to out.vcf:\n2 persons, 1 business and 0 dependents."));
    QFile out(files.answer + QStringLiteral(".vcf"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    // Reading the file back with the vCard reader checks the records without tying the test to the
    // exact text of the cards. The second person is the one with ID 3.
    const zuk::exchange::ReadResult back = zuk::exchange::ReadVCards(out.readAll());
    QCOMPARE(back.book.persons.size(), size_t(2));
    QCOMPARE(back.book.persons[1].firstName, QStringLiteral("Person3"));
    QCOMPARE(back.book.businesses[0].businessName, QStringLiteral("NewBusiness"));
}

QTEST_MAIN(tst_ExchangeMenu)
#include "tst_exchangemenu.moc"

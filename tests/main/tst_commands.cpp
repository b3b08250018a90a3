// The main screen's commands: navigation, the switch of record kinds, the toolbar's tips and
// the commands that open other screens, each behind the save question.
#include "common/BookFixture.h"
#include "common/Icons.h"
#include "common/Seed.h"
#include "common/WhenModal.h"
#include "main/frmMain.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <memory>

using zuk::Answer;

// Works the main form through its own widgets and actions, then compares the fields, indexes and
// flags, and the rows in the database. init makes a new book for each data row, every test calls
// Start to seed it and show the form, and cleanup takes it all down. Questions are answered by the
// book's prompter, which takes queued answers and records each box, so an answer must be queued
// before the command that asks. Boxes() keeps growing through a test, so later counts include
// earlier boxes.
class tst_Commands : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigation_data();
    void navigation();
    void navigationAsksFirst_data();
    void navigationAsksFirst();
    void kindSwitch_data();
    void kindSwitch();
    void kindSwitchCancel_data();
    void kindSwitchCancel();
    void kindSwitchComesBackToTheRecordShown();
    void kindSwitchKeepsEditsWhenTheSaveFails();
    void toolTipsFollowTheKind();
    void openingCommandsAskFirst_data();
    void openingCommandsAskFirst();
    void standardShortcuts_data();
    void standardShortcuts();

private:
    // Seeds before the form loads, so it opens on person 2. The IDs have gaps so that a position
    // cannot pass for an ID: position 1 is person 4 among the persons and business 8 among the
    // businesses.
    void Start() {
        Seed(*book, {Persons({2, 4, 6}),
                     QStringLiteral("INSERT INTO Business (BusinessID, BusinessName) VALUES (3, "
                                    "'Acme'), (8, 'Birch')")});
        app = book->MakeFrame();
        form = std::make_unique<frmMain>(*app);
        QVERIFY(form->Load());
        form->show();
    }
    // Asks the database and not the form, so a test can tell an edit that was saved from one that
    // is merely still on screen.
    QString Stored(const QString& sql) {
        zuk::Error error;
        return app->Db.Scalar(sql, {}, &error).toString();
    }
    // Switches by the tab, as a user would. Callers do this before they edit anything, so no
    // answer needs to be queued for it.
    void ToBusiness() {
        form->KelvoTab->setCurrentIndex(1);
        QCOMPARE(app->CurrentTable, QStringLiteral("Business"));
    }
    // Judges by the picture on the save button, which checks what the user sees apart from the
    // PersonChanged and BusinessChanged flags.
    bool SavePending() const {
        return ShowsPicture(form->SaveButton->icon(), QStringLiteral("save-pending.svg"));
    }

    // The form holds on to the frame and the frame comes from the book, so the declaration order
    // matters: members are destroyed in reverse, the form first.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> form;
};

void tst_Commands::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(QStringLiteral("Command Book"));
}

// Releases the users before what they use: form, frame, book. It runs after a failed test as well,
// so the next row never meets a leftover form.
void tst_Commands::cleanup() {
    form.reset();
    app.reset();
    book.reset();
}

// Button indexes are 0 first, 1 previous, 2 next and 3 last. Positions count from 0, so "last,
// previous" over persons 2, 4 and 6 ends on Person4 at position 1.
void tst_Commands::navigation_data() {
    QTest::addColumn<bool>("business");
    QTest::addColumn<QStringList>("steps"); // button index or menu item name
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("position");
    QTest::newRow("next") << false << QStringList{"2"} << "Person4" << 1;
    QTest::newRow("last by menu") << false << QStringList{"mnuLast"} << "Person6" << 2;
    QTest::newRow("last, previous") << false << QStringList{"3", "1"} << "Person4" << 1;
    QTest::newRow("last, first by menu") << false << QStringList{"3", "mnuFirst"} << "Person2" << 0;
    QTest::newRow("next, previous by menu")
        << false << QStringList{"mnuNext", "mnuPrevious"} << "Person2" << 0;
    QTest::newRow("business next") << true << QStringList{"2"} << "Birch" << 1;
    QTest::newRow("business last, first") << true << QStringList{"3", "0"} << "Acme" << 0;
}

void tst_Commands::navigation() {
    QFETCH(bool, business);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(int, position);
    Start();
    if (business) {
        ToBusiness();
    }
    // On the first record the first and previous commands are off.
    QVERIFY(!form->cmdNavigation[0]->isEnabled() && !form->mnuPrevious->isEnabled());
    for (const QString& step : steps) {
        bool isIndex = false;
        const int index = step.toInt(&isIndex);
        // A step that does not parse as a number, such as "mnuLast", is looked up as an action by
        // its object name.
        if (isIndex) {
            // Checked first because click() on a disabled button does nothing, and the fault would
            // show only later as a wrong record.
            QVERIFY(form->cmdNavigation[size_t(index)]->isEnabled());
            form->cmdNavigation[size_t(index)]->click();
        } else {
            auto* item = form->findChild<QAction*>(step);
            QVERIFY(item && item->isEnabled());
            item->trigger();
        }
    }
    QCOMPARE((business ? form->txtBusinessName : form->txtFirstName)->text(), shown);
    QCOMPARE(business ? form->BusinessIndex : form->PersonIndex, position);
    // The kind not on screen must keep its place: moving through businesses leaves the person
    // index at 0, and the other way round.
    QCOMPARE(business ? form->PersonIndex : form->BusinessIndex, 0);
    // A command that sets a wait cursor has to restore it on every path; one left behind would
    // show up here.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(book->prompter.Boxes().isEmpty());
}

void tst_Commands::navigationAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(Answer::Yes);
    QTest::newRow("No") << int(Answer::No);
    QTest::newRow("Cancel") << int(Answer::Cancel);
}

// Yes stores the edit and moves on, No drops it and moves on, and Cancel stays on the record with
// the edit still pending. The expected values below all follow from these three outcomes.
void tst_Commands::navigationAsksFirst() {
    QFETCH(int, answer);
    Start();
    form->txtLastName->setText(QStringLiteral("Edited"));
    book->prompter.QueueAnswer(Answer(answer));
    form->cmdNavigation[2]->click();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    const bool cancelled = Answer(answer) == Answer::Cancel;
    QCOMPARE(form->PersonIndex, cancelled ? 0 : 1);
    QCOMPARE(form->txtFirstName->text(),
             cancelled ? QStringLiteral("Person2") : QStringLiteral("Person4"));
    QCOMPARE(form->PersonChanged, cancelled);
    QCOMPARE(SavePending(), cancelled);
    // "Last2" is the seeded name, so No is checked to have written nothing even though the form
    // has moved on.
    QCOMPARE(Stored(QStringLiteral("SELECT LastName FROM Person WHERE ID = 2")),
             Answer(answer) == Answer::Yes ? QStringLiteral("Edited") : QStringLiteral("Last2"));
    // The flag must be down again after Cancel too, or it would outlive the command that was
    // cancelled.
    QVERIFY(!form->SaveCancelled);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// Covers tab and menu, with and without edits, but not Cancel, which kindSwitchCancel tests
// because the switch then does not happen.
void tst_Commands::kindSwitch_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<int>("answer"); // -1: no edits, nothing asked
    QTest::newRow("tab, no edits") << false << -1;
    QTest::newRow("menu, no edits") << true << -1;
    QTest::newRow("tab, Yes") << false << int(Answer::Yes);
    QTest::newRow("menu, No") << true << int(Answer::No);
}

void tst_Commands::kindSwitch() {
    QFETCH(bool, byMenu);
    QFETCH(int, answer);
    Start();
    if (answer >= 0) {
        form->txtCity->setText(QStringLiteral("Bern"));
        book->prompter.QueueAnswer(Answer(answer));
    }
    if (byMenu) {
        form->mnuBusiness->trigger();
    } else {
        form->KelvoTab->setCurrentIndex(1);
    }
    QCOMPARE(app->CurrentTable, QStringLiteral("Business"));
    QCOMPARE(form->pnlMainTitle->text(), QStringLiteral("Business Records"));
    QVERIFY(form->fraBusinessInfo->isVisible());
    QVERIFY(!form->fraPersonalInfo->isVisible());
    QVERIFY(form->fraAddress->isVisible() && form->fraPhoneNumbers->isVisible());
    // Both frames fill the same place on the form, which is why exactly one of them may be
    // visible.
    QCOMPARE(form->fraBusinessInfo->geometry(), form->fraPersonalInfo->geometry());
    QCOMPARE(form->txtBusinessName->text(), QStringLiteral("Acme"));
    // The city field serves both kinds. Acme was seeded without a city, so a "Bern" left over from
    // the person would show here.
    QCOMPARE(form->txtCity->text(), QString()); // the business's own address
    // The whole name is selected after a switch, so typing replaces it.
    QCOMPARE(form->txtBusinessName->selectedText(), QStringLiteral("Acme"));
    QVERIFY(!form->PersonChanged);
    QVERIFY(!SavePending());
    QCOMPARE(book->prompter.Boxes().size(), answer >= 0 ? 1 : 0);
    // SQL quote() keeps a NULL apart from an empty string: an untouched city reads NULL without
    // quotes, a saved one reads 'Bern' with them.
    QCOMPARE(Stored(QStringLiteral("SELECT quote(City) FROM Person WHERE ID = 2")),
             answer == int(Answer::Yes) ? QStringLiteral("'Bern'") : QStringLiteral("NULL"));

    // Back to persons: the person as stored, and the same tab again changes nothing.
    if (byMenu) {
        form->mnuPersonal->trigger();
        form->mnuPersonal->trigger();
    } else {
        form->KelvoTab->setCurrentIndex(0);
    }
    QCOMPARE(app->CurrentTable, QStringLiteral("Person"));
    QCOMPARE(form->pnlMainTitle->text(), QStringLiteral("Personal Records"));
    QVERIFY(form->fraPersonalInfo->isVisible() && !form->fraBusinessInfo->isVisible());
    // After Yes the stored city comes back; after No the field is empty again, which shows that
    // the dropped edit was not kept in the form.
    QCOMPARE(form->txtCity->text(),
             answer == int(Answer::Yes) ? QStringLiteral("Bern") : QString());
    QCOMPARE(form->txtFirstName->selectedText(), QStringLiteral("Person2"));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Commands::kindSwitchCancel_data() {
    QTest::addColumn<bool>("fromBusiness");
    QTest::newRow("person to business") << false;
    QTest::newRow("business to person") << true;
}

// Cancel selects the tab again, keeps the record and its edits, and leaves no flag behind.
void tst_Commands::kindSwitchCancel() {
    QFETCH(bool, fromBusiness);
    Start();
    if (fromBusiness) {
        ToBusiness();
    }
    // Takes a field that belongs to one kind only, so its text can still be compared after the tab
    // has gone back.
    QLineEdit* own = fromBusiness ? form->txtContactPerson : form->txtLastName;
    own->setText(QStringLiteral("Edited"));
    book->prompter.QueueAnswer(Answer::Cancel);
    form->KelvoTab->setCurrentIndex(fromBusiness ? 0 : 1);

    QCOMPARE(form->KelvoTab->currentIndex(), fromBusiness ? 1 : 0);
    QCOMPARE(app->CurrentTable,
             fromBusiness ? QStringLiteral("Business") : QStringLiteral("Person"));
    QCOMPARE(own->text(), QStringLiteral("Edited"));
    QVERIFY(fromBusiness ? form->BusinessChanged : form->PersonChanged);
    QVERIFY(SavePending());
    QVERIFY(!form->SaveCancelled);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Putting the tab back is itself a tab change, and a single box shows that it did not raise
    // the question a second time.
    QCOMPARE(book->prompter.Boxes().size(), 1);

    // The next command behaves normally: it asks, and No lets it go on.
    book->prompter.QueueAnswer(Answer::No);
    form->cmdNavigation[2]->click();
    QCOMPARE(book->prompter.Boxes().size(), 2);
    // Both kinds started at position 0, so one step forward gives 1 whichever kind is shown.
    QCOMPARE(fromBusiness ? form->BusinessIndex : form->PersonIndex, 1);
    QVERIFY(book->prompter.AllAnswersUsed());
}

// Each kind remembers its own position. Persons are left on the last record and businesses on the
// second, and each must come back there and not on its first record.
void tst_Commands::kindSwitchComesBackToTheRecordShown() {
    Start();
    form->cmdNavigation[3]->click();
    ToBusiness();
    form->cmdNavigation[2]->click();
    form->KelvoTab->setCurrentIndex(0);
    QCOMPARE(form->txtFirstName->text(), QStringLiteral("Person6"));
    QCOMPARE(form->txtID->text(), QStringLiteral("6"));
    // The buttons have to follow the kind shown: person 6 is the last one, so the last command is
    // off again.
    QVERIFY(!form->cmdNavigation[3]->isEnabled());
    form->KelvoTab->setCurrentIndex(1);
    QCOMPARE(form->txtBusinessName->text(), QStringLiteral("Birch"));
    QCOMPARE(form->txtBusinessID->text(), QStringLiteral("8"));
}

void tst_Commands::kindSwitchKeepsEditsWhenTheSaveFails() {
    Start();
    form->txtLastName->setText(QStringLiteral("Edited"));
    zuk::Error error;
    // This makes SQLite refuse writes on the connection while reads still work, so the save fails
    // but the form can go on showing records.
    QVERIFY(app->Db.Execute(QStringLiteral("PRAGMA query_only = ON"), &error));
    book->prompter.QueueAnswer(Answer::Yes);
    form->mnuBusiness->trigger();
    QCOMPARE(book->prompter.Boxes().size(), 2); // the question, then the error
    QCOMPARE(book->prompter.Boxes()[1].icon, zuk::Icon::Critical);
    // A failed save has to hold the switch back just as Cancel does, although the answer was Yes.
    QCOMPARE(form->KelvoTab->currentIndex(), 0);
    QCOMPARE(app->CurrentTable, QStringLiteral("Person"));
    QCOMPARE(form->txtLastName->text(), QStringLiteral("Edited"));
    // The edit stays marked as pending so that it can be saved later, and a failure must not be
    // left standing as a cancellation.
    QVERIFY(form->PersonChanged && SavePending() && !form->SaveCancelled);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Commands::toolTipsFollowTheKind() {
    Start();
    // The toolbar makes a widget of its own for each action. The tip naming the kind is set on
    // that widget, while the action itself starts with the plain "Add".
    QWidget* add = form->KelvoToolbar->widgetForAction(form->AddButton);
    QWidget* remove = form->KelvoToolbar->widgetForAction(form->DeleteButton);
    QCOMPARE(form->AddButton->toolTip(), QStringLiteral("Add"));
    // The tips are set as the mouse comes to the button, before one is shown.
    QTest::mouseMove(add);
    // Sent by hand, so the test need not wait for the hover delay; sendEvent returns only after
    // the event was handled, and the tips can be read at once.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), add->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(add, &tip);
    QCOMPARE(add->toolTip(), QStringLiteral("Add Person"));
    QCOMPARE(remove->toolTip(), QStringLiteral("Delete Person"));
    ToBusiness();
    // This time the event goes to the other button, yet both tips are compared: one event on
    // either button must bring both up to date.
    QHelpEvent again(QEvent::ToolTip, QPoint(2, 2), remove->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(remove, &again);
    QCOMPARE(add->toolTip(), QStringLiteral("Add Business"));
    QCOMPARE(remove->toolTip(), QStringLiteral("Delete Business"));
}

void tst_Commands::openingCommandsAskFirst_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("business");
    QTest::addColumn<QString>("screen");
    // A screen that exists opens as a modal dialog of that name.
    QTest::newRow("Dependents") << "cmdDependents" << false << "frmDependent";
    QTest::newRow("person Other Info") << "cmdAdditionalPInfo" << false << "frmPMemo";
    QTest::newRow("business Other Info") << "cmdAdditionalBInfo" << true << "frmBMemo";
    QTest::newRow("Search persons") << "FindButton" << false << "frmPersonSearch";
    QTest::newRow("Search businesses") << "mnuFind" << true << "frmBusinessSearch";
}

void tst_Commands::openingCommandsAskFirst() {
    QFETCH(QString, command);
    QFETCH(bool, business);
    QFETCH(QString, screen);
    Start();
    if (business) {
        ToBusiness();
    }
    // The name may belong to an action or to a push button, so a name that finds no action is
    // taken as a button.
    auto run = [&] {
        if (auto* action = form->findChild<QAction*>(command)) {
            action->trigger();
        } else {
            form->findChild<QPushButton*>(command)->click();
        }
    };
    (business ? form->txtAccountNumber : form->txtMiddleName)->setText(QStringLiteral("Q"));
    // Cancel: nothing opens.
    book->prompter.QueueAnswer(Answer::Cancel);
    run();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QVERIFY(!form->SaveCancelled);
    // Yes: saved, then the screen opens.
    const bool dialog = screen.startsWith(QLatin1String("frm"));
    QString opened;
    if (dialog) {
        // Set up before run(), because a modal dialog can hold that call until it is closed. The
        // callback notes the dialog's name and rejects it, which lets the test go on.
        WhenModal<QDialog>(form.get(), [&opened](QDialog* d) {
            opened = d->objectName();
            d->reject();
        });
    }
    book->prompter.QueueAnswer(Answer::Yes);
    run();
    const QList<PromptCall> boxes = book->prompter.Boxes();
    if (dialog) {
        QCOMPARE(opened, screen);
        // One box from the cancelled run and one from this run, so the screen opened without a
        // further message.
        QCOMPARE(boxes.size(), 2);
    } else {
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[2].text, screen + QStringLiteral(" is not built yet."));
    }
    // Read after the screen was rejected: the edit was saved by the question before it, so closing
    // the screen does not undo it.
    QCOMPARE(Stored(business ? QStringLiteral("SELECT AccountNumber FROM Business WHERE "
                                              "BusinessID = 3")
                             : QStringLiteral("SELECT MiddleName FROM Person WHERE ID = 2")),
             QStringLiteral("Q"));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_Commands::standardShortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("screen"); // the dialog it opens; "" saves, "end" ends
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << "";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << "frmPrint";
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << "frmPersonSearch";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << "end";
}

void tst_Commands::standardShortcuts() {
    QFETCH(int, key);
    QFETCH(QString, screen);
    Start();
    bool ended = false;
    // Records that the program was asked to end, so Ctrl+Q can be checked by a flag.
    app->EndHook = [&ended] { ended = true; };
    form->activateWindow();
    // Shortcuts are only matched in the active window, so keys sent before this could be lost.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->txtMiddleName->setFocus();
    QTest::keyClicks(form->txtMiddleName, QStringLiteral("q"));
    // The keys go to the text field being edited, so a shortcut must work while that field has the
    // focus.
    const auto press = [&] {
        QTest::keyClick(form->txtMiddleName, Qt::Key(key), Qt::ControlModifier);
    };
    const QString middle = QStringLiteral("SELECT MiddleName FROM Person WHERE ID = 2");
    if (screen.isEmpty()) {
        // Ctrl+S is itself the save, so it stores without a question, and the row ends here with
        // no dialog to wait for. The typed "q" is expected as "Q", so the form must have
        // capitalised it by then.
        press();
        QVERIFY(book->prompter.Boxes().isEmpty());
        QCOMPARE(Stored(middle), QStringLiteral("Q"));
        return;
    }
    // The menu item's command: its save question first, and Cancel there does nothing.
    book->prompter.QueueAnswer(Answer::Cancel);
    press();
    QCOMPARE(book->prompter.Boxes().size(), 1);
    QCOMPARE(book->prompter.Boxes()[0].title, QStringLiteral("Information has changed"));
    // Cancel must stop Ctrl+Q as well: no end was requested and the form is still open.
    QVERIFY(!ended && form->isVisible());
    QString opened;
    WhenModal<QDialog>(form.get(), [&opened](QDialog* d) {
        opened = d->objectName();
        d->reject();
    });
    book->prompter.QueueAnswer(Answer::Yes);
    press();
    QCOMPARE(Stored(middle), QStringLiteral("Q"));
    if (screen == QLatin1String("end")) {
        QVERIFY(ended);
    } else {
        // Keeps handling events until the name arrives or the time runs out, in case the dialog
        // opens only after the key press has returned.
        QTRY_COMPARE(opened, screen);
    }
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(tst_Commands)
#include "tst_commands.moc"

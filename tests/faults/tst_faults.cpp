// File faults on real address-book files: a full disk and I/O errors at every write point of
// each command that writes, unusable book files at start, and a book locked by another process.
#include "common/BookFixture.h"
#include "common/FaultVfs.h"
#include "common/Reliability.h"
#include "common/Seed.h"
#include "common/Unprivileged.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "details/frmDependent.h"
#include "details/frmMemo.h"
#include "engine/PreviewWindow.h"
#include "engine/PrintEngine.h"
#include "main/frmMain.h"
#include "print/PrintRules.h"
#include "print/frmPrint.h"
#include "reports/WorkTables.h"
#include "search/frmPersonSearch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using zuk::Answer;
using zuk::Recordset;
using zuk::ErrorNumber::DiskError;
using zuk::ErrorNumber::DiskFull;

namespace {

// Runs the program's writing commands on freshly seeded books while the storage below them fails,
// and checks the file, the rows, the screen and the error box afterwards. Commands describes each
// command as functions over a Run, which owns the book, the frame and the screens; Prepare brings
// a Run to the point of acting, and ActWithFault arms the fault, acts and collects the boxes.
// Results are read through Fresh, a connection apart from the program's own. The fault VFS is
// shared by the whole process: initTestCase registers and selects it, and arming is paired with
// disarming around the action.
const QString BookName = QStringLiteral("Fault Book");

// Everything one run of a command needs; the screens go before the frame, the frame before
// the book.
struct Run {
    // Close leaves the book alone, so its path can still be read for the stored rows once the
    // screens and the frame are gone.
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<zuk::AppFrame> app;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmPMemo> memo;
    std::unique_ptr<frmBMemo> businessMemo;
    std::unique_ptr<frmDependent> dependent;
    std::unique_ptr<frmPrint> print;
    bool done = true; // what a fill answered

    // Resetting an empty pointer does nothing, so a test may call this itself and the destructor
    // may call it again.
    void Close() {
        print.reset();
        dependent.reset();
        businessMemo.reset();
        memo.reset();
        main.reset();
        app.reset();
    }
    ~Run() { Close(); }
};

// One command that writes: how to get to it, run it, and tell whether the screen kept what
// was not stored. Fills have no edits on screen: theirs is that they reported failure.
struct Command {
    QString name;
    // Brings the screen to the state just before the command, edits included. A failed check
    // inside returns from this function alone, so the caller has to ask QTest::currentTestFailed()
    // afterwards.
    std::function<void(Run&)> prepare;
    std::function<void(Run&)> act;
    // Reads the live widgets, or the answer of a fill, and so has to be called before Run::Close.
    std::function<bool(Run&)> kept;
    QStringList rows;  // queries over the affected rows, run on a fresh connection
    bool asks = false; // the command asks first, answered Yes
};

// A fresh connection through the default VFS.
struct Fresh {
    sqlite3* db = nullptr;
    explicit Fresh(const QString& path) {
        // Without the create flag a missing file is not made anew. The result of opening is not
        // looked at here; a failure shows up as the text that Text returns.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Fresh() { sqlite3_close_v2(db); }
    // Gives one line for each row, with columns parted by | and NULL written as <null>. Errors
    // come back as text too, so they make a comparison with expected rows, or with the ok of an
    // integrity check, fail visibly.
    QString Text(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        QStringList rows;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            return QStringLiteral("<cannot read: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList columns;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                if (qstrcmp(sqlite3_column_name(stmt, c), "Uid") == 0) {
                    continue; // random for every new row: not compared from run to run
                }
                // The pointer holds until the next step or finalize, so the text is copied into a
                // QString at once.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                columns << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
            }
            rows << columns.join(QLatin1Char('|'));
        }
        sqlite3_finalize(stmt);
        // A read that broke off keeps the rows it got and adds this line, so it cannot pass for a
        // complete, shorter result.
        if (rc != SQLITE_DONE) {
            rows << QStringLiteral("<failed: %1>").arg(QString::fromUtf8(sqlite3_errstr(rc)));
        }
        return rows.join(QLatin1Char('\n'));
    }
    // Every row of every work table, in order.
    QString WorkTables() const {
        QString all;
        // The table names come from the schema and go into the text, so a work table that appears
        // or vanishes counts as a difference as well.
        for (const QString& table :
             Text(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "LIKE 'TempDayPlanner%' ORDER BY name"))
                 .split(QLatin1Char('\n'))) {
            all += table + QStringLiteral(":\n") +
                   Text(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)) +
                   QLatin1Char('\n');
        }
        return all;
    }
};

// A marker, not SQL: Rows compares each query with it and calls Fresh::WorkTables in its place.
const QString WorkTablesRows = QStringLiteral("<work tables>");

// One connection answers all the queries, and a line of -- closes each result, so a row moving
// from one result to the next changes the text. Three persons asked for ID and LastName give
// "1|Abbot\n2|Adams\n3|Baker\n--\n".
QString Rows(const QString& path, const QStringList& queries) {
    Fresh fresh(path);
    QString all;
    for (const QString& query : queries) {
        all += (query == WorkTablesRows ? fresh.WorkTables() : fresh.Text(query)) +
               QStringLiteral("\n--\n");
    }
    return all;
}

// A file that cannot be opened gives an empty array and no error.
QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The tests rest on these values. Abbot is the first person and Acme Works the first business
// shown, person 1 has two dependents for the Delete to take along, and all three last names belong
// to the letter group A/B. The ID 1 is also the taken key in refusalsNamedAsTheyWere.
const QStringList BookRows{
    QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, AddressList, BirthMonth, "
                   "BirthDate, BirthYear, Company, Memo, PlannerNotes) VALUES "
                   "(1, 'Ann', 'Abbot', 1, 'May', 9, '1980', 'Acme', 'old memo', 'tea'), "
                   "(2, 'Al', 'Adams', 1, 'May', 2, '1975', NULL, NULL, 'coffee'), "
                   "(3, 'Bo', 'Baker', 1, 'June', 1, '1990', NULL, 'bo memo', NULL)"),
    QStringLiteral("INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, Spouse, "
                   "BirthMonth, BirthDate, Memo) VALUES (1, 1, 'Tom', 'Abbot', 1, 'May', 3, "
                   "'dep memo'), (2, 1, 'Tim', 'Abbot', 0, 'June', 4, NULL), (3, 2, 'Amy', "
                   "'Adams', 1, 'July', 5, NULL)"),
    QStringLiteral("INSERT INTO Business (BusinessID, BusinessName, AddressList, Memo) VALUES "
                   "(1, 'Acme Works', 1, 'b memo'), (2, 'Birch Ltd', 1, NULL)"),
};

// A change to the stored data after the first fill, so the second writes other rows.
void ChangeData(Run& run) {
    // Person 1 is changed because the fills draw on this row: the name is in the group A/B, the
    // birthday is in May and there is a memo. Without a visible change the rows before and after a
    // second fill would be equal, and faultAtEveryWritePoint could not tell old from new.
    zuk::Error error;
    QVERIFY2(run.app->Db.Execute(QStringLiteral("UPDATE Person SET FirstName = 'Anna', Memo = "
                                                "'changed memo' WHERE ID = 1"),
                                 &error),
             qPrintable(error.Description));
}

// Opens the database without a main screen, for commands that start from a dialog or a report. The
// date is fixed because rows from separate runs are compared with each other, and they must not
// depend on the day the test runs.
void OpenFrame(Run& run) {
    run.app = run.book->MakeFrame();
    run.app->AppName = BookName;
    run.app->SystemDir = qEnvironmentVariable("ZUK_TEMPLATE_DIR");
    run.app->Today = [] { return QDate(2026, 12, 20); };
    QVERIFY(run.app->OpenAppDatabase());
}

void StartMain(Run& run) {
    run.app = run.book->MakeFrame();
    run.app->Today = [] { return QDate(2026, 12, 20); };
    // Unlike OpenFrame, nothing here opens the database itself. Load has to do it, since the steps
    // that follow use run.app->Db.
    run.main = std::make_unique<frmMain>(*run.app);
    QVERIFY(run.main->Load());
}

// The main screen on business records, the first business shown.
void StartBusinessMain(Run& run) {
    StartMain(run);
    run.main->mnuBusiness->trigger();
    // Confirms that the switch to businesses took place before any edit; otherwise the later steps
    // would work on a person.
    QCOMPARE(run.main->txtBusinessName->text(), QStringLiteral("Acme Works"));
}

// The type is one of the report constants, such as zuk::Labels, and serves as the index of its
// radio button. StartBatch builds on this and then picks another planner type.
void OpenPrint(Run& run, int type) {
    OpenFrame(run);
    run.print = std::make_unique<frmPrint>(*run.app);
    run.print->Load();
    run.print->optPlannerType[1]->setChecked(true);
    run.print->optReportType[size_t(type)]->setChecked(true);
    run.print->optRecords[0]->setChecked(true);
}

bool FillSearch(Run& run) {
    // The fill calls this twice, once while preparing and once as the action. The second call
    // finds the dialog among the main screen's children and uses it again.
    auto* search = run.main->findChild<frmPersonSearch*>();
    if (!search) {
        search = new frmPersonSearch(*run.main, run.main.get());
    }
    search->optPSearch[1]->setChecked(true);
    search->txtPSearch->setText(QStringLiteral("A"));
    search->cmdSearch_Click();
    return search->ListRequested();
}

bool FillBatchGroup(Run& run) {
    Recordset records;
    if (!run.app->OpenRecordSet(records,
                                QStringLiteral("Select ID, FirstName, LastName from Person Where "
                                               "LastName > ? AND LastName < ? AND AddressList "
                                               "= 1 ORDER BY LastName, FirstName"),
                                {QStringLiteral("A"), QStringLiteral("BZZZZZ")},
                                QStringLiteral("Snapshot"), QStringLiteral("Print"))) {
        return false;
    }
    // The call below gives no answer that is used here, so success is read from the prompter: a
    // box more than before means that the rows were not stored.
    const int before = int(run.book->prompter.Boxes().size());
    run.print->AddBatchGroupRows(records, records, true, QStringLiteral("A/B"), QString());
    return int(run.book->prompter.Boxes().size()) == before;
}

bool LoadLabels(Run& run) {
    // Starts as false, so a load that stops before it sets the flag counts as a failed fill.
    bool found = false;
    run.print->LoadLabelRecords(true, found);
    return found;
}

// After a failed Add or Delete the first person is still the one shown.
bool ShowsFirstPerson(Run& run) {
    // ID and name are both compared, so a cleared form, a new blank record and a move to the next
    // person all count as not kept.
    return run.main->txtID->text() == QLatin1String("1") &&
           run.main->txtLastName->text() == QLatin1String("Abbot");
}

// After a failed Add or Delete the first business is still the one shown.
bool ShowsFirstBusiness(Run& run) {
    return run.main->txtBusinessID->text() == QLatin1String("1") &&
           run.main->txtBusinessName->text() == QLatin1String("Acme Works");
}

// The data functions store a position in this list and the tests fetch the command by it from a
// second call, so the order must be the same on each call. The functions capture by value or not
// at all, because they outlive the locals here.
QList<Command> Commands() {
    QList<Command> commands;
    commands << Command{QStringLiteral("main screen Save"),
                        [](Run& run) {
                            StartMain(run);
                            run.main->txtLastName->setText(QStringLiteral("Edited"));
                            run.main->txtCity->setText(QStringLiteral("Oslo"));
                        },
                        [](Run& run) { run.main->mnuSave->trigger(); },
                        [](Run& run) {
                            // The flag must still be on along with the two texts: it marks the
                            // edits as unsaved.
                            return run.main->PersonChanged &&
                                   run.main->txtLastName->text() == QLatin1String("Edited") &&
                                   run.main->txtCity->text() == QLatin1String("Oslo");
                        },
                        {QStringLiteral("SELECT * FROM Person ORDER BY ID")}};
    // Nothing is typed for this command. The new row is the change, and what has to stay on screen
    // after a fault is the person shown before.
    commands << Command{QStringLiteral("main screen Add"),
                        [](Run& run) { StartMain(run); },
                        [](Run& run) { run.main->mnuAdd->trigger(); },
                        ShowsFirstPerson,
                        {QStringLiteral("SELECT * FROM Person ORDER BY ID")}};
    // Both tables are compared, because a person removed while the dependents stay, or the other
    // way round, is a half-done delete.
    commands << Command{QStringLiteral("main screen Delete of a person with dependents"),
                        [](Run& run) { StartMain(run); },
                        [](Run& run) { run.main->mnuDelete->trigger(); },
                        ShowsFirstPerson,
                        {QStringLiteral("SELECT * FROM Person ORDER BY ID"),
                         QStringLiteral("SELECT * FROM Dependent ORDER BY DependentID")},
                        true};
    commands << Command{
        QStringLiteral("dependent Save"),
        [](Run& run) {
            OpenFrame(run);
            run.dependent = std::make_unique<frmDependent>(
                *run.app, QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Abbot"));
            run.dependent->Load();
            run.dependent->txtLastName->setText(QStringLiteral("Smyth"));
            run.dependent->txtMemo->setPlainText(QStringLiteral("new memo"));
        },
        [](Run& run) { run.dependent->cmdSave->click(); },
        [](Run& run) {
            // The edits and their flag have to survive a refused Save, so that the user can press
            // it again.
            return run.dependent->DependentChanged &&
                   run.dependent->txtLastName->text() == QLatin1String("Smyth") &&
                   run.dependent->txtMemo->toPlainText() == QLatin1String("new memo");
        },
        {QStringLiteral("SELECT * FROM Dependent ORDER BY DependentID")}};
    commands << Command{QStringLiteral("other-information Save (on Close)"),
                        [](Run& run) {
                            OpenFrame(run);
                            run.memo = std::make_unique<frmPMemo>(*run.app, QStringLiteral("1"));
                            run.memo->Load();
                            // The window is really shown because the check below asks whether it
                            // is visible. A Close whose saving failed must leave it open with the
                            // edits in it.
                            run.memo->show();
                            run.memo->txtCompany->setText(QStringLiteral("Birch Ltd"));
                            run.memo->txtPMemo->setPlainText(QStringLiteral("new memo"));
                        },
                        [](Run& run) { run.memo->cmdClose->click(); },
                        [](Run& run) {
                            return run.memo->isVisible() && run.memo->InfoChanged &&
                                   run.memo->txtCompany->text() == QLatin1String("Birch Ltd") &&
                                   run.memo->txtPMemo->toPlainText() == QLatin1String("new memo");
                        },
                        {QStringLiteral("SELECT * FROM Person ORDER BY ID")},
                        true};

    const QString businesses = QStringLiteral("SELECT * FROM Business ORDER BY BusinessID");
    commands << Command{QStringLiteral("main screen Save of a business"),
                        [](Run& run) {
                            StartBusinessMain(run);
                            run.main->txtBusinessName->setText(QStringLiteral("Edited Works"));
                            run.main->txtCity->setText(QStringLiteral("Oslo"));
                        },
                        [](Run& run) { run.main->mnuSave->trigger(); },
                        [](Run& run) {
                            return run.main->BusinessChanged &&
                                   run.main->txtBusinessName->text() ==
                                       QLatin1String("Edited Works") &&
                                   run.main->txtCity->text() == QLatin1String("Oslo");
                        },
                        {businesses}};
    commands << Command{QStringLiteral("main screen Add of a business"),
                        StartBusinessMain,
                        [](Run& run) { run.main->mnuAdd->trigger(); },
                        ShowsFirstBusiness,
                        {businesses}};
    commands << Command{QStringLiteral("main screen Delete of a business"),
                        StartBusinessMain,
                        [](Run& run) { run.main->mnuDelete->trigger(); },
                        ShowsFirstBusiness,
                        {businesses},
                        true};
    commands << Command{QStringLiteral("business other-information Save (on Close)"),
                        [](Run& run) {
                            OpenFrame(run);
                            run.businessMemo =
                                std::make_unique<frmBMemo>(*run.app, QStringLiteral("1"));
                            run.businessMemo->Load();
                            // Shown for the same reason as the personal memo: staying visible is
                            // part of the check.
                            run.businessMemo->show();
                            run.businessMemo->txtEmail->setText(QStringLiteral("info@acme.test"));
                            run.businessMemo->txtBMemo->setPlainText(QStringLiteral("new b memo"));
                        },
                        [](Run& run) { run.businessMemo->cmdClose->click(); },
                        [](Run& run) {
                            const frmBMemo& memo = *run.businessMemo;
                            return memo.isVisible() && memo.InfoChanged &&
                                   memo.txtEmail->text() == QLatin1String("info@acme.test") &&
                                   memo.txtBMemo->toPlainText() == QLatin1String("new b memo");
                        },
                        {businesses},
                        true};

    // Turns a report fill into a Command. Preparing fills the work tables once and then changes
    // the data, so the tables hold the first fill's rows when the action starts. The action fills
    // them again, and a refill that stops halfway leaves rows that match neither the first fill
    // nor the second.
    auto fill = [](QString name, std::function<void(Run&)> open, std::function<bool(Run&)> fill) {
        return Command{std::move(name),
                       [open, fill](Run& run) {
                           open(run);
                           // The first fill has to succeed, since its rows are the old state that
                           // a failed refill must leave in place.
                           QVERIFY(fill(run));
                           ChangeData(run);
                       },
                       [fill](Run& run) { run.done = fill(run); },
                       [](Run& run) { return !run.done; }, QStringList{WorkTablesRows}};
    };
    commands << fill(QStringLiteral("address pages fill"), OpenFrame, [](Run& run) {
        return zuk::FillAddressData(*run.app, QStringLiteral("A/B"), QStringLiteral("Person"),
                                    true);
    });
    commands << fill(QStringLiteral("birthday pages fill"), OpenFrame, [](Run& run) {
        return zuk::FillBirthdayData(*run.app, QStringLiteral("May"));
    });
    commands << fill(QStringLiteral("miscellaneous information fill"), OpenFrame,
                     [](Run& run) { return zuk::FillMemoData(*run.app); });
    // The search needs the main screen as its parent, so this fill opens with StartMain where the
    // report fills use OpenFrame.
    commands << fill(QStringLiteral("search results fill"), StartMain, FillSearch);
    commands << fill(
        QStringLiteral("labels fill"), [](Run& run) { OpenPrint(run, zuk::Labels); }, LoadLabels);
    commands << fill(
        QStringLiteral("batch group fill"), [](Run& run) { OpenPrint(run, zuk::Addresses); },
        FillBatchGroup);
    return commands;
}

// A run of a command on a fresh copy of the seeded book, ready to be acted on: prepared, each
// commit copied into the book file when checkpoint is set, and the prompter reset with Yes
// queued when the command asks first. The caller checks QTest::currentTestFailed().
void Prepare(Run& run, const std::function<void(Run&)>& prepare, bool checkpoint, bool asks) {
    run.book = std::make_unique<BookFixture>();
    run.book->Name(BookName);
    Seed(*run.book, BookRows);
    prepare(run);
    // A failed QVERIFY returns from the function it stands in, not from the test, so each level
    // has to look for itself.
    if (QTest::currentTestFailed()) {
        return;
    }
    zuk::Error error;
    // SQLite then checkpoints after each commit that leaves at least one page in the log, which
    // adds writes to the book file itself to the points that can fail. The setting belongs to the
    // connection, so it can be made only after prepare has opened it.
    QVERIFY2(!checkpoint ||
                 run.app->Db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint = 1"), &error),
             qPrintable(error.Description));
    // Boxes shown while the screen was being opened are dropped here, so the later counts are of
    // the command's own boxes.
    run.book->prompter.Reset();
    if (asks) {
        run.book->prompter.QueueAnswer(Answer::Yes);
    }
}

// What acting with the nth write point failed did: whether the fault was injected, where it
// was first, and the error boxes shown.
struct Faulted {
    bool fired = false;
    QString place;
    QList<PromptCall> errors;
};

Faulted ActWithFault(Run& run, const std::function<void(Run&)>& act, FaultVfs::Fault fault, int n) {
    // The fault is armed last, so the count of write points starts with the action and leaves out
    // opening and preparing.
    FaultVfs::Arm(fault, n);
    act(run);
    Faulted result;
    // What the VFS recorded is read before it is disarmed. Disarming then lets closing the screens
    // and the database run without the fault.
    result.fired = FaultVfs::Fired();
    result.place = QStringLiteral("%1 of the %2")
                       .arg(QString::fromLatin1(FaultVfs::FirstRefusedOperation()),
                            QString::fromLatin1(FaultVfs::FirstRefusedFile()));
    FaultVfs::Disarm();
    for (const PromptCall& box : run.book->prompter.Boxes()) {
        // Questions and notices are left out, so a command that asks before it acts does not seem
        // to have failed.
        if (box.icon == zuk::Icon::Critical) {
            result.errors << box;
        }
    }
    return result;
}

// The reliability row's place: the command and each of its write points.
QString EveryPoint(const QString& name, bool checkpoint, qint64 runs, const QStringList& places) {
    return QStringLiteral("%1%2: each of its %3 write/sync/truncate points (%4)")
        .arg(name, checkpoint ? QStringLiteral(", checkpoint after each commit") : QString())
        .arg(runs)
        .arg(places.join(QStringLiteral(", ")));
}

// The batch of address pages previewed over the Compact planner's four passes, a person to a
// page: the three persons of A/B and the eleven empty groups make 14 pages and 16 jobs.
void StartBatch(Run& run) {
    OpenPrint(run, zuk::Addresses);
    // OpenPrint has already checked another planner type; this choice comes later and replaces it.
    // Sixteen jobs over four passes are four a pass, and with 14 pages to show, two jobs have no
    // rows.
    run.print->optPlannerType[2]->setChecked(true);
    run.print->chkBatchReport->setChecked(true);
    run.print->txtNumberOfAddressRecords->setText(QStringLiteral("1"));
}

void PreviewBatch(Run& run) {
    run.print->cmdPreview->click();
}

// What each preview job of the batch showed: the letter groups and last names on its sheet
// ("A/B Abbot", "C/D"), the empty text for a job without rows.
QStringList JobsShown(Run& run) {
    // Gives one text for each open job, in the order of OpenJobs. It has to be called before
    // Run::Close, because it reads the preview windows.
    QStringList shown;
    for (qint16 job : run.print->OpenJobs) {
        const zuk::engine::PreviewWindow* window = zuk::engine::PEPreviewWindow(job);
        // A job without a window counts as 0 sheets. The text made here matches no expected name,
        // so a lost window or a second sheet shows up in the comparison.
        if (!window || window->PageCount() != 1) {
            shown << QStringLiteral("<%1 sheets>").arg(window ? window->PageCount() : 0);
            continue;
        }
        QString text;
        for (const auto& item : window->Pages().front().items) {
            text += item.text + QLatin1Char(' ');
        }
        QStringList found;
        // The group is looked for before the names, so the text has the form "A/B Abbot" whatever
        // the order on the sheet. BatchRowsLeft builds the same form in SQL, and the two are
        // compared.
        for (const QString& group : zuk::LetterGroups()) {
            if (text.contains(group)) {
                found << group;
            }
        }
        for (const QString& name :
             {QStringLiteral("Abbot"), QStringLiteral("Adams"), QStringLiteral("Baker")}) {
            if (text.contains(name)) {
                found << name;
            }
        }
        shown << found.join(QLatin1Char(' '));
    }
    return shown;
}

// The batch rows waiting to be printed, named as JobsShown names their pages.
QStringList BatchRowsLeft(const QString& path) {
    // Joining a text with NULL gives NULL in SQL, so coalesce leaves out the name part for a group
    // without persons: C/D stays "C/D", while Abbot's row becomes "A/B Abbot".
    const QString rows =
        Fresh(path).Text(QStringLiteral("SELECT Letters || coalesce(' ' || LastName, '') FROM "
                                        "TempDayPlannerPersonBatch ORDER BY 1"));
    // Splitting an empty text would give a list with one empty entry, which is not equal to an
    // empty list.
    return rows.isEmpty() ? QStringList() : rows.split(QLatin1Char('\n'));
}

// The write points passed by the time each preview window was shown, while it lives.
class PointsWhenShown : public QObject {
public:
    // The filter sits on the application, so it sees the show events of windows that do not exist
    // yet. The preview windows are created inside the command and cannot be reached beforehand.
    PointsWhenShown() { qApp->installEventFilter(this); }
    ~PointsWhenShown() override { qApp->removeEventFilter(this); }
    // Entry k - 1 belongs to the kth window shown. The values are running totals since the VFS was
    // armed, not counts for each window.
    std::vector<int> points;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<zuk::engine::PreviewWindow*>(watched)) {
            points.push_back(FaultVfs::Points());
        }
        // False lets the event go on to the window, so that watching does not alter the preview.
        return false;
    }
};

// Told compares the whole text, so this has to match the program's message to the letter.
const QString BatchFinished = QStringLiteral("All pages have been printed for this report.");

// Whether a box with that text was shown.
bool Told(Run& run, const QString& text) {
    for (const PromptCall& box : run.book->prompter.Boxes()) {
        if (box.text == text) {
            return true;
        }
    }
    return false;
}

// Batch printing works on its own tables, so the rows of these three must be the same before and
// after a run.
const QStringList BookTables{QStringLiteral("SELECT * FROM Person ORDER BY ID"),
                             QStringLiteral("SELECT * FROM Dependent ORDER BY DependentID"),
                             QStringLiteral("SELECT * FROM Business ORDER BY BusinessID")};

} // namespace

class tst_Faults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void faultAtEveryWritePoint_data();
    void faultAtEveryWritePoint();
    void faultWhileBatchPrinting_data();
    void faultWhileBatchPrinting();
    void unusableBookAtStart_data();
    void unusableBookAtStart();
    void bookLockedByAnotherProcess_data();
    void bookLockedByAnotherProcess();
    void refusalsNamedAsTheyWere_data();
    void refusalsNamedAsTheyWere();

private:
    // A row is added as the last step of a test function, so a data row that fails a check leaves
    // none. cleanupTestCase writes them all out at the end.
    QList<ReliabilityRow> tallies;
};

void tst_Faults::initTestCase() {
    // The VFS has to be registered before its name is given to the database class. Books opened
    // after this go through it, while Fresh asks for the default one.
    QVERIFY(FaultVfs::Register());
    zuk::Database::SetVfsForTests(FaultVfs::Name);
}

void tst_Faults::cleanupTestCase() {
    zuk::Database::SetVfsForTests(nullptr);
    QVERIFY(WriteReliability(QStringLiteral("tst_faults.reliability"), tallies));
}

void tst_Faults::faultAtEveryWritePoint_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<FaultVfs::Fault>("fault");
    QTest::addColumn<bool>("checkpoint"); // every commit also copied into the book file
    const QList<Command> commands = Commands();
    // The row carries the position of the command, and the test looks it up again. Fifteen
    // commands with two faults, each with and without checkpoint, make 60 rows.
    for (int i = 0; i < commands.size(); ++i) {
        for (FaultVfs::Fault fault : {FaultVfs::Fault::DiskFull, FaultVfs::Fault::IoError}) {
            for (bool checkpoint : {false, true}) {
                QTest::addRow("%s, %s%s", qPrintable(commands[i].name), FaultVfs::FaultName(fault),
                              checkpoint ? ", with checkpoint" : "")
                    << i << fault << checkpoint;
            }
        }
    }
}

// Fails the nth write point of the command, n = 1, 2, ... until the command runs without a
// fault. After each run: the file is sound, its affected rows are wholly the old or wholly the
// new ones, and rows not stored were reported and are still on screen.
void tst_Faults::faultAtEveryWritePoint() {
    QFETCH(int, command);
    QFETCH(FaultVfs::Fault, fault);
    QFETCH(bool, checkpoint);
    const Command cmd = Commands().at(command);

    // Before and after, without a fault.
    QString before;
    QString after;
    {
        // The reference run has a scope of its own, so its screens and book are gone before the
        // first run with a fault begins.
        Run run;
        Prepare(run, cmd.prepare, checkpoint, cmd.asks);
        if (QTest::currentTestFailed()) {
            return;
        }
        before = Rows(run.book->DbPath(), cmd.rows);
        cmd.act(run);
        // One box is allowed because some commands ask a question first. The loop below makes sure
        // that it is not an error.
        QVERIFY2(run.book->prompter.Boxes().size() <= 1, "no error box without a fault");
        for (const PromptCall& box : run.book->prompter.Boxes()) {
            QVERIFY2(box.icon != zuk::Icon::Critical, qPrintable(box.text));
        }
        // The frame is closed before the rows are read, as in the runs with a fault, so both sides
        // of the comparison are taken at the same stage.
        run.Close();
        after = Rows(run.book->DbPath(), cmd.rows);
        // With equal rows a lost change could not be told from a stored one, and the checks below
        // would prove nothing.
        QVERIFY2(before != after, "the command changes its rows");
    }

    ReliabilityRow tally{QString::fromLatin1(FaultVfs::FaultName(fault)),    QString(), 0, 0, 0,
                         QStringLiteral("tst_faults faultAtEveryWritePoint")};
    QStringList places;
    const int wanted = fault == FaultVfs::Fault::DiskFull ? DiskFull : DiskError;
    // The number of write points is not known beforehand. If a command had seven, the runs 1 to 7
    // would meet the fault and run 8 would pass without it and end the loop, with tally.runs at 7.
    // The limit of 500 stops a command that keeps meeting the fault.
    for (int n = 1;; ++n) {
        QVERIFY2(n < 500, "the command never ran without a fault");
        Run run;
        // Each point gets a new book and new screens, so nothing left by one fault carries over
        // into the next run.
        Prepare(run, cmd.prepare, checkpoint, cmd.asks);
        if (QTest::currentTestFailed()) {
            return;
        }
        const Faulted faulted = ActWithFault(run, cmd.act, fault, n);
        const QList<PromptCall>& errors = faulted.errors;
        const QString& place = faulted.place;
        // Has to come before Close, which destroys the widgets it reads.
        const bool kept = cmd.kept(run);
        run.Close();
        const QString stored = Rows(run.book->DbPath(), cmd.rows);
        const QString integrity =
            Fresh(run.book->DbPath()).Text(QStringLiteral("PRAGMA integrity_check"));

        if (!faulted.fired) {
            // Past the last write point: the command went through untouched.
            QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).text));
            // A run past the last point must end in the same rows as the reference run. This also
            // shows that separate runs can be compared at all.
            QCOMPARE(stored, after);
            QCOMPARE(integrity, QStringLiteral("ok"));
            break;
        }
        ++tally.runs;
        if (!places.contains(place)) {
            places << place;
        }
        // The new rows are an accepted result as well, since a fault can strike after the commit,
        // for example while the log is copied into the book file.
        const bool old = stored == before;
        // Two cases count as lost: rows that are neither the old nor the new ones, and old rows
        // where no error was shown or the screen dropped the edits.
        const bool lost = (!old && stored != after) || (old && (errors.isEmpty() || !kept));
        tally.lost += lost ? 1 : 0;
        tally.integrity += integrity == QLatin1String("ok") ? 0 : 1;
        const QByteArray where =
            QStringLiteral("%1 at point %2 (%3)").arg(tally.fault).arg(n).arg(place).toUtf8();
        QVERIFY2(integrity == QLatin1String("ok"), where + ": " + integrity.toUtf8());
        QVERIFY2(old || stored == after, where + ": half-written rows\n" + stored.toUtf8());
        if (old) {
            QVERIFY2(!errors.isEmpty(), where + ": not stored, and nothing said");
            QVERIFY2(kept, where + ": the screen lost what was not stored");
            // The box names the fault as it was.
            const QString number = QStringLiteral("Error %1:").arg(wanted);
            // The colon belongs to the comparison; without it a longer error number that begins
            // with the same digits would pass too.
            QVERIFY2(errors.last().text.startsWith(number),
                     where + ": " + errors.last().text.toUtf8());
        }
        // This holds for stored rows as well: one fault may lead to one box at the most, even when
        // several operations were refused on the way.
        QVERIFY2(errors.size() <= 1, where + ": more than one error box");
    }
    // A command that passed no write point would otherwise go through without having been tested.
    QVERIFY2(tally.runs > 0, "no write point was reached");
    tally.where = EveryPoint(cmd.name, checkpoint, tally.runs, places);
    tallies << tally;
}

void tst_Faults::faultWhileBatchPrinting_data() {
    QTest::addColumn<FaultVfs::Fault>("fault");
    QTest::addColumn<bool>("checkpoint");
    QTest::addColumn<int>("job"); // the points from the job before it was shown up to its own
    QTest::addColumn<QString>("where");
    // Each entry names a job and what is written on the way to it. Two windows of points, two
    // faults and two checkpoint settings make eight rows.
    const QList<std::pair<int, QString>> windows{
        {1,
         QStringLiteral("the groups collected, the page table emptied and the first page's fill")},
        {5, QStringLiteral("the emptying after job 4 and the fill of page 2 (A/B Adams) for job "
                           "5, the first of the second pass")}};
    for (const auto& [job, where] : windows) {
        for (FaultVfs::Fault fault : {FaultVfs::Fault::DiskFull, FaultVfs::Fault::IoError}) {
            for (bool checkpoint : {false, true}) {
                QTest::addRow("job %d, %s%s", job, FaultVfs::FaultName(fault),
                              checkpoint ? ", with checkpoint" : "")
                    << fault << checkpoint << job << where;
            }
        }
    }
}

// Fails in turn each write point that a batch preview passes between showing the job before
// the given one and showing that job: the page table emptied after the one, the page of the
// other filled (and for the first job the groups collected). After each run: the file is
// sound and the book as it was; the jobs shown are the first jobs of the batch, each with its
// whole page; the batch table holds exactly the rows of the pages not shown (or nothing, when
// the groups were never collected); a batch that stopped said why once and did not report
// itself finished.
void tst_Faults::faultWhileBatchPrinting() {
    QFETCH(FaultVfs::Fault, fault);
    QFETCH(bool, checkpoint);
    QFETCH(int, job);
    QFETCH(QString, where);

    // Without a fault: the jobs, and the points passed when each was shown.
    QString book;
    QStringList jobs;
    std::vector<int> shownAt;
    {
        Run run;
        Prepare(run, StartBatch, checkpoint, true);
        if (QTest::currentTestFailed()) {
            return;
        }
        book = Rows(run.book->DbPath(), BookTables);
        {
            PointsWhenShown counter;
            // The limit is too high to be reached, so the VFS counts the points and refuses none
            // of them.
            FaultVfs::Arm(fault, std::numeric_limits<int>::max());
            PreviewBatch(run);
            FaultVfs::Disarm();
            // Copied here because the counter ends with this block.
            shownAt = counter.points;
        }
        jobs = JobsShown(run);
        QVERIFY(Told(run, BatchFinished));
        // The question answered with Yes and the message that the batch is finished.
        QCOMPARE(run.book->prompter.Boxes().size(), 2);
        run.Close();
        QCOMPARE(jobs.size(), 16);
        QCOMPARE(shownAt.size(), size_t(16));
        // These checks fix the layout that the data rows speak of: job 1 shows the first page, and
        // job 5, at index 4, shows Adams on the second. The two empty texts are the 16 - 14 jobs
        // without a page.
        QCOMPARE(jobs.first(), QStringLiteral("A/B Abbot"));
        QCOMPARE(jobs.at(4), QStringLiteral("A/B Adams"));
        QCOMPARE(jobs.count(QString()), 2);
        QCOMPARE(BatchRowsLeft(run.book->DbPath()), QStringList());
    }
    // The rows left when the batch stops after its first k jobs.
    auto leftAfter = [&jobs](qsizetype k) {
        QStringList left = jobs.mid(k);
        left.removeAll(QString());
        left.sort();
        return left;
    };

    ReliabilityRow tally{QString::fromLatin1(FaultVfs::FaultName(fault)),     QString(), 0, 0, 0,
                         QStringLiteral("tst_faults faultWhileBatchPrinting")};
    QStringList places;
    const int wanted = fault == FaultVfs::Fault::DiskFull ? DiskFull : DiskError;
    // Points are counted from 1 and shownAt from index 0. For job 5 the range begins one past
    // shownAt[3] and ends at shownAt[4]: if these were 20 and 26, the points 21 to 26 would be
    // tried. Job 1 has no job before it and begins at point 1.
    const int first = job > 1 ? shownAt[size_t(job - 2)] + 1 : 1;
    const int last = shownAt[size_t(job - 1)];
    QVERIFY2(first <= last, "no write point before the job");
    for (int n = first; n <= last; ++n) {
        Run run;
        Prepare(run, StartBatch, checkpoint, true);
        if (QTest::currentTestFailed()) {
            return;
        }
        const Faulted faulted = ActWithFault(run, PreviewBatch, fault, n);
        const QList<PromptCall>& errors = faulted.errors;
        // The sheets, the boxes and the cursor are all read before Close, which takes the screens
        // away. The tables are read after it.
        const QStringList shown = JobsShown(run);
        const bool finished = Told(run, BatchFinished);
        const bool normalCursor = QGuiApplication::overrideCursor() == nullptr;
        run.Close();
        const QString stored = Rows(run.book->DbPath(), BookTables);
        const QStringList left = BatchRowsLeft(run.book->DbPath());
        const QString integrity =
            Fresh(run.book->DbPath()).Text(QStringLiteral("PRAGMA integrity_check"));
        const QByteArray at = QStringLiteral("%1 at point %2 (%3)")
                                  .arg(tally.fault)
                                  .arg(n)
                                  .arg(faulted.place)
                                  .toUtf8();
        // The points up to this job were counted in the run without a fault, so the same preview
        // must reach each of them again.
        QVERIFY2(faulted.fired, at + ": the batch wrote less than without a fault");
        ++tally.runs;
        if (!places.contains(faulted.place)) {
            places << faulted.place;
        }

        // What went wrong with the batch, if anything.
        QString wrong;
        if (stored != book) {
            wrong = QStringLiteral("the book changed");
        } else if (shown != jobs.mid(0, shown.size())) {
            wrong = QStringLiteral("jobs shown: ") + shown.join(QStringLiteral(", "));
        } else if (left != leftAfter(shown.size()) && !(shown.isEmpty() && left.isEmpty())) {
            wrong = QStringLiteral("after %1 jobs the batch table holds: %2")
                        .arg(shown.size())
                        .arg(left.join(QStringLiteral(", ")));
        } else if (errors.size() > 1) {
            wrong = QStringLiteral("%1 error boxes").arg(errors.size());
        } else if (shown.size() < jobs.size() && errors.isEmpty()) {
            wrong = QStringLiteral("stopped after %1 jobs, and nothing said").arg(shown.size());
        } else if (finished != errors.isEmpty()) {
            wrong = finished ? QStringLiteral("reported finished after an error")
                             : QStringLiteral("not reported finished");
        }
        tally.lost += wrong.isEmpty() ? 0 : 1;
        tally.integrity += integrity == QLatin1String("ok") ? 0 : 1;
        QVERIFY2(integrity == QLatin1String("ok"), at + ": " + integrity.toUtf8());
        QVERIFY2(wrong.isEmpty(), at + ": " + wrong.toUtf8());
        if (!errors.isEmpty()) {
            QVERIFY2(errors.last().text.startsWith(QStringLiteral("Error %1:").arg(wanted)),
                     at + ": " + errors.last().text.toUtf8());
        }
        // The preview must take back its wait cursor on the way out after an error as well, or the
        // program would go on looking busy.
        QVERIFY2(normalCursor, at + ": the busy cursor is still on");
    }
    tally.where =
        EveryPoint(QStringLiteral("batch preview of 14 address pages in 16 jobs, ") + where,
                   checkpoint, tally.runs, places);
    tallies << tally;
}

void tst_Faults::unusableBookAtStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("number");
    QTest::newRow("read-only ZUK.mdb") << "readonly" << zuk::ErrorNumber::ReadOnly;
    QTest::newRow("read-only directory") << "readonlydir" << zuk::ErrorNumber::ReadOnly;
    QTest::newRow("not a database") << "text" << zuk::ErrorNumber::Corrupt;
    // The first 1000 bytes keep the 100-byte header that marks a SQLite file, so this case gets
    // past the check that stops the plain text.
    QTest::newRow("truncated to 1000 bytes") << "truncated" << zuk::ErrorNumber::Corrupt;
}

// The program says why it cannot use the book, ends, and leaves the file as it was.
void tst_Faults::unusableBookAtStart() {
    QFETCH(QString, kind);
    QFETCH(int, number);
    BookFixture book;
    QVERIFY(book.IsValid());
    book.Name(BookName);
    Seed(book, BookRows);
    const QString path = book.DbPath();
    if (kind == QLatin1String("text") || kind == QLatin1String("truncated")) {
        QFile real(path);
        QVERIFY(real.open(QIODevice::ReadOnly));
        // The text is 24 bytes repeated 300 times, 7200 bytes in all, so it is not refused merely
        // for being short.
        const QByteArray head = kind == QLatin1String("text")
                                    ? QByteArray("Name,Phone\nAnn,555-0100\n").repeated(300)
                                    : real.read(1000);
        real.close();
        // A log left from seeding could still supply pages of the old book, so it goes together
        // with its shared-memory index before the file is replaced.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(head), qint64(head.size()));
    }
    // Taken after the file has been damaged and before its permissions are restricted, so it
    // stands for the state that the program start must leave alone.
    const QByteArray hash = FileHash(path);
    // Stays empty for the two damaged files, and start then runs directly in this process.
    std::unique_ptr<Unprivileged::Restriction> restriction;
    // Both permission kinds begin with this word, readonly and readonlydir, so one test covers
    // them.
    if (kind.startsWith(QLatin1String("readonly"))) {
        using Kind = Unprivileged::Restriction::Kind;
        restriction = std::make_unique<Unprivileged::Restriction>(
            book.Dir(), path,
            kind == QLatin1String("readonly") ? Kind::ReadOnlyFile : Kind::ReadOnlyDirectory);
        QVERIFY(restriction->IsValid());
    }
    // The permission cases in a child as an ordinary user when root: the answer is a code.
    const std::function<int()> start = [&] {
        // The boxes are examined in here because a child's prompter is a copy that the test cannot
        // see. The code tells which check failed: 1 when the book opened, 2 for a wrong box, 3
        // when the program did not end.
        auto app = book.MakeFrame();
        app->AppName = BookName;
        if (app->OpenAppDatabase()) {
            qWarning("the book opened");
            return 1;
        }
        const QList<PromptCall> boxes = book.prompter.Boxes();
        // Exactly one box is allowed, and it must give the expected number and the path of the
        // file, so that the user knows which book is meant.
        if (boxes.size() != 1 || boxes[0].icon != zuk::Icon::Critical ||
            !boxes[0].text.startsWith(QStringLiteral("Error %1:").arg(number)) ||
            !boxes[0].text.contains(QDir::toNativeSeparators(path))) {
            qWarning("boxes: %s", qPrintable(boxes.value(0).text));
            return 2;
        }
        if (!app->Ended) {
            return 3;
        }
        return 0;
    };
    const int result = restriction ? Unprivileged::Run(start) : start();
    // The restriction ends before the file is read for its hash below.
    restriction.reset();
    QCOMPARE(result, 0);
    QCOMPARE(FileHash(path), hash);
    // A journal left beside the book would mean that the refused start had begun to write.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    tallies << ReliabilityRow{QTest::currentDataTag(),
                              QStringLiteral("program start"),
                              1,
                              0,
                              0,
                              QStringLiteral("tst_faults unusableBookAtStart")};
}

void tst_Faults::bookLockedByAnotherProcess_data() {
    QTest::addColumn<int>("command");
    const QList<Command> commands = Commands();
    for (int i = 0; i < commands.size(); ++i) {
        QTest::newRow(qPrintable(commands[i].name)) << i;
    }
}

// Another process holds the write lock: the command waits, says the book is busy, keeps
// what was not stored, and stores it once the lock is gone.
void tst_Faults::bookLockedByAnotherProcess() {
    QFETCH(int, command);
    const Command cmd = Commands().at(command);
    Run run;
    run.book = std::make_unique<BookFixture>();
    run.book->Name(BookName);
    Seed(*run.book, BookRows);
    cmd.prepare(run);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QString before = Rows(run.book->DbPath(), cmd.rows);
    constexpr int waitMs = 300;
    // Set after prepare, once the database is open. The short wait keeps the test quick while
    // still being long enough to measure.
    run.app->Db.SetBusyTimeout(waitMs);

    // Two pipes keep the processes in step: the child reports on locked that it has the lock, and
    // the parent tells it on release to let go.
    int locked[2];
    int release[2];
    QVERIFY(pipe(locked) == 0 && pipe(release) == 0);
    // Encoded before the fork, so the child finds the finished bytes and has no need of Qt.
    const QByteArray path = QFile::encodeName(run.book->DbPath());
    // The child starts with a copy of this process, including its open database connection, which
    // must not be used on both sides of a fork. It therefore opens a connection of its own.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The other process: takes the write lock and holds it until told.
        sqlite3* other = nullptr;
        char c = 'x';
        // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. If that
        // fails the child sends e in place of x, and the parent's check stops the test.
        if (sqlite3_open_v2(path.constData(), &other, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            c = 'e';
        }
        (void)!write(locked[1], &c, 1);
        (void)!read(release[0], &c, 1);
        // Nothing was written under the lock, so the rollback gives it up and leaves the rows as
        // they were.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // _exit skips destructors and exit handlers, which in the child would work on copies of
        // the parent's screens and book.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has reported, so the command cannot start before the lock is held.
    QCOMPARE(read(locked[0], &c, 1), ssize_t(1));
    QCOMPARE(c, 'x');

    run.book->prompter.Reset();
    if (cmd.asks) {
        run.book->prompter.QueueAnswer(Answer::Yes);
    }
    QElapsedTimer waited;
    waited.start();
    cmd.act(run);
    const qint64 elapsed = waited.elapsed();
    const QList<PromptCall> boxes = run.book->prompter.Boxes();
    const bool kept = cmd.kept(run);
    // Read while the lock is still held; the write lock leaves other connections free to read.
    const QString during = Rows(run.book->DbPath(), cmd.rows);

    (void)!write(release[1], "g", 1);
    int status = 0;
    // Waiting for the child to end makes sure that the lock is gone before the second attempt. The
    // checks on the first attempt come after this, so a failing one does not leave the child
    // behind.
    waitpid(child, &status, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]}) {
        close(fd);
    }

    QVERIFY(!boxes.isEmpty());
    // The last box is the one to look at, since a command that asks shows its question first.
    const PromptCall& box = boxes.last();
    QCOMPARE(box.icon, zuk::Icon::Critical);
    QVERIFY2(
        box.text.startsWith(
            QStringLiteral("Error %1: The address book is busy").arg(zuk::ErrorNumber::Locked)),
        qPrintable(box.text));
    // Half of the 300 ms, so 150, leaves room for a wait that ends early, while a command that
    // gave up at once would still be caught.
    QVERIFY2(elapsed >= waitMs / 2, "it did not wait for the lock");
    QVERIFY(kept);
    QCOMPARE(during, before);

    // The lock is gone: the same command now stores it.
    run.book->prompter.Reset();
    // The first answer belonged to the first attempt, so the question needs a new one.
    if (cmd.asks) {
        run.book->prompter.QueueAnswer(Answer::Yes);
    }
    // Runs on the same screen with no edits made again, so what gets stored now is what the screen
    // kept through the refusal.
    cmd.act(run);
    for (const PromptCall& b : run.book->prompter.Boxes()) {
        QVERIFY2(b.icon != zuk::Icon::Critical, qPrintable(b.text));
    }
    run.Close();
    QVERIFY(Rows(run.book->DbPath(), cmd.rows) != before);
    QCOMPARE(Fresh(run.book->DbPath()).Text(QStringLiteral("PRAGMA integrity_check")),
             QStringLiteral("ok"));
    tallies << ReliabilityRow{
        QStringLiteral("write lock held by another process"),   cmd.name, 1, 0, 0,
        QStringLiteral("tst_faults bookLockedByAnotherProcess")};
}

void tst_Faults::refusalsNamedAsTheyWere_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says");
    // Person 1 is in the seeded rows, so this insert meets the primary key.
    QTest::newRow("a taken ID") << "INSERT INTO Person (ID, FirstName) VALUES (1, 'Again')"
                                << zuk::ErrorNumber::DuplicateKey << "duplicate record";
    QTest::newRow("a trigger's abort") << "UPDATE Person SET LastName = 'Refused' WHERE ID = 1"
                                       << zuk::ErrorNumber::RuleViolation << "no refusals here";
    // The expected text is the table and column that SQLite names when a NOT NULL rule refuses a
    // row.
    QTest::newRow("a missing value") << "INSERT INTO temp.Rules (ID, Value) VALUES (1, NULL)"
                                     << zuk::ErrorNumber::RuleViolation << "Rules.Value";
    QTest::newRow("a check") << "INSERT INTO temp.Rules (ID, Value) VALUES (1, 'x')"
                             << zuk::ErrorNumber::RuleViolation << "refused by a rule";
}

// Only a taken key reads as a duplicate record; a rule or a trigger that refused says so.
void tst_Faults::refusalsNamedAsTheyWere() {
    QFETCH(QString, sql);
    QFETCH(int, number);
    QFETCH(QString, says);
    BookFixture book;
    Seed(book, BookRows);
    zuk::Database db;
    zuk::Error error;
    QVERIFY(db.Open(book.DbPath(), &error));
    // Temporary tables and triggers belong to this connection and are not stored in the book, so
    // its schema stays as seeded. A temporary trigger can still watch a table of the main
    // database, which is how the update of Person is refused.
    QVERIFY(db.ExecuteScript(
        QStringLiteral("CREATE TEMP TABLE Rules (ID INTEGER PRIMARY KEY, Value TEXT NOT NULL "
                       "CHECK (Value <> 'x')); CREATE TEMP TRIGGER refuse BEFORE UPDATE ON "
                       "main.Person WHEN NEW.LastName = 'Refused' BEGIN SELECT RAISE(ABORT, "
                       "'no refusals here'); END;"),
        &error));
    QVERIFY(!db.Execute(sql, &error));
    QCOMPARE(error.Number, number);
    QVERIFY2(error.Description.contains(says), qPrintable(error.Description));
    db.Close();
    // Read on another connection after closing, this shows that none of the refused statements
    // left a trace in the persons.
    QCOMPARE(Rows(book.DbPath(), {QStringLiteral("SELECT ID, LastName FROM Person ORDER BY ID")}),
             QStringLiteral("1|Abbot\n2|Adams\n3|Baker\n--\n"));
}

// The full main is needed here because the commands run on real widgets, which need an application
// object with a GUI. The include below brings in the moc code for the class declared in this file.
QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"

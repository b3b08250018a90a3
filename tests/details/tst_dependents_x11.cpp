// The dependents screen of the real program on an X display with a window manager, driven by
// real mouse clicks and keys: each dependent picked and edited changes its own row and no other,
// and Cancel at the save question keeps the selection, its highlight and the keyboard on the
// dependent being edited. The rows are read back with the sqlite3 shell.
#include "common/BookFixture.h"
#include "common/ProgramRun.h"
#include "common/XSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {

const QString BookName = QStringLiteral("X Book");
const QString DialogTitle = QStringLiteral("Dependents of Ada Łukasiewicz");
const QString QuestionTitle = QStringLiteral("Information has changed");

QString Sqlite(const QString& db, const QString& sql, bool* ok = nullptr) {
    QProcess shell;
    shell.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")),
                {QStringLiteral("-bail"), db, sql});
    const bool done = shell.waitForFinished(15000) && shell.exitStatus() == QProcess::NormalExit &&
                      shell.exitCode() == 0;
    if (ok) {
        *ok = done;
    }
    return QString::fromUtf8(shell.readAllStandardOutput());
}

// A pixel of the selection's highlight (a blue gradient in Fusion), text on it aside.
bool IsHighlight(QRgb p) {
    return qBlue(p) >= 150 && qBlue(p) - qRed(p) >= 90;
}

// The tallest band of rows mostly in the highlight within the area; empty when there is none.
QRect HighlightBand(const QImage& screen, const QRect& area) {
    const QRect r = area.intersected(screen.rect());
    QRect best;
    int top = -1;
    int left = r.right(), right = r.left();
    for (int y = r.top(); y <= r.bottom() + 1; ++y) {
        int count = 0, first = -1, last = -1;
        if (y <= r.bottom()) {
            const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                if (IsHighlight(line[x])) {
                    ++count;
                    last = x;
                    first = first < 0 ? x : first;
                }
            }
        }
        if (count >= 40) {
            top = top < 0 ? y : top;
            left = std::min(left, first);
            right = std::max(right, last);
        } else if (top >= 0) {
            const QRect band(QPoint(left, top), QPoint(right, y - 1));
            if (band.height() > best.height()) {
                best = band;
            }
            top = -1;
            left = r.right();
            right = r.left();
        }
    }
    return best.height() >= 6 ? best : QRect();
}

} // namespace

class tst_DependentsX11 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachDependentEditsItsOwnRow();
    void cancelKeepsSelectionHighlightAndFocus();

private:
    bool OpenDependents();
    bool EndProgram();
    QPoint RowCentre(int row) const;
    bool WaitForSelection(int row) const;
    bool EditFirstName(const QString& name);
    QStringList Rows(bool* ok = nullptr) const;
    QStringList SeededRows() const;

    std::unique_ptr<XSession> x;
    std::unique_ptr<BookFixture> book;
    std::unique_ptr<QProcess> program;
    QRect list;    // the list's columns, from the top of its first row down to the window's end
    int pitch = 0; // the height of a row
};

void tst_DependentsX11::initTestCase() {
    x = std::make_unique<XSession>();
    QString error;
    QVERIFY2(x->Start(&error), qPrintable(error));
}

void tst_DependentsX11::init() {
    book = std::make_unique<BookFixture>();
    QVERIFY(book->IsValid());
    book->Name(BookName);
    // Written by another program than ours: the stock shell.
    bool ok = false;
    Sqlite(
        book->DbPath(),
        QStringLiteral("INSERT INTO Person (ID, FirstName, LastName, City, Uid) VALUES (1, 'Ada', "
                       "'Łukasiewicz', 'Kraków', 'p-1');"
                       "INSERT INTO Dependent (DependentID, PersonID, FirstName, LastName, Spouse, "
                       "BirthMonth, BirthDate, BirthYear, Memo, Uid) VALUES "
                       "(4, 1, 'Émile', 'Łukasiewicz', 1, 'May', 3, '1970', 'reads', 'd-4'),"
                       "(7, 1, 'Ångström', 'Łukasiewicz', 0, NULL, NULL, NULL, NULL, 'd-7'),"
                       "(9, 1, 'Zoë', 'Öberg', 0, 'December', 31, '2001', NULL, 'd-9');"),
        &ok);
    QVERIFY(ok);
    QCOMPARE(Rows(), SeededRows());

    program = std::make_unique<QProcess>();
    QProcessEnvironment env = x->ProgramEnvironment();
    env.insert(QStringLiteral("QUORVANE_SETTINGS"), book->SettingsPath());
    program->setProcessEnvironment(env);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    program->start(ProgramPath(), {book->Dir()});
    QVERIFY(program->waitForStarted(15000));
    const quint64 main = x->WaitForWindow(QStringLiteral("^X Book$"), 30000);
    QVERIFY2(main, "the main window did not open");
    QCOMPARE(x->WindowName(main), BookName);
}

void tst_DependentsX11::cleanup() {
    if (program && program->state() != QProcess::NotRunning) {
        program->kill();
        program->waitForFinished(15000);
    }
    program.reset();
    book.reset();
}

// Dependen&ts... on the main screen, then the list's access key; finds the list by the
// highlight of its first row, which the screen selects as it opens.
bool tst_DependentsX11::OpenDependents() {
    if (!x->Key(QStringLiteral("alt+t"))) {
        return false;
    }
    const quint64 dialog = x->WaitForWindow(QStringLiteral("^Dependents of "));
    if (!dialog || x->WindowName(dialog) != DialogTitle) {
        qWarning("no window \"%s\"", qPrintable(DialogTitle));
        return false;
    }
    const QRect window = x->WindowGeometry(dialog);
    QRect first;
    if (!x->Key(QStringLiteral("alt+o")) ||
        !XSession::WaitFor([&] { return !(first = HighlightBand(x->Grab(), window)).isEmpty(); })) {
        qWarning("no highlighted row in the dependents window");
        return false;
    }
    list = QRect(QPoint(first.left(), first.top()), QPoint(first.right(), window.bottom()));
    pitch = first.height();
    return true;
}

QPoint tst_DependentsX11::RowCentre(int row) const {
    return QPoint(list.center().x(), list.top() + row * pitch + pitch / 2);
}

// The highlight stands on the row, and nowhere else in the list.
bool tst_DependentsX11::WaitForSelection(int row) const {
    QRect band;
    const bool there = XSession::WaitFor([&] {
        band = HighlightBand(x->Grab(), list);
        return std::abs(band.top() - (list.top() + row * pitch)) <= 1 &&
               std::abs(band.height() - pitch) <= 1;
    });
    if (!there) {
        qWarning("the highlight is at y %d to %d, not on row %d (y %d, %d high)", band.top(),
                 band.bottom(), row, list.top() + row * pitch, pitch);
    }
    return there;
}

// &First: takes the focus and selects the name, so the typing replaces it. The typed names are
// ASCII: xdotool types other letters through a key it remaps, which loses their case and at
// times the letter itself; the stored names beyond ASCII go through the screen on every save.
bool tst_DependentsX11::EditFirstName(const QString& name) {
    return x->Key(QStringLiteral("alt+f")) && x->Type(name);
}

bool tst_DependentsX11::EndProgram() {
    x->Key(QStringLiteral("alt+c"));
    if (!x->WaitForNoWindow(QStringLiteral("^Dependents of "))) {
        qWarning("the dependents window did not close");
        return false;
    }
    x->Key(QStringLiteral("ctrl+q"));
    return program->waitForFinished(30000) && program->exitStatus() == QProcess::NormalExit &&
           program->exitCode() == 0;
}

QStringList tst_DependentsX11::Rows(bool* ok) const {
    return Sqlite(book->DbPath(),
                  QStringLiteral("SELECT DependentID, PersonID, FirstName, MiddleName, LastName, "
                                 "Spouse, BirthMonth, BirthDate, BirthYear, SSN, Memo, Uid FROM "
                                 "Dependent ORDER BY DependentID"),
                  ok)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList tst_DependentsX11::SeededRows() const {
    return {QStringLiteral("4|1|Émile||Łukasiewicz|1|May|3|1970||reads|d-4"),
            QStringLiteral("7|1|Ångström||Łukasiewicz|0||||||d-7"),
            QStringLiteral("9|1|Zoë||Öberg|0|December|31|2001|||d-9")};
}

void tst_DependentsX11::eachDependentEditsItsOwnRow() {
    QVERIFY(OpenDependents());
    QVERIFY(WaitForSelection(0));

    // Each one picked with the mouse, renamed and saved (&Save): its row, and only its row.
    // A saved row keeps its other fields; a Null the screen showed empty is written empty.
    struct Edit {
        int row;
        QString name;
        QString stored;
    };
    const Edit edits[] = {
        {1, QStringLiteral("Lukas"), QStringLiteral("7|1|Lukas||Łukasiewicz|0||||||d-7")},
        {2, QStringLiteral("Bjorn"), QStringLiteral("9|1|Bjorn||Öberg|0|December|31|2001|||d-9")},
        {0, QStringLiteral("Eve"), QStringLiteral("4|1|Eve||Łukasiewicz|1|May|3|1970||reads|d-4")},
    };
    QStringList expected = SeededRows();
    for (const Edit& edit : edits) {
        QVERIFY(x->Click(RowCentre(edit.row)));
        QVERIFY(WaitForSelection(edit.row));
        QVERIFY(EditFirstName(edit.name));
        QVERIFY(x->Key(QStringLiteral("alt+s")));
        expected[edit.row] = edit.stored;
        QStringList rows;
        XSession::WaitFor([&] { return (rows = Rows()) == expected; });
        QCOMPARE(rows, expected);
    }

    QVERIFY(EndProgram());
    QCOMPARE(Rows(), expected);
}

void tst_DependentsX11::cancelKeepsSelectionHighlightAndFocus() {
    QVERIFY(OpenDependents());
    QVERIFY(x->Click(RowCentre(1)));
    QVERIFY(WaitForSelection(1));
    QVERIFY(EditFirstName(QStringLiteral("Odile")));

    // Another dependent clicked with the edits unsaved: the question; Cancel keeps the edited
    // dependent selected and highlighted.
    QVERIFY(x->Click(RowCentre(2)));
    const quint64 question = x->WaitForWindow(QLatin1Char('^') + QuestionTitle + QLatin1Char('$'));
    QVERIFY2(question, "no save question");
    QCOMPARE(x->WindowName(question), QuestionTitle);
    QVERIFY(x->Key(QStringLiteral("Escape")));
    QVERIFY(x->WaitForNoWindow(QLatin1Char('^') + QuestionTitle + QLatin1Char('$')));
    QVERIFY(WaitForSelection(1));
    QCOMPARE(Rows(), SeededRows());

    // The keyboard is on that row too: Down leaves it for the next one, which asks again; Yes
    // saves the edits still on screen into the edited dependent and shows the next.
    QVERIFY(x->Key(QStringLiteral("Down")));
    QVERIFY2(x->WaitForWindow(QLatin1Char('^') + QuestionTitle + QLatin1Char('$')),
             "Down on the list asked nothing: the keyboard is not on the edited row");
    QVERIFY(x->Key(QStringLiteral("alt+y")));
    QVERIFY(x->WaitForNoWindow(QLatin1Char('^') + QuestionTitle + QLatin1Char('$')));
    QVERIFY(WaitForSelection(2));
    QStringList expected = SeededRows();
    expected[1] = QStringLiteral("7|1|Odile||Łukasiewicz|0||||||d-7");
    QStringList rows;
    XSession::WaitFor([&] { return (rows = Rows()) == expected; });
    QCOMPARE(rows, expected);

    // What the screen shows now is the row it highlights.
    QVERIFY(EditFirstName(QStringLiteral("Orjan")));
    QVERIFY(x->Key(QStringLiteral("alt+s")));
    expected[2] = QStringLiteral("9|1|Orjan||Öberg|0|December|31|2001|||d-9");
    XSession::WaitFor([&] { return (rows = Rows()) == expected; });
    QCOMPARE(rows, expected);

    QVERIFY(EndProgram());
    QCOMPARE(Rows(), expected);
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const int skip = XSession::SkipWhereMissing()) {
        return skip;
    }
    tst_DependentsX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dependents_x11.moc"

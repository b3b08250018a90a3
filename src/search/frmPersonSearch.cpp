/*
 * Looks up the typed text in the Person and Dependent tables and lets the number of hits decide
 * what happens next. No hit gives a message, and a single hit goes straight onto the main window.
 * With more, Search hands both open recordsets to FillSearchResults, which copies them into the
 * work table TempDayPlannerPerson, and then asks for the result list. That list screen is one
 * object kept under the main window and shared by later searches. The recordsets must be counted
 * before they are read, because counting also places them on their first row.
 */
#include "search/frmPersonSearch.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "reports/WorkTableWriter.h"
#include "search/SearchRules.h"
#include "search/frmPersonLookup.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zuk;

namespace {

// The three captions stand in the order of the option numbers: 0 is first name, 1 last name, 2
// company. SearchFieldOf relies on that order, so a caption moved here needs its case moved there.
// QT_TRANSLATE_NOOP only marks a text for translation and leaves the literal as it is.
const SearchScreen::Names PersonNames{
    "frmPersonSearch",
    QT_TRANSLATE_NOOP("zuk::SearchScreen", "Person Search Screen"),
    "lblPSearch",
    QT_TRANSLATE_NOOP("zuk::SearchScreen", "Search &Text:"),
    "txtPSearch",
    "fraPSearch",
    "optPSearch",
    {QT_TRANSLATE_NOOP("zuk::SearchScreen", "&First Name"),
     QT_TRANSLATE_NOOP("zuk::SearchScreen", "&Last Name"),
     QT_TRANSLATE_NOOP("zuk::SearchScreen", "C&ompany Name")},
    "cmdPSearchHelp"};

// Leaves a non-empty recordset on its first row, which the single-hit branches of Search rely on
// when they read a value without moving.
int CountOf(Recordset& rs) {
    if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF())) {
        // A recordset that is not open counts as having no hits, so one failed query does not keep
        // the hits of the other from being used.
        return 0;
    }
    rs.MoveLast();
    rs.MoveFirst();
    return rs.RecordCount();
}

} // namespace

// The public members are second names for widgets the base class already holds; no widget is made
// here.
frmPersonSearch::frmPersonSearch(frmMain& main, QWidget* parent)
    : SearchScreen(main, PersonNames, parent) {
    lblPSearch = label_;
    txtPSearch = text_;
    fraPSearch = frame_;
    optPSearch = options_;
    cmdSearch = search_;
    cmdPSearchHelp = help_;
    cmdClose = close_;
}

QString frmPersonSearch::SearchFieldOf(int option) {
    switch (option) {
    case 1:
        return QStringLiteral("LastName");
    case 2:
        return QStringLiteral("Company");
    default:
        // Option 0 and any number without a case of its own search the first name.
        return QStringLiteral("FirstName");
    }
}

frmPersonLookup& frmPersonSearch::PersonLookup() {
    // The lookup is found again by its type among the main window's children, so it is made once,
    // on first use. As its parent, the main window also deletes it.
    auto* lookup = main_.findChild<frmPersonLookup*>();
    if (!lookup) {
        lookup = new frmPersonLookup(main_, &main_);
    }
    return *lookup;
}

LookupScreen& frmPersonSearch::Lookup() {
    return PersonLookup();
}

void frmPersonSearch::Search() {
    if (RefuseEmptyText()) {
        return;
    }
    app_.BusyCursor();
    // Typing Smi gives the pattern Smi*.
    const QString pattern = txtPSearch->text() + QLatin1Char('*');
    const QString field = SearchFieldOf(SelectedOption());
    // Set before the hits are known, so the lookup has the field of the latest search even when no
    // list follows.
    PersonLookup().SearchField = field;

    // The field comes from the fixed option table; the pattern is a bound value.
    QVariantList params;
    const QString condition = MatchSql(field, pattern, &params);
    // Only the fields the list and the single hits use.
    const QString personSql =
        QStringLiteral("Select ID, FirstName, LastName, Company, City, State, ZipCode from Person "
                       "where ") +
        condition;
    // A company search looks at persons only: its dependent query finds no row.
    const QString dependentColumns =
        QStringLiteral("Select PersonID, FirstName, LastName from Dependent where ");
    // Dependent has the same FirstName and LastName columns as Person, so the condition built for
    // persons serves here unchanged.
    const QString dependentSql = field == QLatin1String("Company")
                                     ? dependentColumns + QStringLiteral("0")
                                     : dependentColumns + condition;
    // The condition "0" has no placeholder, so no value may be bound with it; otherwise the values
    // are those of the person query.
    const QVariantList dependentParams =
        field == QLatin1String("Company") ? QVariantList{} : params;

    Recordset persons;
    Recordset dependents;
    app_.OpenRecordSet(persons, personSql, params, QStringLiteral("Snapshot"),
                       QStringLiteral("PSearch"));
    app_.OpenRecordSet(dependents, dependentSql, dependentParams, QStringLiteral("Snapshot"),
                       QStringLiteral("PSearch"));
    const int personCount = CountOf(persons);
    const int dependentCount = CountOf(dependents);

    if (personCount == 0 && dependentCount == 0) {
        app_.NormalCursor();
        NothingFound();
    } else if (personCount == 1 && dependentCount == 0) {
        // The current row is the only one, because CountOf went back to the first.
        BringOntoMain(main_, true, persons.Value(QStringLiteral("ID")).toInt());
        hide();
    } else if (personCount == 0 && dependentCount == 1) {
        // The main window shows persons, so a single dependent opens the person it belongs to, by
        // PersonID; the message below then tells which dependent was meant.
        const bool shown =
            BringOntoMain(main_, true, dependents.Value(QStringLiteral("PersonID")).toInt());
        hide();
        // A dependent whose person is gone has had its error box; no message names another.
        if (shown) {
            app_.Prompts.Ask(DependentMessage(dependents.Text(QStringLiteral("FirstName")),
                                              dependents.Text(QStringLiteral("LastName")), main_),
                             tr("Dependent information was found"), Buttons::Ok, Icon::Information);
        }
    } else if (FillSearchResults(persons, dependents)) {
        // Both recordsets are closed before the list is asked for, and the early return skips the
        // common ending below.
        persons.Close();
        dependents.Close();
        // The opener shows the list; its loading and activation restore the pointer.
        RequestList();
        return;
    } else {
        // The fill failed and has shown its error. The screen stays open with the text ready for
        // another try.
        text_->setFocus(Qt::OtherFocusReason);
    }
    persons.Close();
    dependents.Close();
    app_.NormalCursor();
}

// Replaces the content of the work table with one row per person, followed by one row per
// dependent.
bool frmPersonSearch::FillSearchResults(Recordset& persons, Recordset& dependents) {
    app_.BusyCursor();
    Database& db = app_.Db;
    Error error;
    // Shows whatever the failed call left in error, which is captured by reference, and returns
    // false so each failing step can leave in one statement. The transaction is then left
    // uncommitted.
    auto fail = [&] {
        app_.ShowError(error);
        app_.NormalCursor();
        return false;
    };
    // One transaction: the list never shows a half-written fill or the previous hits.
    Transaction transaction(db);
    // The old hits are deleted only once the transaction has begun.
    if (!transaction.Begin(&error) ||
        !db.Execute(QStringLiteral("DELETE FROM TempDayPlannerPerson"), &error)) {
        return fail();
    }
    // Values are matched to these columns by position. Both personFields and the dependent's row
    // below must keep this order.
    RowWriter rows(db, QStringLiteral("TempDayPlannerPerson"),
                   {QStringLiteral("ID"), QStringLiteral("FirstName"), QStringLiteral("LastName"),
                    QStringLiteral("Company"), QStringLiteral("City"), QStringLiteral("State"),
                    QStringLiteral("ZipCode")});
    if (!rows.Prepare(&error)) {
        return fail();
    }
    const QStringList personFields{QStringLiteral("ID"),       QStringLiteral("FirstName"),
                                   QStringLiteral("LastName"), QStringLiteral("Company"),
                                   QStringLiteral("City"),     QStringLiteral("State"),
                                   QStringLiteral("ZipCode")};
    QVariantList row;
    for (persons.MoveFirst(); !persons.IsEOF(); persons.MoveNext()) {
        row.clear();
        for (const QString& f : personFields) {
            row.append(persons.Value(f));
        }
        if (!rows.Insert(row, &error)) {
            return fail();
        }
    }

    // The dependent query may not have opened although persons were found, so this is asked before
    // any move.
    if (dependents.IsOpen() && dependents.RecordCount() > 0) {
        // The place of each dependent's person, read once per person.
        RowReader place(db);
        struct Place {
            QVariant city, state, zipCode;
        };
        // Three children of person 12 cost one query for the place; the second and third take it
        // from here.
        QHash<qint64, Place> places;
        auto placeOf = [&](qint64 id, Place* found) {
            const auto it = places.constFind(id);
            if (it != places.constEnd()) {
                *found = it.value();
                return true;
            }
            // The query is opened for the first person and only run again with a new ID for the
            // later ones.
            const bool ready =
                place.IsOpen()
                    ? place.Rerun({id}, &error)
                    : place.Open(
                          QStringLiteral("Select City, State, ZipCode from Person where ID = ?"),
                          {id}, &error);
            if (!ready) {
                return false;
            }
            // A dependent without its person keeps its person's ID and no place of another.
            Place p;
            if (place.Next()) {
                p = Place{place.Value(0), place.Value(1), place.Value(2)};
            }
            // Next finding no row can mean a missing person or a failed read; asking Done keeps a
            // failure from being stored as a missing person.
            if (!place.Done(&error)) {
                return false;
            }
            // Empty places are kept too, so a missing person is not asked for again.
            places.insert(id, p);
            *found = p;
            return true;
        };
        for (dependents.MoveFirst(); !dependents.IsEOF(); dependents.MoveNext()) {
            const QVariant personId = dependents.Value(QStringLiteral("PersonID"));
            Place p;
            if (!placeOf(personId.toLongLong(), &p)) {
                return fail();
            }
            // The ID is the person's, not the dependent's, and the marker takes the place of the
            // company. If person 12 and a daughter both match, two rows carry ID 12.
            row = {personId,
                   dependents.Value(QStringLiteral("FirstName")),
                   dependents.Value(QStringLiteral("LastName")),
                   DependentMarker(),
                   p.city,
                   p.state,
                   p.zipCode};
            if (!rows.Insert(row, &error)) {
                return fail();
            }
        }
    }
    if (!transaction.Commit(&error)) {
        return fail();
    }
    app_.NormalCursor();
    return true;
}

#include "search/frmPersonSearch.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/SearchRules.h"
#include "search/frmPersonLookup.h"

#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zuk;

namespace {

const SearchScreen::Names PersonNames{
    "frmPersonSearch", "Person Search Screen",
    "lblPSearch",      "Search &Text:",
    "txtPSearch",      "fraPSearch",
    "optPSearch",      {"&First Name", "&Last Name", "C&ompany Name"},
    "cmdPSearchHelp"};

int CountOf(Recordset& rs) {
    if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF())) {
        return 0;
    }
    rs.MoveLast();
    rs.MoveFirst();
    return rs.RecordCount();
}

} // namespace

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
        return QStringLiteral("FirstName");
    }
}

frmPersonLookup& frmPersonSearch::PersonLookup() {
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
    const QString pattern = txtPSearch->text() + QLatin1Char('*');
    const QString field = SearchFieldOf(SelectedOption());
    PersonLookup().SearchField = field;

    // The field comes from the fixed option table; the pattern is a bound value.
    const QString condition = field + QStringLiteral(" like ? escape '\\'");
    const QVariantList params{LikePattern(pattern)};
    const QString personSql = QStringLiteral("Select * from Person where ") + condition;
    // A company search looks at persons only: its dependent query finds no row.
    const QString dependentSql = field == QLatin1String("Company")
                                     ? QStringLiteral("Select * from Dependent where 0")
                                     : QStringLiteral("Select * from Dependent where ") + condition;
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
        BringOntoMain(main_, true, persons.Value(QStringLiteral("ID")).toInt());
        hide();
    } else if (personCount == 0 && dependentCount == 1) {
        const bool shown =
            BringOntoMain(main_, true, dependents.Value(QStringLiteral("PersonID")).toInt());
        hide();
        // A dependent whose person is gone has had its error box; no message names another.
        if (shown) {
            app_.Prompts.Ask(DependentMessage(dependents.Text(QStringLiteral("FirstName")),
                                              dependents.Text(QStringLiteral("LastName")), main_),
                             QStringLiteral("Dependent information was found"), Buttons::Ok,
                             Icon::Information);
        }
    } else if (FillSearchResults(persons, dependents)) {
        persons.Close();
        dependents.Close();
        // The opener shows the list; its loading and activation restore the pointer.
        RequestList();
        return;
    } else {
        text_->setFocus(Qt::OtherFocusReason);
    }
    persons.Close();
    dependents.Close();
    app_.NormalCursor();
}

bool frmPersonSearch::FillSearchResults(Recordset& persons, Recordset& dependents) {
    app_.BusyCursor();
    Database& db = app_.Db;
    Error error;
    auto fail = [&] {
        app_.ShowError(error);
        app_.NormalCursor();
        return false;
    };
    // One transaction: the list never shows a half-written fill or the previous hits.
    Transaction transaction(db);
    if (!transaction.Begin(&error) ||
        !db.Execute(QStringLiteral("DELETE FROM TempDayPlannerPerson"), &error)) {
        return fail();
    }
    const QString insert =
        QStringLiteral("INSERT INTO TempDayPlannerPerson (ID, FirstName, LastName, Company, City, "
                       "State, ZipCode) VALUES (?, ?, ?, ?, ?, ?, ?)");

    for (persons.MoveFirst(); !persons.IsEOF(); persons.MoveNext()) {
        const QVariantList row{
            persons.Value(QStringLiteral("ID")),       persons.Value(QStringLiteral("FirstName")),
            persons.Value(QStringLiteral("LastName")), persons.Value(QStringLiteral("Company")),
            persons.Value(QStringLiteral("City")),     persons.Value(QStringLiteral("State")),
            persons.Value(QStringLiteral("ZipCode"))};
        if (!db.Execute(insert, row, &error)) {
            return fail();
        }
    }

    if (dependents.IsOpen() && dependents.RecordCount() > 0) {
        Recordset people;
        if (!app_.OpenRecordSet(people,
                                QStringLiteral("Select ID, City, State, ZipCode from Person"),
                                QStringLiteral("Snapshot"), QStringLiteral("DayPlanner"))) {
            app_.NormalCursor();
            return false;
        }
        struct Place {
            QVariant city, state, zipCode;
        };
        QHash<qint64, Place> places;
        places.reserve(people.RecordCount());
        for (people.MoveFirst(); !people.IsEOF(); people.MoveNext()) {
            places.insert(people.Value(QStringLiteral("ID")).toLongLong(),
                          Place{people.Value(QStringLiteral("City")),
                                people.Value(QStringLiteral("State")),
                                people.Value(QStringLiteral("ZipCode"))});
        }
        people.Close();
        for (dependents.MoveFirst(); !dependents.IsEOF(); dependents.MoveNext()) {
            const QVariant personId = dependents.Value(QStringLiteral("PersonID"));
            // A dependent without its person keeps its person's ID and no place of another.
            const Place place = places.value(personId.toLongLong());
            const QVariantList row{personId,
                                   dependents.Value(QStringLiteral("FirstName")),
                                   dependents.Value(QStringLiteral("LastName")),
                                   DependentMarker,
                                   place.city,
                                   place.state,
                                   place.zipCode};
            if (!db.Execute(insert, row, &error)) {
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

/*
 * Searches one business field by its beginning and lets the number of hits decide what follows. No
 * hit gives a message and leaves the dialog open, a single hit goes straight to the main screen,
 * and several open the result list. The list receives the pattern and field, not the rows, and
 * runs its own query with the same condition.
 */
#include "search/frmBusinessSearch.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/SearchRules.h"
#include "search/frmBusinessLookup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace zuk;

namespace {

// The captions stand in the order of the option numbers that SearchFieldOf maps to fields, so a
// change to one needs the other.
const SearchScreen::Names BusinessNames{
    "frmBusinessSearch",
    QT_TRANSLATE_NOOP("zuk::SearchScreen", "Business Search Screen"),
    "lblBSearch",
    QT_TRANSLATE_NOOP("zuk::SearchScreen", "Search &Text"),
    "txtBSearch",
    "fraBSearch",
    "optBSearch",
    {QT_TRANSLATE_NOOP("zuk::SearchScreen", "&Business Name"),
     QT_TRANSLATE_NOOP("zuk::SearchScreen", "Contact &Person"),
     QT_TRANSLATE_NOOP("zuk::SearchScreen", "&Account Number")},
    "cmdBSearchHelp"};

} // namespace

frmBusinessSearch::frmBusinessSearch(frmMain& main, QWidget* parent)
    : SearchScreen(main, BusinessNames, parent) {
    lblBSearch = label_;
    txtBSearch = text_;
    fraBSearch = frame_;
    optBSearch = options_;
    cmdSearch = search_;
    cmdBSearchHelp = help_;
    cmdClose = close_;
}

// Each name returned must also be in frmBusinessLookup::SearchFields, or the list refuses to build
// its query. Option 0 falls to the default.
QString frmBusinessSearch::SearchFieldOf(int option) {
    switch (option) {
    case 1:
        return QStringLiteral("ContactPerson");
    case 2:
        return QStringLiteral("AccountNumber");
    default:
        return QStringLiteral("BusinessName");
    }
}

frmBusinessLookup& frmBusinessSearch::BusinessLookup() {
    // The list is looked up by type among the main screen's children, so it is made once, used
    // again by later searches and destroyed with the main screen.
    auto* lookup = main_.findChild<frmBusinessLookup*>();
    if (!lookup) {
        lookup = new frmBusinessLookup(main_, &main_);
    }
    return *lookup;
}

LookupScreen& frmBusinessSearch::Lookup() {
    return BusinessLookup();
}

void frmBusinessSearch::Search() {
    if (RefuseEmptyText()) {
        return;
    }
    app_.BusyCursor();
    // The added star makes this a search by beginning: "Sm" becomes "Sm*" and finds "Smith". A "*"
    // or "?" typed by the user acts as a wildcard as well.
    const QString pattern = txtBSearch->text() + QLatin1Char('*');
    const QString field = SearchFieldOf(SelectedOption());
    frmBusinessLookup& lookup = BusinessLookup();
    lookup.SearchPattern = pattern;
    lookup.SearchField = field;

    Recordset found;
    QVariantList params;
    const QString condition = MatchSql(field, pattern, &params);
    if (!app_.OpenRecordSet(found, QStringLiteral("Select * from Business where ") + condition,
                            params, QStringLiteral("Snapshot"), QStringLiteral("BSearch"))) {
        app_.NormalCursor();
        return;
    }
    if (found.IsBOF() && found.IsEOF()) {
        // The pointer goes back to normal before the message box waits for the user.
        app_.NormalCursor();
        NothingFound();
    } else {
        found.MoveLast();
        if (found.RecordCount() == 1) {
            BringOntoMain(main_, false, found.Value(QStringLiteral("BusinessID")).toInt());
            hide();
        } else {
            // The record set is closed first because RequestList processes events, and the list
            // reads through a connection of its own.
            found.Close();
            // The opener shows the list; its loading and activation restore the pointer.
            RequestList();
            return;
        }
    }
    found.Close();
    app_.NormalCursor();
}

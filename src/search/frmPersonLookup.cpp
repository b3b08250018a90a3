/*
 * Lists person hits from TempDayPlannerPerson, which this code only reads, and retrieves the
 * chosen one. The table holds just the hits, so the query has an order but no condition and no
 * values. Retrieve reads cells by number, 0 for the ID, 1 and 2 for the names and 3 for Company,
 * so the SELECT, the column table and those numbers must change together.
 */
#include "search/frmPersonLookup.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/ResultGrid.h"
#include "search/SearchRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace zuk;

const LookupScreen::Columns frmPersonLookup::PersonColumns{
    {{QT_TRANSLATE_NOOP("zuk::LookupScreen", "ID"), "ID", 400},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "First Name"), "FirstName", 1300},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Last Name"), "LastName", 1300},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Company"), "Company", 1500},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "City"), "City", 1400},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Region"), "State", 650},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Postal Code"), "ZipCode", 950}}};

frmPersonLookup::frmPersonLookup(frmMain& main, QWidget* parent)
    : LookupScreen(
          main, PersonColumns,
          {QStringLiteral("FirstName"), QStringLiteral("LastName"), QStringLiteral("Company")},
          parent) {
    setObjectName(QStringLiteral("frmPersonLookup"));
    setWindowTitle(tr("Personal Search Results"));
    grdPerson = grid_;
    grdPerson->setObjectName(QStringLiteral("grdPerson"));
    datPerson = data_;
    datPerson->setObjectName(QStringLiteral("datPerson"));
    cmdRetrieve = retrieve_;
    cmdPLookupHelp = help_;
    cmdPLookupHelp->setObjectName(QStringLiteral("cmdPLookupHelp"));
    cmdCancel = cancel_;
}

bool frmPersonLookup::RecordSource(const QString& order, QString* sql, QVariantList* params,
                                   QString*) const {
    // The order is one of the fixed clauses; rowid keeps equal keys in the order of the fill.
    *sql = QStringLiteral("Select ID, FirstName, LastName, Company, City, State, ZipCode from "
                          "TempDayPlannerPerson order by ") +
           OrderSql(order) + QStringLiteral(", rowid");
    // The statement has no placeholders, so values left by the caller must go. Nothing can be
    // refused here, which is why the reason parameter has no name and the result is always true.
    params->clear();
    return true;
}

void frmPersonLookup::Retrieve(int row) {
    bool isNumber = false;
    const qint32 id = model_->Value(row, 0).toInt(&isNumber);
    // An empty cell, text such as "12a", or an ID of 0 stops here with a message, and the list
    // stays open.
    if (!isNumber || id < 1 || id > frmMain::MaxRecordId) {
        app_.ShowError(Error(ErrorNumber::TypeMismatch,
                             tr("'%1' is not a record ID.").arg(model_->Value(row, 0).toString()),
                             tr("Type mismatch")));
        return;
    }
    // The result is kept because the message further down relies on the main screen's name boxes,
    // which show the right person only after a success.
    const bool shown = BringOntoMain(main_, true, id);
    hide();
    // Events are processed so that the list is gone from the screen before the message box opens.
    AppFrame::DoEvents();
    // Only when the main screen shows the dependent's person does the message name it.
    if (shown && model_->Value(row, 3).toString() == DependentMarker()) {
        // In such a row the ID is the person's, while the names are the dependent's. With Ann Lee
        // in the row and Tom Lee on the main screen, it reads "Ann Lee is a dependent of Tom Lee."
        app_.Prompts.Ask(DependentMessage(model_->Value(row, 1).toString(),
                                          model_->Value(row, 2).toString(), main_),
                         tr("Dependent information was found"), Buttons::Ok, Icon::Information);
    }
}

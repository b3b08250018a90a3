/*
 * Supplies the query for a list of business hits and retrieves the chosen one. SearchPattern and
 * SearchField must be set before the list is loaded; RecordSource joins them with an order clause
 * into one SELECT, and Retrieve takes the ID from the row's first cell. The result model pairs
 * captions and values by position, so the column table and the SELECT must name the same fields in
 * the same order.
 */
#include "search/frmBusinessLookup.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/ResultGrid.h"
#include "search/SearchRules.h"

#include <QPushButton>
#include <QTableView>

using namespace zuk;

const LookupScreen::Columns frmBusinessLookup::BusinessColumns{
    {{QT_TRANSLATE_NOOP("zuk::LookupScreen", "ID"), "BusinessID", 400},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Business Name"), "BusinessName", 1850},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Contact Person"), "ContactPerson", 1300},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Account Number"), "AccountNumber", 1350},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "City"), "City", 1000},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Region"), "State", 650},
     {QT_TRANSLATE_NOOP("zuk::LookupScreen", "Postal Code"), "ZipCode", 950}}};

const QStringList frmBusinessLookup::SearchFields{QStringLiteral("BusinessName"),
                                                  QStringLiteral("ContactPerson"),
                                                  QStringLiteral("AccountNumber")};

frmBusinessLookup::frmBusinessLookup(frmMain& main, QWidget* parent)
    : LookupScreen(main, BusinessColumns, SearchFields, parent) {
    setObjectName(QStringLiteral("frmBusinessLookup"));
    setWindowTitle(tr("Business Search Results"));
    // These members are further names for widgets the base class has already built, so its
    // constructor has to run first.
    grdBusiness = grid_;
    grdBusiness->setObjectName(QStringLiteral("grdBusiness"));
    datBusiness = data_;
    datBusiness->setObjectName(QStringLiteral("datBusiness"));
    cmdRetrieve = retrieve_;
    cmdBLookupHelp = help_;
    cmdBLookupHelp->setObjectName(QStringLiteral("cmdBLookupHelp"));
    cmdCancel = cancel_;
}

bool frmBusinessLookup::RecordSource(const QString& order, QString* sql, QVariantList* params,
                                     QString* why) const {
    // The field name goes into the text only when it is one of the three searched fields.
    if (!SearchFields.contains(SearchField)) {
        *why = tr("'%1' is not a field the business search looks at.").arg(SearchField);
        return false;
    }
    // MatchSql appends, so old values would shift the binding. It adds the pattern alone, or three
    // range bounds and then the pattern when the pattern starts with an ASCII literal. In the
    // order, "City DESC" keeps its DESC after the name ordering, and BusinessID settles ties.
    params->clear();
    *sql = QStringLiteral("Select BusinessID, BusinessName, ContactPerson, AccountNumber, City, "
                          "State, ZipCode from Business where ") +
           MatchSql(SearchField, SearchPattern, params) + QStringLiteral(" order by ") +
           OrderSql(order) + QStringLiteral(", BusinessID");
    return true;
}

void frmBusinessLookup::Retrieve(int row) {
    bool isNumber = false;
    const qint32 id = model_->Value(row, 0).toInt(&isNumber);
    // A row outside the list, such as -1, gives an empty value and fails here too. After the
    // message the list stays open for another choice.
    if (!isNumber || id < 1 || id > frmMain::MaxRecordId) {
        app_.ShowError(Error(ErrorNumber::TypeMismatch,
                             tr("'%1' is not a record ID.").arg(model_->Value(row, 0).toString()),
                             tr("Type mismatch")));
        return;
    }
    // The result is not used: the list closes even if the main screen could not show the record.
    BringOntoMain(main_, false, id);
    hide();
}

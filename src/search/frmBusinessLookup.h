#pragma once

#include "search/LookupScreen.h"

namespace zuk {
class DataControl;
}

// The business hits of a search; the screen runs the search's query itself.
class frmBusinessLookup : public zuk::LookupScreen {
    Q_OBJECT
public:
    explicit frmBusinessLookup(frmMain& main, QWidget* parent = nullptr);

    // The search text followed by "*", set by the business search.
    QString SearchPattern;

    QTableView* grdBusiness = nullptr;
    zuk::DataControl* datBusiness = nullptr;
    QPushButton* cmdRetrieve = nullptr;
    QPushButton* cmdBLookupHelp = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const Columns BusinessColumns;
    static const QStringList SearchFields;

protected:
    bool RecordSource(const QString& order, QString* sql, QVariantList* params,
                      QString* why) const override;
    void Retrieve(int row) override;
};

#pragma once

#include "search/LookupScreen.h"

namespace zuk {
class DataControl;
}

// The person hits of a search, read from the work table the person search filled.
class frmPersonLookup : public zuk::LookupScreen {
    Q_OBJECT
public:
    explicit frmPersonLookup(frmMain& main, QWidget* parent = nullptr);

    QTableView* grdPerson = nullptr;
    zuk::DataControl* datPerson = nullptr;
    QPushButton* cmdRetrieve = nullptr;
    QPushButton* cmdPLookupHelp = nullptr;
    QPushButton* cmdCancel = nullptr;

    static const Columns PersonColumns;

protected:
    bool RecordSource(const QString& order, QString* sql, QVariantList* params,
                      QString* why) const override;
    void Retrieve(int row) override;
};

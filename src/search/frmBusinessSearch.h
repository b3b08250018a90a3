#pragma once

#include "search/SearchScreen.h"

#include <QString>

class frmBusinessLookup;

// Finds businesses by business name, contact person or account number.
class frmBusinessSearch : public zuk::SearchScreen {
    Q_OBJECT
public:
    explicit frmBusinessSearch(frmMain& main, QWidget* parent = nullptr);

    QLabel* lblBSearch = nullptr;
    QLineEdit* txtBSearch = nullptr;
    QGroupBox* fraBSearch = nullptr;
    std::array<QRadioButton*, 3> optBSearch{};
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdBSearchHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    // The field each option searches.
    static QString SearchFieldOf(int option);

    frmBusinessLookup& BusinessLookup();

protected:
    void Search() override;
    zuk::LookupScreen& Lookup() override;
};

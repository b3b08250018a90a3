#pragma once

#include "search/SearchScreen.h"

#include <QString>

class frmPersonLookup;

namespace zuk {
class Recordset;
}

// Finds persons, and the dependents of persons, by first name, last name or company.
class frmPersonSearch : public zuk::SearchScreen {
    Q_OBJECT
public:
    explicit frmPersonSearch(frmMain& main, QWidget* parent = nullptr);

    QLabel* lblPSearch = nullptr;
    QLineEdit* txtPSearch = nullptr;
    QGroupBox* fraPSearch = nullptr;
    std::array<QRadioButton*, 3> optPSearch{};
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdPSearchHelp = nullptr;
    QPushButton* cmdClose = nullptr;

    // The field each option searches.
    static QString SearchFieldOf(int option);

    frmPersonLookup& PersonLookup();

protected:
    void Search() override;
    zuk::LookupScreen& Lookup() override;

private:
    // Writes the rows of the result list into the work table; false when it could not be
    // written, and then the table is as it was.
    bool FillSearchResults(zuk::Recordset& persons, zuk::Recordset& dependents);
};

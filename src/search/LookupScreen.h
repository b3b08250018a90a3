#pragma once

#include <QDialog>
#include <QString>
#include <QVariantList>
#include <array>

class QPushButton;
class QTableView;
class frmMain;

namespace zuk {

class AppFrame;
class DataControl;
class ResultModel;

// What the two result screens share: the grid over a data control, the header-click sort,
// Retrieve, Help and Cancel. The screen is only hidden between searches.
class LookupScreen : public QDialog {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 7;
    struct Column {
        const char* caption; // marked with QT_TRANSLATE_NOOP("zuk::LookupScreen", ...)
        const char* field;
        int widthTwips;
    };
    using Columns = std::array<Column, ColumnCount>;

    // Set by the search screen before it shows the list.
    QString SearchField;

    QString CurrentOrder;
    bool FirstActivation = false;
    std::array<QString, ColumnCount> SortAscendingNext;

    void HeadClick(int column);
    void cmdRetrieve_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    // Sets the record source to the hits in this order and reads them.
    void SetResultSource(const QString& order);

    // Shows the list modally; true when the user left it with Cancel.
    bool ShowModal();
    bool Loaded() const { return loaded_; }

    // The order clauses a record source may take: a searchable field alone, or a column's field
    // with ASC or DESC.
    bool IsOrderClause(const QString& order) const;

    // Escape and the window manager's close work as Cancel.
    void reject() override;

protected:
    LookupScreen(frmMain& main, const Columns& columns, const QStringList& searchFields,
                 QWidget* parent);

    // The query of the hits in the given (checked) order; false with the error set when the
    // screen's properties do not make a query.
    virtual bool RecordSource(const QString& order, QString* sql, QVariantList* params,
                              QString* why) const = 0;
    // Writes the current row's ID into the main screen and hides the screen.
    virtual void Retrieve(int row) = 0;

    void showEvent(QShowEvent* e) override;
    // A column's given width, widened to its caption and (the ID) to five digits.
    int ColumnWidth(int column) const;

    frmMain& main_;
    AppFrame& app_;
    const Columns columns_;
    const QStringList searchFields_;
    ResultModel* model_ = nullptr;
    // Built here, published by each screen under its own names.
    QTableView* grid_ = nullptr;
    DataControl* data_ = nullptr;
    QPushButton* retrieve_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int helpContext_ = 5;

private:
    void Load();
    void Activate();

    bool loaded_ = false;
    bool cancelled_ = false;
};

} // namespace zuk

#pragma once

#include "data/Database.h"

#include <QAbstractTableModel>
#include <QFrame>
#include <QStringList>
#include <QVariantList>
#include <vector>

class QLabel;
class QTableView;
class QToolButton;

namespace zuk {

class AppFrame;

// The rows of a result list, read-only.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QStringList captions, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetRows(std::vector<QVariantList> rows);
    QVariant Value(int row, int column) const;
    // The record selector marks this row.
    void SetCurrentRow(int row);

private:
    QStringList captions_;
    std::vector<QVariantList> rows_;
    int currentRow_ = -1;
};

// The data source of a result grid: a bar captioned "Data1" whose arrows move the grid's
// current row. It reads its record source from its own connection to DatabaseName.
class DataControl : public QFrame {
    Q_OBJECT
public:
    DataControl(AppFrame& app, ResultModel* model, QWidget* parent = nullptr);

    QString DatabaseName;
    QString RecordSource;
    QVariantList Parameters;

    // Reads the record source again and puts the grid on its first row. On a failure the error
    // box shows and the grid is left empty.
    bool Refresh();
    void SetGrid(QTableView* grid);
    ResultModel* Model() const { return model_; }

    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QLabel* lblCaption = nullptr;

private:
    // Every row of the record source, each with the values of its columns.
    bool ReadRows(std::vector<QVariantList>* rows, Error* error);
    void MoveTo(int row);
    int CurrentRow() const;

    AppFrame& app_;
    ResultModel* model_;
    QTableView* grid_ = nullptr;
    Database db_;
    QString openName_;
};

} // namespace zuk

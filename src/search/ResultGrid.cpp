/*
 * Holds a query's rows in memory for a table view and moves the view's current row with arrow
 * buttons. A refresh reads the whole record source through the control's own SQLite connection,
 * hands the rows to the model in one reset and then selects the first. Row changes run one way: an
 * arrow sets the view's current index, the selection model reports it, and the model moves its
 * mark in the vertical header. SetGrid needs a view that already has its model, because the
 * selection model comes with it.
 */
#include "search/ResultGrid.h"

#include "app/AppFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <sqlite3.h>

namespace zuk {

ResultModel::ResultModel(QStringList captions, QObject* parent)
    : QAbstractTableModel(parent), captions_(std::move(captions)) {}

int ResultModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children; a count other than 0 here would make
    // the table look like a tree.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(captions_.size());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    // An index that is out of range, has a parent or belongs to another model ends here with an
    // empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        const QVariant v = Value(index.row(), index.column());
        // Values go out as text, so a view shows 1234 without the group separators of a locale. A
        // null gives an empty cell.
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < captions_.size() ? QVariant(captions_.at(section))
                                                          : QVariant();
    }
    // The record selector: a mark on the current row, nothing on the others.
    return section == currentRow_ ? QVariant(QStringLiteral("\u25B8")) : QVariant(QString());
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ResultModel::SetRows(std::vector<QVariantList> rows) {
    // The mark has to be cleared by hand: on a reset the selection model drops its current index
    // without a signal, so SetCurrentRow would not hear of it.
    beginResetModel();
    rows_ = std::move(rows);
    currentRow_ = -1;
    endResetModel();
}

QVariant ResultModel::Value(int row, int column) const {
    if (row < 0 || row >= int(rows_.size())) {
        return {};
    }
    const QVariantList& values = rows_[size_t(row)];
    // The column is checked against this row's own length, not the caption count, so a query with
    // fewer columns than captions gives empty cells.
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}

void ResultModel::SetCurrentRow(int row) {
    const int before = currentRow_;
    currentRow_ = row;
    // Both header sections need repainting: going from row 2 to row 5 announces 2 and 5. Either
    // number can be -1, before the first row is marked or when no row is current, and is then
    // passed over.
    for (const int section : {before, row}) {
        if (section >= 0 && section < int(rows_.size())) {
            emit headerDataChanged(Qt::Vertical, section, section);
        }
    }
}

namespace {

QToolButton* Arrow(const char* name, Qt::ArrowType arrow, bool toEnd, const QString& tip,
                   QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // A click on an arrow leaves the keyboard focus where it was, for example in the grid.
    button->setFocusPolicy(Qt::NoFocus);
    if (toEnd) {
        // |< and >| as text, so the first and last arrows differ from previous and next.
        button->setText(arrow == Qt::LeftArrow ? QStringLiteral("|\u25C0")
                                               : QStringLiteral("\u25B6|"));
    } else {
        button->setArrowType(arrow);
    }
    return button;
}

} // namespace

DataControl::DataControl(AppFrame& app, ResultModel* model, QWidget* parent)
    : QFrame(parent), app_(app), model_(model) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cmdFirst = Arrow("cmdFirst", Qt::LeftArrow, true, tr("First row"), this);
    cmdPrevious = Arrow("cmdPrevious", Qt::LeftArrow, false, tr("Previous row"), this);
    cmdNext = Arrow("cmdNext", Qt::RightArrow, false, tr("Next row"), this);
    cmdLast = Arrow("cmdLast", Qt::RightArrow, true, tr("Last row"), this);
    lblCaption = new QLabel(tr("Data1"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setMinimumWidth(70);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(cmdFirst);
    layout->addWidget(cmdPrevious);
    layout->addWidget(lblCaption, 1);
    layout->addWidget(cmdNext);
    layout->addWidget(cmdLast);

    connect(cmdFirst, &QToolButton::clicked, this, [this] { MoveTo(0); });
    connect(cmdPrevious, &QToolButton::clicked, this,
            [this] { MoveTo(qMax(0, CurrentRow() - 1)); });
    // The upper end is left to MoveTo: on the last of 5 rows this asks for row 5 and gets row 4.
    connect(cmdNext, &QToolButton::clicked, this, [this] { MoveTo(CurrentRow() + 1); });
    connect(cmdLast, &QToolButton::clicked, this, [this] { MoveTo(model_->rowCount() - 1); });
}

void DataControl::SetGrid(QTableView* grid) {
    grid_ = grid;
    // The connection belongs to the selection model the view has now; a later setModel on the view
    // brings a new one, and the mark would stop following. When no row is current, row() is -1 and
    // the mark disappears.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { model_->SetCurrentRow(current.row()); });
}

int DataControl::CurrentRow() const {
    const QModelIndex current = grid_ ? grid_->currentIndex() : QModelIndex();
    // No current row counts as row 0, so Next then goes to row 1.
    return current.isValid() ? current.row() : 0;
}

void DataControl::MoveTo(int row) {
    if (!grid_ || model_->rowCount() == 0) {
        return;
    }
    // The empty model has to be ruled out first, since the upper bound would be -1, below the
    // lower one.
    row = qBound(0, row, model_->rowCount() - 1);
    // The column is kept, so moving by rows does not shift the grid sideways; without a current
    // cell the -1 becomes 0.
    const int column = qMax(0, grid_->currentIndex().column());
    grid_->setCurrentIndex(model_->index(row, column));
    grid_->scrollTo(grid_->currentIndex());
}

bool DataControl::ReadRows(std::vector<QVariantList>* rows, Error* error) {
    sqlite3_stmt* stmt = db_.Prepare(RecordSource, Parameters, error);
    if (!stmt) {
        return false;
    }
    // The check comes before the first step because stepping is what would carry out a write.
    if (!sqlite3_stmt_readonly(stmt)) {
        sqlite3_finalize(stmt);
        *error =
            Error(ErrorNumber::InvalidOperation, tr("A record set can only be opened on a query."));
        return false;
    }
    const int count = sqlite3_column_count(stmt);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList values;
        values.reserve(count);
        for (int c = 0; c < count; ++c) {
            values.append(Database::ColumnValue(stmt, c));
        }
        rows->push_back(std::move(values));
    }
    sqlite3_finalize(stmt);
    // The loop ends on anything but a row, and only SQLITE_DONE means the end was reached. Rows
    // read before an error are dropped, so a partial list cannot pass for a whole one.
    if (rc != SQLITE_DONE) {
        *error = db_.LastError(rc);
        rows->clear();
        return false;
    }
    return true;
}

bool DataControl::Refresh() {
    Error error;
    bool ok = true;
    // The connection stays open between refreshes until DatabaseName changes. openName_ is cleared
    // before the attempt and set only on success, so a failed open is tried again next time.
    if (!db_.IsOpen() || openName_ != DatabaseName) {
        db_.Close();
        openName_.clear();
        ok = db_.Open(DatabaseName, &error);
        if (ok) {
            openName_ = DatabaseName;
        }
    }
    std::vector<QVariantList> rows;
    if (ok) {
        ok = ReadRows(&rows, &error);
    }
    // A list that could not be read shows no rows rather than the previous search's hits.
    model_->SetRows(std::move(rows));
    // This has to follow SetRows, whose reset drops the current index. Setting it also marks row 0
    // through the connection made in SetGrid.
    if (grid_ && model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
        grid_->scrollToTop();
    }
    if (!ok) {
        app_.ShowError(error);
    }
    return ok;
}

} // namespace zuk

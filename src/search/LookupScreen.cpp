/*
 * Runs the modal list of search hits: a grid over a data control that can be sorted by its headers
 * and left by Retrieve or Cancel. SearchField must be set before the list is shown, as it gives
 * the first order. The first show goes through Load, which reads the hits and sizes the columns;
 * later shows only read again in Activate. Each change of order passes through SetResultSource,
 * which checks the clause and asks the derived screen for its query. Leaving merely hides the
 * dialog, so the grid and sort flags last until the next search.
 */
#include "search/LookupScreen.h"

#include "app/AppFrame.h"
#include "main/frmMain.h"
#include "search/ResultGrid.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace zuk {

namespace {

// A twip is 1/1440 inch, so 720 twips at 96 dpi make 48 pixels. 96 dpi also serves when the widget
// reports no resolution.
int TwipsToPixels(const QWidget* widget, int twips) {
    const qreal dpi = widget->logicalDpiX() > 0 ? widget->logicalDpiX() : 96;
    return qRound(twips * dpi / 1440.0);
}

} // namespace

LookupScreen::LookupScreen(frmMain& main, const Columns& columns, const QStringList& searchFields,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main),
      app_(main.App()), columns_(columns), searchFields_(searchFields) {
    QStringList captions;
    for (const Column& column : columns_) {
        captions << QCoreApplication::translate("zuk::LookupScreen", column.caption);
    }
    model_ = new ResultModel(captions, this);

    grid_ = new QTableView(this);
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(false);
    grid_->setWordWrap(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->verticalHeader()->setVisible(true);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setMinimumWidth(18);
    grid_->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);

    // The control and the grid share model_, so the rows the control reads appear in the grid
    // without further copying.
    data_ = new DataControl(app_, model_, this);
    data_->SetGrid(grid_);

    retrieve_ = new QPushButton(tr("&Retrieve"), this);
    retrieve_->setObjectName(QStringLiteral("cmdRetrieve"));
    retrieve_->setDefault(true);
    retrieve_->setAutoDefault(true);
    help_ = new QPushButton(tr("&Help"), this);
    help_->setAutoDefault(false);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    cancel_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(retrieve_);
    buttons->addWidget(help_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(data_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &LookupScreen::HeadClick);
    // A double click on a row does the same as Retrieve.
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) {
            cmdRetrieve_Click();
        }
    });
    connect(retrieve_, &QPushButton::clicked, this, &LookupScreen::cmdRetrieve_Click);
    connect(help_, &QPushButton::clicked, this, &LookupScreen::cmdHelp_Click);
    connect(cancel_, &QPushButton::clicked, this, &LookupScreen::cmdCancel_Click);

    // The grid's columns at their widths, with room for the selectors and a scroll bar.
    int width = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        width += ColumnWidth(c);
    }
    resize(width + 56, 330);
    setFixedSize(size());
    // Too wide for a small screen: as wide as it allows; the grid scrolls to the other columns.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize room = screen->availableGeometry().size() - QSize(8, 32);
        // boundedTo takes the smaller width and the smaller height separately: a 900 x 330 list in
        // a room of 792 x 568 becomes 792 x 330.
        setFixedSize(size().boundedTo(room));
    }
}

// Needs the grid to have its model already, because the header's size hint depends on the caption.
int LookupScreen::ColumnWidth(int column) const {
    const Column& given = columns_[size_t(column)];
    int width = TwipsToPixels(this, given.widthTwips);
    // Never narrower than the header's caption ...
    width = qMax(width, grid_->horizontalHeader()->sectionSizeHint(column));
    // ... nor, for the ID, than five digits in the grid's font, with the cell's margins.
    if (column == 0) {
        const QFontMetrics metrics = grid_->fontMetrics();
        int digit = 0;
        for (char d = '0'; d <= '9'; ++d) {
            digit = qMax(digit, metrics.horizontalAdvance(QLatin1Char(d)));
        }
        const int margin =
            grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_);
        // With a widest digit of 7 pixels, a margin of 2 and the grid lines shown (true adds 1),
        // this gives 35 + 6 + 1 + 2 = 44 pixels.
        width = qMax(width, 5 * digit + 2 * (margin + 1) + grid_->showGrid() + 2);
    }
    return width;
}

// The comparison is exact, in letter case and in the single space before ASC or DESC. A bare field
// passes only if it is in searchFields_; being a column is not enough.
bool LookupScreen::IsOrderClause(const QString& order) const {
    if (searchFields_.contains(order)) {
        return true;
    }
    for (const Column& column : columns_) {
        const QString field = QString::fromLatin1(column.field);
        if (order == field + QStringLiteral(" ASC") || order == field + QStringLiteral(" DESC")) {
            return true;
        }
    }
    return false;
}

// Checks the order first, so RecordSource is asked only for a known clause. Either refusal leaves
// its reason in why and falls through to the end, where source, parameters and rows are emptied
// before the error is shown, so no hits of an earlier query remain beside it.
void LookupScreen::SetResultSource(const QString& order) {
    QString sql;
    QVariantList params;
    QString why;
    if (!IsOrderClause(order)) {
        why = tr("'%1' is not an order of this list.").arg(order);
    } else if (RecordSource(order, &sql, &params, &why)) {
        data_->RecordSource = sql;
        data_->Parameters = params;
        data_->Refresh();
        grid_->viewport()->update();
        return;
    }
    data_->RecordSource.clear();
    data_->Parameters.clear();
    model_->SetRows({});
    app_.ShowError(Error(ErrorNumber::InvalidOperation, why));
}

void LookupScreen::Load() {
    loaded_ = true;
    AppFrame::CenterForm(this);
    setWindowIcon(app_.MainIcon);
    app_.BusyCursor();
    // Tells the Activate that follows in the same showEvent that the hits have just been read,
    // which spares a second query.
    FirstActivation = true;
    // The control has to know its database before SetResultSource refreshes it.
    data_->DatabaseName = app_.DatabaseFile();
    SetResultSource(SearchField);
    // The list now stands in the order of SearchField, so that column's first click should turn it
    // round: its flag is "No" and the click sorts DESC. The other columns start with ASC.
    for (int c = 0; c < ColumnCount; ++c) {
        SortAscendingNext[size_t(c)] = QString::fromLatin1(columns_[size_t(c)].field) == SearchField
                                           ? QStringLiteral("No")
                                           : QStringLiteral("Yes");
    }
    for (int c = 0; c < ColumnCount; ++c) {
        grid_->horizontalHeader()->resizeSection(c, ColumnWidth(c));
    }
    app_.NormalCursor();
}

void LookupScreen::Activate() {
    app_.BusyCursor();
    // A later search shows the list again: its hits, sorted by the field searched now. The first
    // showing has just read them.
    if (!FirstActivation) {
        SetResultSource(SearchField);
    }
    FirstActivation = false;
    grid_->setFocus();
    app_.NormalCursor();
}

void LookupScreen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as restoring a minimized window; it is
    // no new search and must not read the hits again.
    if (e->spontaneous()) {
        return;
    }
    if (!loaded_) {
        Load();
    }
    Activate();
}

// Each click uses the column's flag and flips it: "Yes" gives ASC and leaves "No", so the next
// click gives DESC. Other columns keep their flags. A column out of range changes nothing and
// repeats the last order, if there is one.
void LookupScreen::HeadClick(int column) {
    app_.BusyCursor();
    if (column >= 0 && column < ColumnCount) {
        const QString field = QString::fromLatin1(columns_[size_t(column)].field);
        QString& flag = SortAscendingNext[size_t(column)];
        if (flag == QLatin1String("Yes")) {
            CurrentOrder = field + QStringLiteral(" ASC");
            flag = QStringLiteral("No");
        } else {
            CurrentOrder = field + QStringLiteral(" DESC");
            flag = QStringLiteral("Yes");
        }
    }
    if (!CurrentOrder.isEmpty()) {
        SetResultSource(CurrentOrder);
    }
    retrieve_->setFocus();
    grid_->setFocus();
    app_.NormalCursor();
}

void LookupScreen::cmdRetrieve_Click() {
    app_.BusyCursor();
    if (model_->rowCount() == 0) {
        app_.ShowError(Error(ErrorNumber::NoCurrentRecord, tr("No current record.")));
        return;
    }
    const QModelIndex current = grid_->currentIndex();
    // Without a current cell the first row is taken; the check above has made sure that row 0
    // exists.
    Retrieve(current.isValid() ? current.row() : 0);
    app_.NormalCursor();
}

void LookupScreen::cmdHelp_Click() {
    app_.ShowHelpTopic(helpContext_);
}

void LookupScreen::cmdCancel_Click() {
    app_.BusyCursor();
    // Set before hiding, because hiding ends the exec() in ShowModal, which then returns this
    // flag.
    cancelled_ = true;
    hide();
    AppFrame::DoEvents();
}

// Does not call QDialog::reject; hiding in cmdCancel_Click is enough to end the modal loop.
void LookupScreen::reject() {
    cmdCancel_Click();
}

// The flag is reset for each showing, since the same screen object serves many searches. The
// result of exec() is ignored because the list is left by hiding, not by accept or reject.
bool LookupScreen::ShowModal() {
    cancelled_ = false;
    exec();
    return cancelled_;
}

} // namespace zuk

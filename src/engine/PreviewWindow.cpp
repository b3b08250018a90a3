/*
 * Shows finished pages on a drawn sheet of paper in a scrolling window and lays coloured guides
 * over them on request. The buttons change the side shown, the blank back, the zoom or the guides;
 * UpdateControls then brings the labels and the view's size into line, and SheetView reads the
 * same fields back when it paints. PaintShownSide does the drawing for both the screen and the
 * picture that ShownSide returns. Pages, sides and border are fixed at construction, so the
 * warnings are worked out once. A second strand, through event and eventFilter, gives up the
 * window's pixels while it is inactive and asks for a full repaint when it is exposed without
 * them.
 */
#include "engine/PreviewWindow.h"

#include "app/Translations.h"

#include <QBackingStore>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace zuk::engine {

namespace {
constexpr int SheetMargin = 12; // screen pixels around the sheet

// Registered on the first call and kept, so the code that posts the event and the code that
// recognises it see the same number; registering again would give a different type.
QEvent::Type ReleaseEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
} // namespace

namespace {

// Twips are 1440 to the inch, so 720 comes out as 0.50 in (12.7 mm), with the decimal sign of the
// text's locale.
QString Length(int twips) {
    const QLocale locale = TextLocale();
    return PreviewWindow::tr("%1 in (%2 mm)", "a length on paper")
        .arg(locale.toString(twips / 1440.0, 'f', 2), locale.toString(twips * 25.4 / 1440, 'f', 1));
}

// The guides of one page, drawn in twips; mirrored, as they fall on the back of the sheet.
void PaintGuides(QPainter& painter, const QSize& paper, const SheetGuides& guides, bool mirrored) {
    // Mirroring keeps the width and puts the right edge where the left was measured: on paper
    // 12240 wide, a hole at 300 with width 400 moves to 12240 - 300 - 400 = 11540.
    auto place = [&](QRectF r) {
        if (mirrored) {
            r.moveLeft(paper.width() - r.left() - r.width());
        }
        return r;
    };
    // Each end is reflected by itself, which needs no width; the ends may change places from left
    // to right, which makes no difference to a drawn line.
    auto placeLine = [&](QLineF l) {
        if (mirrored) {
            l = QLineF(paper.width() - l.x1(), l.y1(), paper.width() - l.x2(), l.y2());
        }
        return l;
    };
    if (!guides.plannerPage.isEmpty()) {
        QPen outline(GuideColour::Outline, 2, Qt::DashLine);
        // A cosmetic pen is measured in device pixels whatever the painter's scale. Without it the
        // width of 2 would mean 2 twips, about an eighth of a pixel at 96 dots per inch.
        outline.setCosmetic(true);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(place(QRectF(guides.plannerPage)));
    }
    // The outline above left a pen set; holes are plain filled discs, so it is switched off here
    // and a new one is set for the crop marks.
    painter.setPen(Qt::NoPen);
    painter.setBrush(GuideColour::Hole);
    for (const QRectF& hole : guides.holes) {
        painter.drawEllipse(place(hole));
    }
    QPen crop(GuideColour::CropMark, 2);
    crop.setCosmetic(true);
    painter.setPen(crop);
    painter.setBrush(Qt::NoBrush);
    for (const QLineF& mark : guides.cropMarks) {
        painter.drawLine(placeLine(mark));
    }
}

} // namespace

// The pages come first and the guides over them. PaintSide takes `dpi` and does its own scaling,
// so the painter is turned to twips only after it has run; scaling earlier would shrink the pages
// twice. `visible` limits the pages alone, not the guides.
void PaintShownSide(QPainter& painter, qreal dpi, const QSize& paper, const SheetSide& side,
                    const std::vector<Page>& pages, bool guides, const QMargins& border,
                    const SheetSide* mirrorOf, const QRectF& visible) {
    PaintSide(painter, dpi, side, pages, visible);
    if (!guides) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(dpi / 1440.0, dpi / 1440.0);
    const QRectF sheet(QPointF(0, 0), QSizeF(paper));
    if (!border.isNull()) {
        const QRectF printable =
            sheet.adjusted(border.left(), border.top(), -border.right(), -border.bottom());
        // Two nested rectangles in one path leave the inner one empty under the path's default
        // odd-even fill, so only the band between the sheet's edge and the printable area is
        // tinted.
        QPainterPath band;
        band.addRect(sheet);
        band.addRect(printable);
        painter.fillPath(band, GuideColour::Border);
        QPen edge(GuideColour::BorderEdge, 1, Qt::DotLine);
        edge.setCosmetic(true);
        painter.setPen(edge);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(printable);
    }
    for (const Placement& placement : side.placements) {
        PaintGuides(painter, paper, placement.guides, false);
    }
    // The blank side has no placements of its own, so the loop above drew nothing for it and these
    // mirrored guides are all that the back shows.
    if (mirrorOf) {
        for (const Placement& placement : mirrorOf->placements) {
            PaintGuides(painter, paper, placement.guides, true);
        }
    }
    painter.restore();
}

// The sheet being shown, white on grey, at the window's scale.
class SheetView : public QWidget {
public:
    explicit SheetView(PreviewWindow& window) : QWidget(nullptr), window_(window) {
        // Qt no longer clears the widget before painting, which means that paintEvent has to cover
        // every pixel itself; it does so with its first fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The paper at the current scale plus the margin on both sides. At 0.0625 pixels to the twip,
    // 12240 by 15840 becomes 765 by 990, and the view 789 by 1014. UpdateControls resizes the view
    // to this, since the scroll area does not do it by itself.
    QSize sizeHint() const override {
        const qreal scale = window_.Scale();
        return QSize(qCeil(window_.paper_.width() * scale) + 2 * SheetMargin,
                     qCeil(window_.paper_.height() * scale) + 2 * SheetMargin);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const qreal scale = window_.Scale();
        const QRectF paper(SheetMargin, SheetMargin, window_.paper_.width() * scale,
                           window_.paper_.height() * scale);
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(paper, Qt::white);
        // A window without sides shows an empty sheet of paper and stops before anything is looked
        // up.
        if (window_.sides_.empty()) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(paper.topLeft());
        const SheetSide* mirrorOf = nullptr;
        const SheetSide& side = window_.ShownSideOfSheet(&mirrorOf);
        // The scale is in pixels per twip, so times 1440 it is the dots per inch that PaintSide
        // expects. The exposed rectangle is moved by the paper's corner because the painter's
        // origin now lies there, not at the widget's corner.
        PaintShownSide(painter, scale * 1440.0, window_.paper_, side, window_.pages_,
                       window_.guides_, window_.border_, mirrorOf,
                       QRectF(e->rect()).translated(-paper.topLeft()));
    }

private:
    PreviewWindow& window_;
};

PreviewWindow::PreviewWindow(const QString& title, std::vector<Page> pages,
                             std::vector<SheetSide> sides, const QSize& paper, bool paired,
                             const QMargins& border, PrintFunction print, QWidget* owner)
    : QWidget(owner, Qt::Window), pages_(std::move(pages)), sides_(std::move(sides)), paper_(paper),
      paired_(paired), border_(border), print_(std::move(print)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    // Closing only hides the window. The print engine holds it through its job and deletes it when
    // the job is closed or opens another preview, unless the owner goes first.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    FirstButton = button("FirstButton", QStringLiteral("|<"), tr("First page"));
    PreviousButton = button("PreviousButton", QStringLiteral("<"), tr("Previous page"));
    NextButton = button("NextButton", QStringLiteral(">"), tr("Next page"));
    LastButton = button("LastButton", QStringLiteral(">|"), tr("Last page"));
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    ZoomList = new QComboBox(this);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    // Each entry carries its percentage as item data, which is what SetZoom receives; 0 stands for
    // the whole width.
    ZoomList->addItem(tr("Whole width"), 0);
    for (int percent : {50, 75, 100, 150, 200}) {
        ZoomList->addItem(tr("%1%", "a zoom level").arg(percent), percent);
    }
    GuidesButton =
        button("GuidesButton", tr("&Guides"),
               tr("Where each planner page is cut, its crop marks and binder holes, and the "
                  "border the printer cannot print on"));
    GuidesButton->setCheckable(true);
    GuidesButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TurnButton = button("TurnButton", tr("Show &back"), tr("The other side of this sheet"));
    TurnButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PrintButton = button("PrintButton", tr("&Print"), tr("Print the report"));
    PrintButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    WarningLabel = new QLabel(this);
    WarningLabel->setObjectName(QStringLiteral("WarningLabel"));
    WarningLabel->setWordWrap(true);
    WarningLabel->setContentsMargins(6, 4, 6, 4);
    WarningLabel->setStyleSheet(QStringLiteral("background: #fff3c4; color: #5a4300;"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{FirstButton, PreviousButton, PageLabel,
                                                      NextButton, LastButton}) {
        bar->addWidget(w);
    }
    bar->addSpacing(12);
    bar->addWidget(ZoomList);
    bar->addStretch(1);
    bar->addWidget(PrintButton);
    // The sheet view's own row.
    SideLabel = new QLabel(this);
    SideLabel->setObjectName(QStringLiteral("SideLabel"));
    auto* sheetBar = new QHBoxLayout;
    sheetBar->setContentsMargins(4, 0, 4, 2);
    sheetBar->addWidget(GuidesButton);
    sheetBar->addWidget(TurnButton);
    sheetBar->addSpacing(6);
    sheetBar->addWidget(SideLabel);
    sheetBar->addStretch(1);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new SheetView(*this);
    // The view was made without a parent, and the scroll area takes ownership of it here. It also
    // asks for the view's size, which goes through Scale and reads scroll_, so scroll_ has to be
    // set by now.
    scroll_->setWidget(view_);
    // The whole-width zoom follows the room the scroll area really has.
    scroll_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addLayout(sheetBar);
    layout->addWidget(WarningLabel);
    layout->addWidget(scroll_, 1);

    // The paging buttons pass plain arithmetic, even -1 or one past the end; ShowPage brings the
    // number into range.
    connect(FirstButton, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(PreviousButton, &QToolButton::clicked, this, [this] { ShowPage(current_ - 1); });
    connect(NextButton, &QToolButton::clicked, this, [this] { ShowPage(current_ + 1); });
    connect(LastButton, &QToolButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    // Connected only after the list is filled and the view exists: adding the first entry already
    // changes the current index, and SetZoom would then reach a view that is not there yet.
    connect(ZoomList, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoom(ZoomList->itemData(index).toInt()); });
    connect(GuidesButton, &QToolButton::toggled, this, &PreviewWindow::ShowGuides);
    connect(TurnButton, &QToolButton::clicked, this, &PreviewWindow::TurnSheet);
    connect(PrintButton, &QToolButton::clicked, this, [this] {
        if (print_) {
            print_(pages_, sides_, paired_);
        }
    });
    // UpdateControls shows or hides the warning label by what FindWarnings collected, hence this
    // order.
    FindWarnings();
    UpdateControls();
}

// Measures each placement with its own sheet, because margins and crop marks may differ between
// pages of one side. A null border leaves the list and the label empty, and UpdateControls then
// hides the label.
void PreviewWindow::FindWarnings() {
    warnings_.clear();
    if (border_.isNull()) {
        return;
    }
    // Only marked for translation here and looked up by tr() when used. The order must match
    // `depth` below: left, top, right, bottom.
    static const char* const edges[] = {
        QT_TR_NOOP("%1 at the left edge"), QT_TR_NOOP("%1 at the top edge"),
        QT_TR_NOOP("%1 at the right edge"), QT_TR_NOOP("%1 at the bottom edge")};
    for (size_t i = 0; i < sides_.size(); ++i) {
        for (const Placement& placement : sides_[i].placements) {
            // A placement that names no existing page is passed over before its number is used as
            // an index.
            if (placement.page < 0 || size_t(placement.page) >= pages_.size()) {
                continue;
            }
            const QMargins lost =
                LostToBorder(pages_[size_t(placement.page)], placement.sheet, border_);
            const int depth[] = {lost.left(), lost.top(), lost.right(), lost.bottom()};
            QStringList where;
            for (int edge = 0; edge < 4; ++edge) {
                if (depth[edge] > 0) {
                    where << tr(edges[edge]).arg(Length(depth[edge]));
                }
            }
            if (where.isEmpty()) {
                continue;
            }
            // Side 2 (from 0) is "Page 3" when unpaired. In pairs, side 2 is the front of sheet 2
            // and side 3 its back, as both halve to 1.
            QString page = !paired_ ? tr("Page %1").arg(i + 1)
                           : i % 2  ? tr("The back of sheet %1").arg(i / 2 + 1)
                                    : tr("The front of sheet %1").arg(i / 2 + 1);
            if (!placement.name.isEmpty()) {
                page = tr("%1 (%2)", "a page and its name").arg(page, placement.name);
            }
            QString lostAt = where.value(0);
            for (qsizetype n = 1; n < where.size(); ++n) {
                lostAt = tr("%1 and %2").arg(lostAt, where[n]);
            }
            warnings_ << tr("%1 would lose %2 to the border the printer cannot print on.")
                             .arg(page, lostAt);
        }
    }
    // With five warnings the label shows three and "And 2 more pages."; the whole list then goes
    // into the tooltip.
    constexpr int shown = 3;
    QStringList lines = warnings_.mid(0, shown);
    if (warnings_.size() > shown) {
        lines << tr("And %1 more pages.").arg(warnings_.size() - shown);
    }
    WarningLabel->setText(lines.join(QLatin1Char('\n')));
    WarningLabel->setToolTip(warnings_.size() > shown ? warnings_.join(QLatin1Char('\n'))
                                                      : QString());
}

// Screen pixels per twip. A fixed zoom depends on the screen's resolution alone, the whole-width
// zoom on the room in the scroll area.
qreal PreviewWindow::Scale() const {
    const qreal screenPerTwip = logicalDpiX() / 1440.0;
    if (zoom_ > 0) {
        return screenPerTwip * zoom_ / 100.0;
    }
    // A viewport 636 pixels wide leaves 612 after the margins, and 612 / 12240 gives 0.05. The
    // lower bound of 0.02 keeps the scale positive when the window is narrower than the margins;
    // 400 serves until there is a scroll area.
    const int room = scroll_ ? scroll_->viewport()->width() - 2 * SheetMargin : 400;
    return qMax(0.02, qreal(room) / qMax(1, paper_.width()));
}

// With no sides the upper bound is 0, so current_ stays 0. Going to a page shows its front again,
// even if a blank back was showing.
void PreviewWindow::ShowPage(int index) {
    current_ = qBound(0, index, qMax(0, PageCount() - 1));
    back_ = false;
    UpdateControls();
    view_->update();
}

void PreviewWindow::ShowGuides(bool shown) {
    guides_ = shown;
    // Serves both the button's signal and callers from outside. Setting the button emits toggled
    // and comes back here once; by then the states agree and the round ends.
    if (GuidesButton->isChecked() != shown) {
        GuidesButton->setChecked(shown);
    }
    view_->update();
}

void PreviewWindow::TurnSheet() {
    if (paired_) {
        // Flipping the lowest bit swaps 0 with 1 and 2 with 3. With five sides, side 4 would turn
        // to 5, which does not exist, so it stays.
        const int other = current_ ^ 1;
        if (other < PageCount()) {
            current_ = other;
        }
    } else {
        back_ = !back_;
    }
    UpdateControls();
    view_->update();
}

bool PreviewWindow::BackShown() const {
    return paired_ ? current_ % 2 == 1 : back_;
}

// Sets *mirrorOf on every path, to null unless the blank back of an unpaired side is shown. The
// empty side is static, so the reference outlives the call. ShowPage and TurnSheet keep current_
// in range, which the indexing relies on.
const SheetSide& PreviewWindow::ShownSideOfSheet(const SheetSide** mirrorOf) const {
    static const SheetSide blank;
    *mirrorOf = nullptr;
    if (sides_.empty()) {
        return blank;
    }
    if (!paired_ && back_) {
        *mirrorOf = &sides_[size_t(current_)];
        return blank;
    }
    return sides_[size_t(current_)];
}

// Needs no visible window: Letter at 144 dots per inch gives a picture of 1224 by 1584, filled
// white first because the pages bring no paper of their own.
QImage PreviewWindow::ShownSide(qreal dpi) const {
    QImage image(qCeil(paper_.width() * dpi / 1440), qCeil(paper_.height() * dpi / 1440),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const SheetSide* mirrorOf = nullptr;
    const SheetSide& side = ShownSideOfSheet(&mirrorOf);
    PaintShownSide(painter, dpi, paper_, side, pages_, guides_, border_, mirrorOf);
    return image;
}

void PreviewWindow::SetZoom(int percent) {
    zoom_ = qMax(0, percent);
    UpdateControls();
}

void PreviewWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only the whole-width scale depends on the window's size; a fixed zoom keeps its view as it
    // is.
    if (zoom_ == 0) {
        UpdateControls();
    }
}

bool PreviewWindow::event(QEvent* e) {
    // The base class goes first: for an update request it does the painting, and the pixels may be
    // dropped only after that.
    const bool done = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
        // Exposure reaches the window's handle, not the widget.
        if (windowHandle() && windowHandle() != exposureSource_) {
            windowHandle()->installEventFilter(this);
            // Remembered so that a later Show with the same handle adds nothing, while a newly
            // made handle gets the filter too. The pointer clears itself when the handle is
            // destroyed.
            exposureSource_ = windowHandle();
        }
        break;
    case QEvent::UpdateRequest: // the changes have been drawn and shown
        ReleaseBackingStore();
        break;
    case QEvent::ActivationChange: // after the repaints a change of activation asks for
        if (!isActiveWindow()) {
            ReleaseBackingStoreLater();
        }
        break;
    default:
        if (e->type() == ReleaseEvent()) {
            // Counting starts at 2: the first event leaves 1 and posts another, the second reaches
            // 0 and releases. Low priority lets the normal events already queued go before it.
            if (--releaseHops_ > 0) {
                QCoreApplication::postEvent(this, new QEvent(ReleaseEvent()), Qt::LowEventPriority);
            } else {
                ReleaseBackingStore();
            }
            return true;
        }
        break;
    }
    return done;
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* e) {
    // UpdateControls resizes the view, which can bring a scroll bar in or out and so resize the
    // viewport again; updating_ keeps that from calling back into it without end.
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize && zoom_ == 0 && !updating_) {
        UpdateControls();
    }
    // An Expose event also arrives when a window stops being exposed, so the state is asked for as
    // well.
    if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        // With its pixels given back, an exposed window has nothing to show until it is drawn
        // again as a whole.
        if (QBackingStore* store = backingStore(); store && store->size().isEmpty()) {
            update();
        }
        ReleaseBackingStoreLater();
    }
    return QWidget::eventFilter(watched, e);
}

// After the repaints already asked for, and those that the events now being handled ask for
// (a change of activation moves the focus after it), so that they still find the pixels to
// paint into: the event is posted twice in a row.
void PreviewWindow::ReleaseBackingStoreLater() {
    // At most one chain of events is under way. A call while it runs posts nothing and only sets
    // the count back to 2, which puts the release off.
    if (releaseHops_ == 0) {
        QCoreApplication::postEvent(this, new QEvent(ReleaseEvent()), Qt::LowEventPriority);
    }
    releaseHops_ = 2;
}

// Keeps the pixels of an active window, which is being worked in, and does nothing when there is
// no store, when the window is hidden or when the store is already empty. The empty size is also
// what eventFilter looks for on the next exposure.
void PreviewWindow::ReleaseBackingStore() {
    QBackingStore* store = backingStore();
    if (!store || !isVisible() || isActiveWindow() || store->size().isEmpty()) {
        return;
    }
    // A size that differs from the window's makes the next paint draw the whole window.
    store->resize(QSize(0, 0));
}

// Derives every label and button state from the fields, so each method that changes one calls this
// afterwards instead of touching the controls itself.
void PreviewWindow::UpdateControls() {
    const QScopedValueRollback<bool> guard(updating_, true);
    const int count = PageCount();
    // Counted from 1 for the reader, but an empty report says "Page 0 of 0".
    PageLabel->setText(
        tr("Page %1 of %2").arg(QString::number(count ? current_ + 1 : 0), QString::number(count)));
    const bool back = BackShown();
    SideLabel->setText(count == 0 ? QString()
                       : paired_ ? (back ? tr("The back of sheet %1") : tr("The front of sheet %1"))
                                       .arg(current_ / 2 + 1)
                       : back ? tr("The back of the sheet")
                              : tr("The front of the sheet"));
    TurnButton->setText(back ? tr("Show &front") : tr("Show &back"));
    // In pairs, the last front of an odd number of sides has no back to turn to; an unpaired side
    // can always be turned.
    TurnButton->setEnabled(count > 0 && (!paired_ || (current_ ^ 1) < count));
    WarningLabel->setVisible(!warnings_.isEmpty());
    FirstButton->setEnabled(current_ > 0);
    PreviousButton->setEnabled(current_ > 0);
    NextButton->setEnabled(current_ + 1 < count);
    LastButton->setEnabled(current_ + 1 < count);
    // An unchanged size causes no repaint by itself, so the update is asked for as well.
    view_->resize(view_->sizeHint());
    view_->update();
}

} // namespace zuk::engine

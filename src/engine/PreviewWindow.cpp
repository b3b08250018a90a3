#include "engine/PreviewWindow.h"

#include <QBackingStore>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace zuk::engine {

namespace {
constexpr int SheetMargin = 12; // screen pixels around the sheet

QEvent::Type ReleaseEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
} // namespace

// The sheet being shown, white on grey, at the window's scale.
class SheetView : public QWidget {
public:
    explicit SheetView(PreviewWindow& window) : QWidget(nullptr), window_(window) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QSize sizeHint() const override {
        const qreal scale = window_.Scale();
        return QSize(qCeil(window_.sheet_.size.width() * scale) + 2 * SheetMargin,
                     qCeil(window_.sheet_.size.height() * scale) + 2 * SheetMargin);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        const qreal scale = window_.Scale();
        const QRectF paper(SheetMargin, SheetMargin, window_.sheet_.size.width() * scale,
                           window_.sheet_.size.height() * scale);
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(paper, Qt::white);
        if (window_.pages_.empty()) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(paper.topLeft());
        PaintSheet(painter, scale * 1440.0, window_.sheet_,
                   window_.pages_[size_t(window_.current_)], QRectF(e->rect()));
    }

private:
    PreviewWindow& window_;
};

PreviewWindow::PreviewWindow(const QString& title, std::vector<Page> pages, const Sheet& sheet,
                             std::function<void(const std::vector<Page>&)> print, QWidget* owner)
    : QWidget(owner, Qt::Window), pages_(std::move(pages)), sheet_(sheet),
      print_(std::move(print)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto button = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        return b;
    };
    FirstButton = button("FirstButton", QStringLiteral("|<"), QStringLiteral("First page"));
    PreviousButton = button("PreviousButton", QStringLiteral("<"), QStringLiteral("Previous page"));
    NextButton = button("NextButton", QStringLiteral(">"), QStringLiteral("Next page"));
    LastButton = button("LastButton", QStringLiteral(">|"), QStringLiteral("Last page"));
    PageLabel = new QLabel(this);
    PageLabel->setObjectName(QStringLiteral("PageLabel"));
    ZoomList = new QComboBox(this);
    ZoomList->setObjectName(QStringLiteral("ZoomList"));
    ZoomList->addItem(QStringLiteral("Whole width"), 0);
    for (int percent : {50, 75, 100, 150, 200}) {
        ZoomList->addItem(QStringLiteral("%1%").arg(percent), percent);
    }
    PrintButton =
        button("PrintButton", QStringLiteral("&Print"), QStringLiteral("Print the report"));
    PrintButton->setToolButtonStyle(Qt::ToolButtonTextOnly);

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

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new SheetView(*this);
    scroll_->setWidget(view_);
    // The whole-width zoom follows the room the scroll area really has.
    scroll_->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(FirstButton, &QToolButton::clicked, this, [this] { ShowPage(0); });
    connect(PreviousButton, &QToolButton::clicked, this, [this] { ShowPage(current_ - 1); });
    connect(NextButton, &QToolButton::clicked, this, [this] { ShowPage(current_ + 1); });
    connect(LastButton, &QToolButton::clicked, this, [this] { ShowPage(PageCount() - 1); });
    connect(ZoomList, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoom(ZoomList->itemData(index).toInt()); });
    connect(PrintButton, &QToolButton::clicked, this, [this] {
        if (print_) {
            print_(pages_);
        }
    });
    UpdateControls();
}

qreal PreviewWindow::Scale() const {
    const qreal screenPerTwip = logicalDpiX() / 1440.0;
    if (zoom_ > 0) {
        return screenPerTwip * zoom_ / 100.0;
    }
    const int room = scroll_ ? scroll_->viewport()->width() - 2 * SheetMargin : 400;
    return qMax(0.02, qreal(room) / sheet_.size.width());
}

void PreviewWindow::ShowPage(int index) {
    current_ = qBound(0, index, qMax(0, PageCount() - 1));
    UpdateControls();
    view_->update();
}

void PreviewWindow::SetZoom(int percent) {
    zoom_ = qMax(0, percent);
    UpdateControls();
}

void PreviewWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (zoom_ == 0) {
        UpdateControls();
    }
}

bool PreviewWindow::event(QEvent* e) {
    const bool done = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
        // Exposure reaches the window's handle, not the widget.
        if (windowHandle() && windowHandle() != exposureSource_) {
            windowHandle()->installEventFilter(this);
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
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize && zoom_ == 0 && !updating_) {
        UpdateControls();
    }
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
    if (releaseHops_ == 0) {
        QCoreApplication::postEvent(this, new QEvent(ReleaseEvent()), Qt::LowEventPriority);
    }
    releaseHops_ = 2;
}

void PreviewWindow::ReleaseBackingStore() {
    QBackingStore* store = backingStore();
    if (!store || !isVisible() || isActiveWindow() || store->size().isEmpty()) {
        return;
    }
    // A size that differs from the window's makes the next paint draw the whole window.
    store->resize(QSize(0, 0));
}

void PreviewWindow::UpdateControls() {
    const QScopedValueRollback<bool> guard(updating_, true);
    const int count = PageCount();
    PageLabel->setText(QStringLiteral("Page %1 of %2").arg(count ? current_ + 1 : 0).arg(count));
    FirstButton->setEnabled(current_ > 0);
    PreviousButton->setEnabled(current_ > 0);
    NextButton->setEnabled(current_ + 1 < count);
    LastButton->setEnabled(current_ + 1 < count);
    view_->resize(view_->sizeHint());
    view_->update();
}

} // namespace zuk::engine

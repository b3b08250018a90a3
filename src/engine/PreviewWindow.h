#pragma once

#include "engine/Painter.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QWindow;

namespace zuk::engine {

// A report on screen: the sheets as they will come out of the printer, one at a time, with
// paging, zoom and Print. It keeps the draw items only; sheets are painted as they are shown.
// A window that is not the active one gives back its backing store once it has been drawn and
// draws itself again when it is next exposed or changed, so that many open previews do not
// each hold a window's worth of pixels.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own even with an owner: the owner's modality does not block it.
    PreviewWindow(const QString& title, std::vector<Page> pages, const Sheet& sheet,
                  std::function<void(const std::vector<Page>&)> print, QWidget* owner = nullptr);

    int PageCount() const { return int(pages_.size()); }
    int CurrentPage() const { return current_; } // from 0
    void ShowPage(int index);
    // Zoom in percent of actual size; 0 fits the sheet's width to the window.
    void SetZoom(int percent);
    qreal Scale() const;
    const std::vector<Page>& Pages() const { return pages_; }

    QToolButton* FirstButton = nullptr;
    QToolButton* PreviousButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;
    QLabel* PageLabel = nullptr;
    QComboBox* ZoomList = nullptr;
    QToolButton* PrintButton = nullptr;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class SheetView;
    void UpdateControls();
    void ReleaseBackingStoreLater();
    void ReleaseBackingStore();

    std::vector<Page> pages_;
    Sheet sheet_;
    std::function<void(const std::vector<Page>&)> print_;
    int current_ = 0;
    int zoom_ = 0;
    bool updating_ = false;
    int releaseHops_ = 0; // posted events until the backing store is given back
    QPointer<QWindow> exposureSource_;
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
};

} // namespace zuk::engine

#pragma once

#include "engine/Painter.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QWindow;

namespace zuk::engine {

// The colours of the guides the sheet view draws over the pages.
namespace GuideColour {
inline const QColor Outline(0, 0, 255);    // the planner page's edges, where it is cut
inline const QColor CropMark(255, 0, 255); // where the crop marks go
inline const QColor Hole(0, 160, 0);       // the binder holes
inline const QColor Border(255, 0, 0, 64); // the border the printer cannot print on
inline const QColor BorderEdge(255, 0, 0); // its inner edge
} // namespace GuideColour

// Draws a side of a sheet of `paper` twips as the preview shows it, at `dpi` dots per inch at
// the painter's origin: the pages, and with guides the planner pages' outlines, crop marks and
// binder holes and the printer's border over them. `mirrorOf` stands for an empty back: the
// guides of that front are drawn as they fall on the back of the sheet.
void PaintShownSide(QPainter& painter, qreal dpi, const QSize& paper, const SheetSide& side,
                    const std::vector<Page>& pages, bool guides, const QMargins& border,
                    const SheetSide* mirrorOf = nullptr, const QRectF& visible = QRectF());

// A report on screen: the sheets as they will come out of the printer, one side at a time, with
// paging, zoom and Print. With its guides it is the sheet view: where each planner page lies and
// is cut on the sheet, where its holes are punched and where the printer's border begins, on
// the front or the back of the sheet; a page that would lose something to the border is named
// in a warning above the sheet.
// It keeps the draw items only; sheets are painted as they are shown. A window that is not the
// active one gives back its backing store once it has been drawn and draws itself again when it
// is next exposed or changed, so that many open previews do not each hold a window's worth of
// pixels.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Prints what the window shows: the pages, their sides, and whether the sides pair as the
    // fronts and backs of the sheets.
    using PrintFunction = std::function<void(const std::vector<Page>& pages,
                                             const std::vector<SheetSide>& sides, bool paired)>;

    // `sides` place the pages on the sheets of `paper` twips; with `paired` they come in twos,
    // the front and the back of each sheet, otherwise each is the front of a sheet whose back is
    // left blank. A window of its own even with an owner: the owner's modality does not block it.
    PreviewWindow(const QString& title, std::vector<Page> pages, std::vector<SheetSide> sides,
                  const QSize& paper, bool paired, const QMargins& border, PrintFunction print,
                  QWidget* owner = nullptr);

    // The sides shown one after the other, as the printer makes them.
    int PageCount() const { return int(sides_.size()); }
    int CurrentPage() const { return current_; } // from 0
    void ShowPage(int index);
    // Zoom in percent of actual size; 0 fits the sheet's width to the window.
    void SetZoom(int percent);
    qreal Scale() const;
    const std::vector<Page>& Pages() const { return pages_; }
    const std::vector<SheetSide>& Sides() const { return sides_; }
    bool Paired() const { return paired_; }

    // The sheet view's guides, on or off.
    void ShowGuides(bool shown);
    bool GuidesShown() const { return guides_; }
    // The other side of the sheet shown now: its back, or its front again.
    void TurnSheet();
    bool BackShown() const;
    // Every page that would lose some of it to the printer's border, named.
    const QStringList& Warnings() const { return warnings_; }
    // What the window draws of the side shown, as a picture at `dpi` dots per inch.
    QImage ShownSide(qreal dpi) const;

    QToolButton* FirstButton = nullptr;
    QToolButton* PreviousButton = nullptr;
    QToolButton* NextButton = nullptr;
    QToolButton* LastButton = nullptr;
    QLabel* PageLabel = nullptr;
    QComboBox* ZoomList = nullptr;
    QToolButton* GuidesButton = nullptr;
    QToolButton* TurnButton = nullptr;
    QLabel* SideLabel = nullptr;
    QToolButton* PrintButton = nullptr;
    QLabel* WarningLabel = nullptr;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class SheetView;
    void UpdateControls();
    void ReleaseBackingStoreLater();
    void ReleaseBackingStore();
    void FindWarnings();
    // The side painted now, and the front whose guides stand in for a blank back.
    const SheetSide& ShownSideOfSheet(const SheetSide** mirrorOf) const;

    std::vector<Page> pages_;
    std::vector<SheetSide> sides_;
    QSize paper_;
    bool paired_ = false;
    QMargins border_;
    PrintFunction print_;
    int current_ = 0;
    bool back_ = false; // the blank back of an unpaired side is shown
    bool guides_ = false;
    QStringList warnings_;
    int zoom_ = 0;
    bool updating_ = false;
    int releaseHops_ = 0; // posted events until the backing store is given back
    QPointer<QWindow> exposureSource_;
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
};

} // namespace zuk::engine

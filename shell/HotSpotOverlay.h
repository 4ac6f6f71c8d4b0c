#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRegion>

#include "core/HotSpotTypes.h"
#include "editing/HotSpotKey.h"
#include "shell/EditorState.h"

class QAction;
class QPainter;
class QSettings;

namespace hse {

class Document;
class PictureBox;
class ViewTransform;

// The look of every hotspot over the picture: a translucent fill and an outline one screen
// pixel wide, dashed for a disabled hotspot, in colours that stay visible over light, dark
// and mid-grey pictures; the selected hotspots stronger, and drawn last.
namespace HotSpotLook {
inline const QColor Outline{255, 0, 170};
inline const QColor Fill{255, 0, 170, 56};
inline const QColor SelectedOutline{255, 110, 0};
inline const QColor SelectedFill{255, 110, 0, 110};
}  // namespace HotSpotLook

// The box of each hotspot's corners in picture pixels, in table order (an empty rectangle
// for one without corners).
std::vector<QRect> HotSpotBounds(const std::vector<HotSpotType>& hotSpots);

// Draws hotSpots in the content coordinates of view (the zoomed picture's; picture pixels at
// 1x), within area; isSelected tells the selected ones by their place in the table. `bounds`,
// when given, holds HotSpotBounds(hotSpots), so that the hotspots outside the area cost a look
// at their box only.
void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRect& area, const std::vector<QRect>* bounds = nullptr);

// Every hotspot of the document drawn under the picture box's inverted drawing while it is
// shown; each change to the table or the selection repaints just the places it touches.
// It is shown always while editing and in the shape tools, on View › Show Hotspots (`show`,
// remembered in the settings) in Create mode, with the scissors and with no mode, and never in
// Test and Inspect mode, which draw as they always have.
class HotSpotLayer : public QObject {
public:
    HotSpotLayer(const Document& document, QAction& show, QObject* parent = nullptr);
    ~HotSpotLayer() override;

    // Show Hotspots is read from these settings now and kept there from now on.
    void useSettings(QSettings* settings);
    // The editor has entered `mode`.
    void followMode(Mode mode);

    // The box drawn on; the layer follows it from now on.
    void attach(PictureBox* box);
    void setShown(bool shown);
    bool isShown() const { return shown_; }

private:
    void install();
    void rememberBounds();
    void hotSpotTouched(HotSpotKey key);
    void selectionChanged(const HotSpotKeys& selection);
    // Marks a place in picture pixels for the next flush, which repaints what was marked.
    void repaintPicture(const QRect& pictureRect);
    void flush();
    static constexpr int MostRepaintRects = 16;
    // A change that moves more corners than this (a hotspot moved whole) repaints the boxes
    // of the hotspot before and after, not each moved corner's edges.
    static constexpr std::size_t MostCornersTraced = 4;
    // A hotspot as it was last drawn, in picture pixels.
    struct Drawn {
        std::vector<HSPoint> corners;
        bool enabled = true;
        QRect bounds;
    };
    static Drawn drawnOf(const HotSpotType& h);

    void update();

    const Document& document_;
    QAction& show_;
    QSettings* settings_ = nullptr;
    Mode mode_ = Mode::None;
    QPointer<PictureBox> box_;
    bool shown_ = false;
    // Each hotspot as last drawn, so that a change repaints the place it leaves as well as
    // the place it takes, and no more.
    QHash<HotSpotKey, Drawn> drawn_;
    // The selection as last drawn.
    HotSpotKeys selection_;
    QRegion pending_;  // widget places to repaint at the next flush
    // Each hotspot's box by its place in the table, made again after the table changes.
    std::vector<QRect> bounds_;
    bool boundsStale_ = true;
};

}  // namespace hse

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
#include "editing/ViewTransform.h"
#include "shell/EditorState.h"

class QAction;
class QPainter;
class QSettings;

namespace hse {

class Document;
class PictureBox;

// The look of every hotspot over the picture: a translucent fill and an outline one screen
// pixel wide, dashed for a disabled hotspot, in colours that stay visible over light, dark
// and mid-grey pictures; the selected hotspots stronger, and drawn last.
namespace HotSpotLook {
inline const QColor Outline{255, 0, 170};
inline const QColor Fill{255, 0, 170, 56};
inline const QColor SelectedOutline{255, 110, 0};
inline const QColor SelectedFill{255, 110, 0, 110};
}  // namespace HotSpotLook

// What the overlay keeps of each hotspot from one paint to the next: the box of its corners
// in picture pixels and its outline mapped to a view's content coordinates. Entries go by
// place in the table and are checked against their hotspot at each paint, so whatever changed
// in the table is drawn right; only the hotspots that changed are measured and mapped again,
// and all of them once the zoom changes.
class HotSpotShapes {
public:
    struct Shape {
        QRect bounds;  // of the corners in picture pixels; null without corners
        bool enabled = true;
        // Mapped to content coordinates at the zoom of the last paint: the corners, those on
        // the same screen pixel as the one before and those on a straight line between their
        // neighbours left out, followed by the first again.
        std::vector<QPoint> outline;
        QRect box;  // of outline
    };

    // Keeps places for a table of `count` hotspots, forgetting those from `count` on. Shapes
    // stay where they are in memory until the next call.
    void resize(int count);
    // The shape of h, the hotspot at `index` (below the count), with its bounds and enabled
    // flag up to date.
    const Shape& measured(int index, const HotSpotType& h);
    // The same with the outline mapped through view.
    const Shape& mapped(int index, const HotSpotType& h, const ViewTransform& view);
    // Every place has been checked against the table since it last changed: until the next
    // tableChanged(), shapes are taken as they are, without a look at their hotspots.
    void tableChecked() { trusted_ = true; }
    void tableChanged() { trusted_ = false; }

private:
    struct Entry {
        Shape shape;
        // The corners and the flag the shape was made from.
        std::vector<HSPoint> corners;
        bool measured = false;
        bool mapped = false;
    };
    Entry& entry(int index, const HotSpotType& h);

    std::vector<Entry> entries_;
    bool trusted_ = false;
    Zoom zoom_{0, 0};  // of the mapped outlines
};

// Draws hotSpots in the content coordinates of view (the zoomed picture's; picture pixels at
// 1x), within area; isSelected tells the selected ones by their place in the table. Hotspots
// outside the area cost a look at their box. `shapes`, when given, keeps the hotspots'
// boxes and mapped outlines for the next paint; tell it when the table changes.
void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRegion& area, HotSpotShapes* shapes = nullptr);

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
    // Each hotspot's box and outline on the screen, kept from one paint to the next.
    HotSpotShapes shapes_;
};

}  // namespace hse

#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>

#include "core/HotSpotTable.h"
#include "core/PolygonEdit.h"
#include "core/Shapes.h"
#include "shell/EditorMode.h"

class QPainter;

namespace hse {

class PictureBox;

// What the shape tools share: a hotspot from one drag on the picture. The press fixes the
// anchor; while the button is held the shape follows the pointer in invert drawing, exact over
// the hotspots drawn under it; the release hands the polygon to the properties dialog, whose OK
// stores it as a new hotspot (one undo step) and ends the tool, as Create's OK does, and whose
// Cancel keeps the tool for another drag. The anchor and the pointer snap to the corners and
// edges of the hotspots near them, as a dragged corner does in Edit mode, unless Ctrl is held;
// a marker shows where. Escape takes back a drag in progress and otherwise leaves the tool, as
// the main window's Cancel does. A click that never leaves its pixel makes nothing; a drag
// whose shape has no area (a line, a point) makes nothing and says so.
class ShapeMode : public EditorMode {
public:
    // How near the pointer comes to a hotspot before it snaps, in screen pixels: the distance
    // a dragged corner snaps from in Edit mode.
    static constexpr int SNAP_DISTANCE = 6;

    explicit ShapeMode(ToolHost& editor);
    ~ShapeMode() override;

    void enter() override;
    void leave() override;
    void pointerMoved(const PointerInput& p) override;
    void pressed(const PointerInput& p) override;
    void released(const PointerInput& p) override;
    void pointerLeft() override;
    bool keyPressed(const KeyInput& k) override;
    // The tool takes its keys wherever the focus is in the window.
    bool windowKeyPressed(const KeyInput& k) override { return keyPressed(k); }
    int helpTopic() const override;

    bool isDragging() const { return dragging_; }
    // Takes back the drag in progress: nothing drawn, nothing made. False when there is none.
    bool cancelDrag();
    // Where the pointer snaps to now, while it does.
    const std::optional<SnapTarget>& snapTarget() const { return snap_; }

    // Whether the corners enclose an area: three corners or more, not all on one line.
    static bool HasArea(const std::vector<HSPoint>& corners);
    // The corner that makes the box from `anchor` towards `pointer` a square (the longer side
    // wins), the square made smaller where it would leave the area of width x height.
    static HSPoint SquareWithinArea(HSPoint anchor, HSPoint pointer, int width, int height);
    // The corners clamped into the area, without a corner repeating the one before it (or,
    // for the last, the first).
    static std::vector<HSPoint> Tidied(std::vector<HSPoint> corners, AreaSize area);

protected:
    // The drag began at `anchor`: a picture pixel within the area, snapped.
    virtual void begin(HSPoint anchor) = 0;
    // The pointer is at `at` (within the area, snapped) with these keys held; the tool draws
    // the shape so far (showOutline, or drawing of its own).
    virtual void follow(HSPoint at, Qt::KeyboardModifiers modifiers) = 0;
    // The polygon the drag made, not closed by a repeated corner, and how far it strays from
    // the shape the user drew.
    virtual ShapePolygon result() const = 0;

    // Shows `corners` as a closed outline in place of the one shown before.
    void showOutline(std::vector<HSPoint> corners);
    // Takes away everything the tool drew.
    void clearDrawing();
    // The live count of the shape's corners in lblPoints.
    void showPointCount(int count);
    HSPoint anchor() const { return anchor_; }
    AreaSize area() const;
    PictureBox* box() const;

private:
    // The pixel the pointer gives: snapped unless Ctrl is held, and within the area; the
    // marker follows.
    HSPoint placeOf(const PointerInput& p);
    void clearSnap();
    QPoint widgetPixel(HSPoint v) const;
    QRect markerBounds() const;
    void paintMarker(QPainter& painter, const QRect& dirty) const;
    void followTo(HSPoint at, Qt::KeyboardModifiers modifiers);
    void finish();
    void drawOutline(const std::vector<HSPoint>& corners);

    bool dragging_ = false;
    bool moved_ = false;  // the drag has left the pixel it began on
    HSPoint anchor_{};
    // The place and the shaping keys the shape last followed.
    std::optional<std::pair<HSPoint, Qt::KeyboardModifiers>> followed_;
    std::optional<SnapTarget> snap_;
    // The closed outline showOutline drew last, still on the picture.
    std::vector<HSPoint> shown_;
};

}  // namespace hse

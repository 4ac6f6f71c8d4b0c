#pragma once

#include <memory>
#include <optional>

#include <QObject>

#include <QPoint>
#include <QPointF>
#include <QRect>

#include "core/HotSpotTypes.h"
#include "core/PolygonEdit.h"
#include "editing/HotSpotKey.h"
#include "shell/EditorMode.h"

class QPainter;

namespace hse {

class PictureBox;

// Editing stored hotspots on the picture: a click selects the hotspot under the pointer (and
// the next one under it when clicked again at the same place); the selected one shows its
// outline and a handle on each vertex. Handles are dragged, vertices inserted on an edge by a
// double click and removed with Delete; the hotspot is dragged or nudged whole, duplicated,
// deleted or opened in the properties dialog. Every change is one step of the document's
// history: a drag or a run of nudges merges into one. A dragged vertex snaps to the vertices
// and edges of the other hotspots unless Shift is held. OK on the main window or Escape
// leaves the mode. The selected hotspot is the document's selection, so undo and redo give
// back the one each step had.
class EditMode : public EditorMode {
public:
    // Half the side of a vertex handle and the reach of an edge, in screen pixels.
    static constexpr int HANDLE_HALF = 3;
    static constexpr int EDGE_REACH = 4;
    // How near a dragged vertex comes to another hotspot before it snaps, in screen pixels.
    static constexpr int SNAP_DISTANCE = 6;
    // How far Ctrl+D puts the copy from its original, in picture pixels.
    static constexpr int DUPLICATE_OFFSET = 10;

    explicit EditMode(ToolHost& editor);
    ~EditMode() override;

    Mode mode() const override { return Mode::Edit; }
    void enter() override;
    void leave() override;
    void pointerMoved(const PointerInput& p) override;
    void pressed(const PointerInput& p) override;
    void released(const PointerInput& p) override;
    void doubleClicked(const PointerInput& p) override;
    bool keyPressed(const KeyInput& k) override;
    // Escape takes back a drag in progress wherever the focus is; the mode goes on.
    bool windowKeyPressed(const KeyInput& k) override {
        return k.key == Qt::Key_Escape && cancelDrag();
    }
    int helpTopic() const override;
    QString instruction() const override;

    // The selected hotspot's index in the table (-1 for none) and its selected vertex.
    int selected() const { return selected_; }
    int selectedVertex() const { return vertex_; }
    // Where a dragged vertex snaps to, while it does.
    const std::optional<SnapTarget>& snapTarget() const { return snap_; }
    // Takes back the drag in progress, if there is one: the hotspot is as it was before the
    // press and the history as if the drag had never begun. Returns whether there was one.
    bool cancelDrag();

    // Paints the outline, the handles and the snap marker (the picture box's overlay).
    void paintOverlay(QPainter& painter, const QRect& dirty) const;

private:
    enum class Drag { None, Vertex, Body };

    PictureBox* box() const;
    // The pixel a pointer position falls in.
    static QPoint pixelOf(const PointerInput& p);
    // The pointer in picture pixels where pixel p's centre is exactly p, for distances.
    QPointF pointerAt(const PointerInput& p) const;
    // The widget pixel a vertex is drawn at.
    QPoint widgetPixel(HSPoint v) const;
    double pictureDistance(int screenPixels) const;

    void select(int index, int vertex = -1);
    void clickSelect(QPoint pixel);
    bool isOn(int index, const PointerInput& p) const;
    void tableChanged();
    void selectionChanged(const HotSpotKeys& keys);
    void refreshLabel();
    // Widget rectangle covering the outline and handles of vertices [from, to] of h (a
    // range that wraps round when from > to), grown by the handle size.
    QRect vertexBounds(const HotSpotType& h, int from, int to) const;
    QRect markerBounds() const;
    void repaintSelection();

    void dragVertex(const PointerInput& p);
    void dragBody(const PointerInput& p);
    void nudge(int dx, int dy);
    void insertVertex(const PointerInput& p);
    void removeVertex();
    void deleteHotSpot();
    void duplicate();
    void openProperties();

    // Holds the mode's connections to the document while it is current.
    std::unique_ptr<QObject> guard_;
    // The selected hotspot, and its place in the table while it is there.
    HotSpotKey selectedKey_ = HotSpotKey::NoHotSpot;
    int selected_ = -1;
    int vertex_ = -1;
    QRect shown_;  // the widget area the selection's marks cover now

    // The press that may become a drag.
    Drag drag_ = Drag::None;
    bool dragging_ = false;
    bool pressedSelection_ = false;  // the press itself chose the selection
    bool ignoreRelease_ = false;     // the release ends a double click
    QPoint pressPixel_;
    HotSpotType dragStart_;
    std::optional<SnapTarget> snap_;

    // The clicks that cycle through overlapping hotspots.
    std::optional<QPoint> lastClick_;
    int pressBefore_ = -1;      // the selection when the latest press came
    int lastClickBefore_ = -1;  // the selection before the latest completed click
};

}  // namespace hse

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include <QPoint>
#include <QPointF>
#include <QRect>

#include "core/HotSpotTypes.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/HotSpotKey.h"
#include "shell/EditorMode.h"

class QPainter;

namespace hse {

class PictureBox;

// Editing stored hotspots on the picture: a click selects the hotspot under the pointer (and
// the next one under it when clicked again at the same place); Shift+click adds one to the
// selection, Ctrl+click takes one in or out, and a drag from an empty place draws a
// rectangle that selects the hotspots wholly inside it (with Alt, those it touches). One
// selected hotspot shows its outline and a handle on each vertex: handles are dragged,
// vertices inserted on an edge by a double click and removed with Delete. The selection is
// dragged or nudged whole as one block, duplicated, deleted, or opened in the properties
// dialog when it is one. Every change is one step of the document's history: a drag or a run
// of nudges merges into one. A dragged vertex, and a dragged selection by the vertex nearest
// the press, snaps to the vertices and edges of the other hotspots unless Shift is held.
// Escape clears the selection, then OK or Escape leaves the mode. The selection is the
// document's, so undo and redo give back the one each step had.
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
    // Escape takes back a drag in progress, or else clears the selection, wherever the focus
    // is; the mode goes on.
    bool windowKeyPressed(const KeyInput& k) override {
        return k.key == Qt::Key_Escape && escape();
    }
    int helpTopic() const override;
    QString instruction() const override;

    // The selected hotspot's index in the table while exactly one is selected (-1 otherwise)
    // and its selected vertex.
    int selected() const { return selected_; }
    int selectedVertex() const { return vertex_; }
    // Where a dragged vertex snaps to, while it does.
    const std::optional<SnapTarget>& snapTarget() const { return snap_; }
    // Takes back the drag in progress, if there is one: the hotspot is as it was before the
    // press and the history as if the drag had never begun. Returns whether there was one.
    bool cancelDrag();
    // Escape: takes back a drag in progress, or else clears the selection. Returns whether it
    // did either; with neither to do, Escape leaves the mode.
    bool escape();
    // The selection rectangle being drawn, in picture pixels (empty while none is).
    QRect band() const;

    // Paints the outline, the handles and the snap marker (the picture box's overlay).
    void paintOverlay(QPainter& painter, const QRect& dirty) const;

private:
    enum class Drag { None, Vertex, Body, Band };

    PictureBox* box() const;
    // The pixel a pointer position falls in.
    static QPoint pixelOf(const PointerInput& p);
    // The pointer in picture pixels where pixel p's centre is exactly p, for distances.
    QPointF pointerAt(const PointerInput& p) const;
    // The widget pixel a vertex is drawn at.
    QPoint widgetPixel(HSPoint v) const;
    double pictureDistance(int screenPixels) const;

    void select(int index, int vertex = -1);
    // The selection becomes these hotspots; one of them alone is selected as select() does.
    void selectKeys(const HotSpotKeys& keys);
    // The selected hotspots' places in the table, in table order.
    std::vector<int> selectedIndices() const;
    // Whether the pointer is on one of the selected hotspots.
    bool isOnSelection(const PointerInput& p) const;
    // Shift+click and Ctrl+click on pixel: true when a hotspot was there.
    bool modifierSelect(QPoint pixel, bool toggle);
    void startBodyDrag(const PointerInput& p);
    void dragBand(const PointerInput& p);
    QRect bandWidgetRect() const;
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
    bool shiftOnSelection_ = false;  // Shift was held on a press on the selection
    QPoint pressPixel_;
    HotSpotType dragStart_;
    // A selection moved whole: each hotspot as it was at the press, the vertex nearest the
    // press (which snaps for them all) and the places of the moving hotspots.
    std::vector<Document::Change> groupStart_;
    HSPoint anchor_{};
    std::vector<int> moving_;
    std::optional<SnapTarget> snap_;
    // The selection rectangle: its corners in picture pixels, the rule, and the selection it
    // adds to (with Shift or Ctrl held at the press).
    QPoint bandFrom_, bandTo_;
    RectRule bandRule_ = RectRule::Inside;
    HotSpotKeys bandBase_;
    HotSpotKeys pressSelection_;  // the selection when the latest press came

    // The clicks that cycle through overlapping hotspots.
    std::optional<QPoint> lastClick_;
    int pressBefore_ = -1;      // the selection when the latest press came
    int lastClickBefore_ = -1;  // the selection before the latest completed click
};

}  // namespace hse

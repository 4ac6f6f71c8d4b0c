/*
 * Runs the editor's Edit mode: selecting hotspots by click, modifier click and rubber band;
 * dragging a whole selection or one corner with snapping; adding and removing corners; nudging
 * with the arrow keys; duplicating and deleting. enter() installs an overlay painter on the
 * picture box and connects to the document's tableChanged and selectionChanged signals through
 * guard_; leave() drops guard_ and undoes what enter set up. A pointer gesture runs pressed, then
 * pointerMoved, then released, or cancelDrag through Escape. drag_ picks Vertex, Body or Band, and
 * dragging_ turns true only once the pointer leaves the press pixel. select and selectKeys keep
 * selected_, selectedKey_ and vertex_ for the single-hotspot case, with selected_ at -1 otherwise.
 * Repaints are kept to handle bounds, band sides and the snap marker, and shown_ remembers the
 * overlay area last covered.
 */
#include "shell/EditMode.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QPushButton>
#include <QRegion>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "platform/MessageBoxes.h"
#include "shell/CommandState.h"
#include "shell/HotSpotProperties.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/SnapMarker.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

// The table holds at most this many hotspots.
constexpr int kMostHotSpots = CREATE_LIMIT_HOTSPOTS;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The widget area a selection rectangle's outline covers: its four sides, a pixel around
// each, so that drawing it larger or smaller repaints the sides and not what they enclose.
QRegion BandSides(const QRect& r) {
    // A null rectangle means no band is shown, so there is nothing to repaint.
    if (r.isNull())
        return {};
    // Each side becomes a strip three pixels thick: the line plus one pixel either side. For a
    // rectangle from (10,10) to (20,20), the grown one spans 9..21, the top strip covers rows
    // 9..11 and the bottom strip rows 19..21.
    const QRect grown = r.adjusted(-1, -1, 1, 1);
    QRegion sides;
    sides += QRect(grown.left(), grown.top(), grown.width(), 3);
    sides += QRect(grown.left(), grown.bottom() - 2, grown.width(), 3);
    sides += QRect(grown.left(), grown.top(), 3, grown.height());
    sides += QRect(grown.right() - 2, grown.top(), 3, grown.height());
    return sides;
}

}  // namespace

EditMode::EditMode(ToolHost& editor) : EditorMode(editor) {}

EditMode::~EditMode() {
    // The overlay lambda captures this, so the box must not call it once the mode is gone.
    if (PictureBox* b = box())
        b->overlayPainter = nullptr;
}

int EditMode::helpTopic() const {
    return HelpTopic::EDIT;
}

QString EditMode::instruction() const {
    return QStringLiteral(
        "Click a hotspot to select it, again to cycle; drag it\nor a corner. Arrows move it "
        "(Shift: 10); Ctrl+D copies.\nDouble-click an edge to add a corner; Delete removes\n"
        "one, or the hotspot. F1 for help, OK or ESC to finish.");
}

PictureBox* EditMode::box() const {
    return editor_.pictureBox();
}

// ---- entering and leaving ----

void EditMode::enter() {
    editor_.setOkEnabled(true);
    editor_.showFinishButtons(true, false);
    editor_.SetToolbarState(false);
    PictureBox* b = editor_.ensurePictureWindow()->pictureBox();
    b->SetPointer(PointerShape::Default);
    // Cleared again in leave() and in the destructor, because the lambda holds this.
    b->overlayPainter = [this](QPainter& painter, const QRect& dirty) {
        paintOverlay(painter, dirty);
    };
    StatusStrip* status = editor_.statusStrip();
    status->setInstruction(instruction());
    status->showSelection(true);
    Document& doc = editor_.document();
    // The connections live while the mode is current; the guard object goes as it leaves.
    guard_ = std::make_unique<QObject>();
    QObject::connect(&doc, &Document::tableChanged, guard_.get(), [this] { tableChanged(); });
    QObject::connect(&doc, &Document::selectionChanged, guard_.get(),
                     [this](const HotSpotKeys& keys) { selectionChanged(keys); });
    // Each entry starts with nothing selected and no drag, click or snap state left from a
    // previous visit.
    doc.clearSelection();
    selectedKey_ = HotSpotKey::NoHotSpot;
    selected_ = -1;
    vertex_ = -1;
    drag_ = Drag::None;
    dragging_ = false;
    lastClick_.reset();
    snap_.reset();
    shown_ = QRect();
    // refreshLabel does nothing without guard_, so it has to run after guard_ is made.
    refreshLabel();
    b->setFocus(Qt::OtherFocusReason);
}

void EditMode::leave() {
    Document& doc = editor_.document();
    // Closes any merged run of nudges or drags before the mode's state is torn down.
    doc.endMerge();
    // Dropping the connections first means the clearSelection below does not call back into
    // selectionChanged, and refreshLabel returns early from here on.
    guard_.reset();
    editor_.statusStrip()->showSelection(false);
    editor_.statusStrip()->setCornerText(QString());
    // bandWidgetRect is null unless a band drag has actually started.
    if (drag_ == Drag::Band)
        if (PictureBox* b = box())
            b->update(BandSides(bandWidgetRect()));
    // Must be read before snap_ is reset, since markerBounds is empty once there is no snap.
    const QRect oldMarker = markerBounds();
    snap_.reset();
    if (PictureBox* b = box())
        b->updateOverlay(oldMarker);
    repaintSelection();  // takes the marks away
    doc.clearSelection();
    selectedKey_ = HotSpotKey::NoHotSpot;
    selected_ = -1;
    vertex_ = -1;
    drag_ = Drag::None;
    dragging_ = false;
    if (PictureBox* b = box()) {
        // selected_ is now -1, so this erases whatever handles and outline shown_ last covered.
        b->updateOverlay(shown_);
        b->overlayPainter = nullptr;
        b->SetPointer(PointerShape::Default);
    }
    shown_ = QRect();
    editor_.showFinishButtons(false, false);
    editor_.statusStrip()->setInstruction(QString());
    editor_.SetToolbarState(true);
    CommandState& commands = editor_.commands();
    // The table may have been emptied, or filled by duplicates, while in the mode, so the
    // empty-table reaction and the Create command are settled as the mode ends.
    if (doc.count() == 0)
        editor_.EmptyTableReaction();
    if (doc.count() >= kMostHotSpots)
        commands.setEnabled(Command::Create, false);
}

// ---- mapping ----

QPoint EditMode::pixelOf(const PointerInput& p) {
    // floor rather than truncation, so -0.5 lands on pixel -1, not 0.
    return {int(std::floor(p.x)), int(std::floor(p.y))};
}

QPointF EditMode::pointerAt(const PointerInput& p) const {
    // The pointer is taken at the centre of the screen pixel it is over, so a handle's reach,
    // an edge's and the snap distance come out the same number of screen pixels at any zoom.
    if (const PictureBox* b = box())
        return b->view().widgetToPicture(p.widget);
    // Without a picture box, the pointer's own position is floored to a pixel.
    return {std::floor(p.x), std::floor(p.y)};
}

QPoint EditMode::widgetPixel(HSPoint v) const {
    // Where overlays place a picture pixel: the one the outline of Test mode goes through.
    const PictureBox* b = box();
    if (!b)
        return {v.X, v.Y};
    const ViewTransform& view = b->view();
    const HSPoint c = view.overlayPoint(v);
    // overlayPoint gives the position overlays use; taking away the view's offset turns it into
    // widget coordinates.
    return QPoint(c.X, c.Y) - view.offset();
}

double EditMode::pictureDistance(int screenPixels) const {
    const PictureBox* b = box();
    // At zoom 2, a reach of 6 screen pixels is 3 picture pixels. Without a box the zoom is taken
    // as 1.
    return screenPixels / (b ? b->zoomFactor() : 1.0);
}

// ---- selection ----

void EditMode::select(int index, int vertex) {
    Document& doc = editor_.document();
    // Any out-of-range index means no selection. The vertex is kept only when it lies within that
    // hotspot's vertex count; otherwise it becomes -1.
    if (index < 0 || index >= doc.count())
        index = -1;
    selected_ = index;
    vertex_ = index < 0 || vertex >= VertexCount(doc.hotSpot(index)) ? -1 : vertex;
    selectedKey_ = doc.keyAt(index);
    // selectedKey_ is set first. If the document reports the change back through selectionChanged,
    // the key already matches and vertex_ is not cleared.
    doc.setSelection(index < 0 ? HotSpotKeys() : HotSpotKeys{selectedKey_});
    refreshLabel();
    repaintSelection();
}

void EditMode::selectKeys(const HotSpotKeys& keys) {
    Document& doc = editor_.document();
    // A single key goes through select so that selected_ and selectedKey_ name it. Any other size
    // leaves them empty.
    if (keys.size() == 1) {
        select(doc.indexOf(*keys.cbegin()));
        return;
    }
    selected_ = -1;
    selectedKey_ = HotSpotKey::NoHotSpot;
    vertex_ = -1;
    doc.setSelection(keys);
    refreshLabel();
    repaintSelection();
}

std::vector<int> EditMode::selectedIndices() const {
    const Document& doc = editor_.document();
    std::vector<int> indices;
    indices.reserve(std::size_t(doc.selection().size()));
    for (HotSpotKey key : doc.selection()) {
        const int i = doc.indexOf(key);
        if (i >= 0)
            indices.push_back(i);
    }
    // Keys the table no longer holds are dropped, and the rest come back in table order.
    std::sort(indices.begin(), indices.end());
    return indices;
}

bool EditMode::isOnSelection(const PointerInput& p) const {
    // With one hotspot selected, only that one is tested. Otherwise each member of the selection
    // is tested in turn.
    if (selected_ >= 0)
        return isOn(selected_, p);
    for (int i : selectedIndices())
        if (isOn(i, p))
            return true;
    return false;
}

bool EditMode::modifierSelect(QPoint pixel, bool toggle) {
    const Document& doc = editor_.document();
    const std::vector<int> order =
        HotSpotsAtPixel(doc.hotSpots(), pixel.x(), pixel.y(), NeverWinning::Excluded);
    // Returns false when nothing is under the pixel, so the caller can fall back to drawing a
    // band.
    if (order.empty())
        return false;
    HotSpotKeys keys = doc.selection();
    if (toggle) {
        // Ctrl: the one a click picks goes in or out.
        const HotSpotKey key = doc.keyAt(order.front());
        // remove answers false when the key was not there, and then it is inserted: a toggle.
        if (!keys.remove(key))
            keys.insert(key);
    } else {
        // Shift: the first under the pointer not yet selected comes in, so clicking again at
        // an overlap adds the next one.
        for (int i : order)
            if (!keys.contains(doc.keyAt(i))) {
                keys.insert(doc.keyAt(i));
                break;
            }
    }
    selectKeys(keys);
    return true;
}

void EditMode::clickSelect(QPoint pixel) {
    // The hit test's rule picks the first; a click again at the same place takes the next
    // hotspot under the pointer, the never-winning ones included so they can be reached.
    const auto& spots = editor_.document().hotSpots();
    // Only a second click on the same pixel, with a single hotspot selected, cycles. Any other
    // click starts again from the hit test's first.
    if (lastClick_ && *lastClick_ == pixel && selected_ >= 0) {
        const std::vector<int> order =
            HotSpotsAtPixel(spots, pixel.x(), pixel.y(), NeverWinning::Last);
        select(NextInOverlap(order, selected_));
    } else {
        const std::vector<int> order =
            HotSpotsAtPixel(spots, pixel.x(), pixel.y(), NeverWinning::Excluded);
        select(order.empty() ? -1 : order.front());
    }
    lastClick_ = pixel;
}

bool EditMode::isOn(int index, const PointerInput& p) const {
    const Document& doc = editor_.document();
    if (index < 0 || index >= doc.count())
        return false;
    const HotSpotType& h = doc.hotSpot(index);
    const QPointF at = pointerAt(p);
    // A handle or an edge within reach counts even when it lies outside the filled polygon. The
    // reaches are in screen pixels, converted to picture distance.
    if (HitVertex(h, at.x(), at.y(), pictureDistance(HANDLE_HALF)) >= 0 ||
        NearestEdge(h, at.x(), at.y(), pictureDistance(EDGE_REACH)))
        return true;
    // The same pixels the hit test counts as the hotspot's: this one polygon alone.
    const QPoint px = pixelOf(p);
    return HoldsPixel(h, px.x(), px.y());
}

void EditMode::tableChanged() {
    // An undo, a redo or a change of ours: the selected hotspot's place, which a change of
    // name moves.
    const Document& doc = editor_.document();
    // Looked up by key, since inserts, deletes and renames can shift indices.
    const int found = doc.indexOf(selectedKey_);
    selected_ = found;
    if (found < 0) {
        selectedKey_ = HotSpotKey::NoHotSpot;
        vertex_ = -1;
    } else if (vertex_ >= VertexCount(doc.hotSpot(found))) {
        vertex_ = -1;
    }
    refreshLabel();
    // During a drag, the drag code repaints only the parts it changed.
    if (!dragging_)
        repaintSelection();
}

void EditMode::selectionChanged(const HotSpotKeys& keys) {
    // An undo or a redo giving back the selection its step had, or the Hotspots panel's.
    // Corners are edited while exactly one hotspot is selected.
    const HotSpotKey key = keys.size() == 1 ? *keys.cbegin() : HotSpotKey::NoHotSpot;
    // The corner is cleared only when a different hotspot became selected; the same key keeps the
    // chosen corner.
    if (key != selectedKey_) {
        selectedKey_ = key;
        selected_ = editor_.document().indexOf(key);
        vertex_ = -1;
    }
    refreshLabel();
    if (!dragging_)
        repaintSelection();
}

void EditMode::refreshLabel() {
    // guard_ exists only while the mode is current, so no label is written outside it.
    if (!guard_)
        return;
    StatusStrip* status = editor_.statusStrip();
    const Document& doc = editor_.document();
    // Vertex 0 at (12, 34) shows "Corner 1: 12, 34". A corner index past the hotspot's count shows
    // nothing.
    if (selected_ >= 0 && vertex_ >= 0 && vertex_ < VertexCount(doc.hotSpot(selected_))) {
        const HSPoint v = doc.hotSpot(selected_).Points[std::size_t(vertex_)];
        status->setCornerText(
            QStringLiteral("Corner %1: %2, %3").arg(vertex_ + 1).arg(v.X).arg(v.Y));
    } else {
        status->setCornerText(QString());
    }
    if (selected_ < 0) {
        // Several selected keys are counted; zero or one key with no index shows "No hotspot
        // selected".
        const int n = int(doc.selection().size());
        status->setSelectionText(n > 1 ? QStringLiteral("%1 hotspots selected").arg(n)
                                       : QStringLiteral("No hotspot selected"));
        return;
    }
    const HotSpotType& h = editor_.document().hotSpot(selected_);
    status->setSelectionText(QStringLiteral("Selected: ") + Q(Trim(h.Name)) +
                             QStringLiteral("\nID ") + Q(PlainText(h.ID)) +
                             QStringLiteral(", priority ") + Q(PlainText(h.Priority)));
}

// ---- painting ----

QRect EditMode::vertexBounds(const HotSpotType& h, int from, int to) const {
    // Walks cyclically from from to to inclusive, wrapping past the end: with 5 vertices, from 4
    // to 1 covers 4, 0 and 1. Each handle square reaches one pixel beyond the drawn handle and its
    // pen.
    const int n = VertexCount(h);
    if (n <= 0)
        return {};
    QRect r;
    for (int i = from;; i = (i + 1) % n) {
        const QPoint w = widgetPixel(h.Points[std::size_t(i)]);
        r |= QRect(w.x() - HANDLE_HALF - 1, w.y() - HANDLE_HALF - 1, 2 * HANDLE_HALF + 3,
                   2 * HANDLE_HALF + 3);
        if (i == to)
            break;
    }
    return r;
}

QRect EditMode::markerBounds() const {
    if (!snap_)
        return {};
    const QPoint w = widgetPixel(snap_->point);
    // A 17-pixel square centred on the marker, from 8 pixels before it to 8 after.
    return {w.x() - 8, w.y() - 8, 17, 17};
}

void EditMode::repaintSelection() {
    PictureBox* b = box();
    if (!b)
        return;
    QRect now;
    if (selected_ >= 0) {
        const HotSpotType& h = editor_.document().hotSpot(selected_);
        const int n = VertexCount(h);
        if (n > 0)
            now = vertexBounds(h, 0, n - 1);
    }
    now |= markerBounds();
    // The union erases handles that moved away and draws those that are new.
    b->updateOverlay(shown_ | now);
    shown_ = now;
}

QRect EditMode::band() const {
    // The band exists only once the drag has left the press pixel.
    if (drag_ != Drag::Band || !dragging_)
        return {};
    // Normalised so a drag up and to the left works: from (30,30) to (10,20) gives left 10 and top
    // 20.
    return QRect(bandFrom_, bandTo_).normalized();
}

QRect EditMode::bandWidgetRect() const {
    const QRect r = band();
    if (r.isNull())
        return {};
    // Both corners are mapped separately to the widget pixels the overlays use.
    return QRect(widgetPixel({r.left(), r.top()}), widgetPixel({r.right(), r.bottom()}));
}

void EditMode::paintOverlay(QPainter& painter, const QRect& dirty) const {
    const QRect bandRect = bandWidgetRect();
    if (!bandRect.isNull()) {
        // Black under white dashes, as the selected outline: seen on any picture.
        painter.save();
        painter.setClipRect(dirty);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 0));
        painter.drawRect(bandRect);
        QPen dashes(Qt::white, 0, Qt::CustomDashLine);
        dashes.setDashPattern({4, 4});
        painter.setPen(dashes);
        painter.drawRect(bandRect);
        painter.restore();
    }
    // With one hotspot selected, the marker is drawn later, after its handles.
    if (snap_ && selected_ < 0) {
        // A selection moved whole snaps too; its marker is drawn alone.
        painter.save();
        painter.setClipRect(dirty);
        PaintSnapMarker(painter, widgetPixel(snap_->point),
                        snap_->kind == SnapTarget::Kind::Vertex);
        painter.restore();
    }
    // Guards against a selected_ index that no longer fits the table.
    if (selected_ < 0 || selected_ >= editor_.document().count())
        return;
    const HotSpotType& h = editor_.document().hotSpot(selected_);
    const int n = VertexCount(h);
    if (n <= 0)
        return;
    painter.save();
    painter.setClipRect(dirty);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPolygon outline(n);
    for (int i = 0; i < n; ++i)
        outline[i] = widgetPixel(h.Points[std::size_t(i)]);
    // Black under white dashes: one screen pixel wide, seen on any picture.
    QPen under(Qt::black, 0);
    painter.setPen(under);
    painter.setBrush(Qt::NoBrush);
    // A single point has no outline to draw, only its handle.
    if (n > 1)
        painter.drawPolygon(outline);
    QPen dashes(Qt::white, 0, Qt::CustomDashLine);
    dashes.setDashPattern({4, 4});
    painter.setPen(dashes);
    if (n > 1)
        painter.drawPolygon(outline);

    const int side = 2 * HANDLE_HALF;
    painter.setPen(QPen(Qt::black, 0));
    for (int i = 0; i < n; ++i) {
        const QPoint& w = outline[i];
        const QRect handle(w.x() - HANDLE_HALF, w.y() - HANDLE_HALF, side, side);
        // Handles that do not meet the dirty area, widened by one for the pen, are skipped.
        if (!handle.adjusted(-1, -1, 1, 1).intersects(dirty))
            continue;
        // The chosen corner is filled blue, the others white.
        painter.setBrush(i == vertex_ ? QColor(0x1f, 0x5f, 0xbf) : QColor(Qt::white));
        painter.drawRect(handle);
    }

    if (snap_) {
        // A diamond round the place the vertex snaps to, with a dot on a vertex target.
        PaintSnapMarker(painter, widgetPixel(snap_->point),
                        snap_->kind == SnapTarget::Kind::Vertex);
    }
    painter.restore();
}

// ---- the pointer ----

void EditMode::pressed(const PointerInput& p) {
    EditorMode::pressed(p);
    // A press ends any merged run of nudges, so what follows is a step of its own. The per-press
    // flags below are reset for every button.
    editor_.document().endMerge();
    pressBefore_ = selected_;
    drag_ = Drag::None;
    dragging_ = false;
    pressedSelection_ = false;
    shiftOnSelection_ = false;
    ignoreRelease_ = false;
    if (p.button != Qt::LeftButton)
        return;
    pressPixel_ = pixelOf(p);
    // The selection before the press, restored if the drag is cancelled.
    pressSelection_ = editor_.document().selection();
    const bool shift = p.modifiers & Qt::ShiftModifier;
    const bool ctrl = p.modifiers & Qt::ControlModifier;
    const Document& doc = editor_.document();
    // Corner handles of the single selected hotspot take precedence over everything else. Ctrl
    // skips them so that Ctrl+click always toggles.
    if (selected_ >= 0 && !ctrl) {
        const HotSpotType& h = doc.hotSpot(selected_);
        const QPointF at = pointerAt(p);
        const int v = HitVertex(h, at.x(), at.y(), pictureDistance(HANDLE_HALF));
        if (v >= 0) {
            drag_ = Drag::Vertex;
            // The hotspot as it was before the drag, for cancelDrag to put back.
            dragStart_ = h;
            select(selected_, v);
            return;
        }
    }
    if (!ctrl && !doc.selection().isEmpty() && isOnSelection(p)) {
        startBodyDrag(p);
        // Shift+click on the selection adds the next hotspot under the pointer as it ends.
        shiftOnSelection_ = shift;
        pressedSelection_ = shift;
        return;
    }
    if (shift || ctrl) {
        // Shift adds to the selection and Ctrl takes in or out; from an empty place either
        // draws a rectangle that adds to it.
        pressedSelection_ = true;
        lastClick_.reset();
        // A hotspot was under the pointer. A drag starts only if the pointer is still on the
        // selection, since Ctrl may just have taken that hotspot out.
        if (modifierSelect(pressPixel_, ctrl)) {
            if (!doc.selection().isEmpty() && isOnSelection(p))
                startBodyDrag(p);
            return;
        }
        drag_ = Drag::Band;
        // A modifier band adds what it covers to the selection held at the press.
        bandBase_ = doc.selection();
    } else {
        // Elsewhere the press picks at once, so a hotspot can be grabbed and moved in one go;
        // from where nothing is, a drag draws a selection rectangle.
        clickSelect(pressPixel_);
        pressedSelection_ = true;
        if (selected_ >= 0 && isOn(selected_, p)) {
            startBodyDrag(p);
            return;
        }
        drag_ = Drag::Band;
        // A plain band replaces the selection with what it covers.
        bandBase_ = HotSpotKeys();
    }
    bandFrom_ = bandTo_ = pressPixel_;
    // Alt chooses the Touching rule; otherwise hotspots must lie Inside the band.
    bandRule_ = p.modifiers & Qt::AltModifier ? RectRule::Touching : RectRule::Inside;
}

void EditMode::startBodyDrag(const PointerInput& p) {
    const Document& doc = editor_.document();
    drag_ = Drag::Body;
    // Each moving hotspot's starting record is kept by key, so later moves are measured from the
    // start and cancel can restore it.
    moving_ = selectedIndices();
    groupStart_.clear();
    groupStart_.reserve(moving_.size());
    // The vertex nearest the press is the one that snaps, for the whole selection.
    const QPointF at = pointerAt(p);
    double best = -1;
    for (int i : moving_) {
        const HotSpotType& h = doc.hotSpot(i);
        groupStart_.push_back({doc.keyAt(i), h});
        const int n = VertexCount(h);
        for (int v = 0; v < n; ++v) {
            const HSPoint q = h.Points[std::size_t(v)];
            const double d = std::hypot(q.X - at.x(), q.Y - at.y());
            // best < 0 marks the first vertex seen. With a press at (10,10) and vertices at
            // (12,10) and (10,15), the distances are 2 and 5, so the anchor is (12,10).
            if (best < 0 || d < best) {
                best = d;
                anchor_ = q;
            }
        }
    }
    if (selected_ >= 0)
        dragStart_ = doc.hotSpot(selected_);
}

void EditMode::pointerMoved(const PointerInput& p) {
    EditorMode::pointerMoved(p);
    // Only a move with the left button held continues a drag that a press began.
    if (drag_ == Drag::None || !(p.buttons & Qt::LeftButton))
        return;
    // A pointer still on the press pixel moves nothing, so a plain click never changes geometry.
    if (!dragging_ && pixelOf(p) == pressPixel_)
        return;
    dragging_ = true;
    if (drag_ == Drag::Vertex)
        dragVertex(p);
    else if (drag_ == Drag::Band)
        dragBand(p);
    else
        dragBody(p);
}

void EditMode::released(const PointerInput& p) {
    if (p.button != Qt::LeftButton)
        return;
    Document& doc = editor_.document();
    // Read before drag_ and dragging_ are cleared below.
    const bool dragged = dragging_;
    const Drag kind = drag_;
    const QRect bandShown = bandWidgetRect();
    drag_ = Drag::None;
    dragging_ = false;
    // One drag is one step: the next one starts a step of its own.
    doc.endMerge();
    if (PictureBox* b = box()) {
        b->update(BandSides(bandShown));
        b->updateOverlay(markerBounds());
    }
    snap_.reset();
    // This release follows a cancelled drag or a double-click, and only repaints.
    if (ignoreRelease_) {
        ignoreRelease_ = false;
        repaintSelection();
        return;
    }
    // A real drag selects nothing on release and breaks the click cycle.
    if (dragged) {
        lastClick_.reset();
        repaintSelection();
        return;
    }
    // The selection from before this click, which doubleClicked uses when it falls on that
    // hotspot.
    lastClickBefore_ = pressBefore_;
    if (kind == Drag::Vertex) {
        lastClick_.reset();
        return;
    }
    // A Shift press on the selection adds the next hotspot under the pointer, but only when no
    // drag happened.
    if (shiftOnSelection_)
        modifierSelect(pixelOf(p), false);
    else if (!pressedSelection_)
        clickSelect(pixelOf(p));
}

bool EditMode::cancelDrag() {
    if (drag_ == Drag::None)
        return false;
    Document& doc = editor_.document();
    const bool moved = dragging_;
    const Drag kind = drag_;
    const QRect bandShown = bandWidgetRect();
    drag_ = Drag::None;
    dragging_ = false;
    // The button is still down: its release ends nothing and selects nothing.
    ignoreRelease_ = true;
    lastClick_.reset();
    const QRect oldMarker = markerBounds();
    snap_.reset();
    if (kind == Drag::Band) {
        // The rectangle goes, and the selection is what it was before the press.
        if (PictureBox* b = box())
            b->update(BandSides(bandShown));
        selectKeys(pressSelection_);
        return true;
    }
    // A group is restored only if some member really moved, checked key by key.
    if (moved && kind == Drag::Body && groupStart_.size() > 1) {
        std::vector<Document::Change> back;
        for (const Document::Change& c : groupStart_)
            if (doc.contains(c.key) && doc.hotSpot(c.key) != c.rec)
                back.push_back(c);
        if (!back.empty())
            doc.cancelDrag(groupStart_);
    } else if (moved && selected_ >= 0 && doc.hotSpot(selected_) != dragStart_) {
        doc.cancelDrag(selectedKey_, dragStart_);
    }
    doc.endMerge();
    if (PictureBox* b = box())
        b->updateOverlay(oldMarker);
    repaintSelection();
    return true;
}

bool EditMode::escape() {
    if (cancelDrag())
        return true;
    // Returning false lets the caller leave the mode when there is no selection to clear.
    if (editor_.document().selection().isEmpty())
        return false;
    lastClick_.reset();
    selectKeys(HotSpotKeys());
    return true;
}

void EditMode::dragBand(const PointerInput& p) {
    const QRect before = bandWidgetRect();
    bandTo_ = pixelOf(p);
    const QRect r = band();
    Document& doc = editor_.document();
    // Rebuilt from the base on each move, so shrinking the band lets hotspots drop out again.
    HotSpotKeys keys = bandBase_;
    for (int i :
         HotSpotsInRect(doc.hotSpots(), r.left(), r.top(), r.right(), r.bottom(), bandRule_))
        keys.insert(doc.keyAt(i));
    // Only a real change is passed on, so the selection signals are not repeated on every move.
    if (keys != doc.selection())
        selectKeys(keys);
    if (PictureBox* b = box())
        b->update(BandSides(before) + BandSides(bandWidgetRect()));
}

void EditMode::dragVertex(const PointerInput& p) {
    Document& doc = editor_.document();
    if (selected_ < 0 || vertex_ < 0)
        return;
    const AreaSize area = doc.area();
    // Holding Shift turns snapping off.
    const SnapMode mode = p.modifiers & Qt::ShiftModifier ? SnapMode::Off : SnapMode::On;
    const QRect oldMarker = markerBounds();
    const QPointF at = pointerAt(p);
    snap_ =
        SnapVertex(doc.hotSpots(), selected_, at.x(), at.y(), pictureDistance(SNAP_DISTANCE), mode);
    // With no snap target, the vertex goes to the pointer's pixel.
    const HSPoint to = snap_ ? snap_->point : HSPoint{pixelOf(p).x(), pixelOf(p).y()};
    HotSpotType rec = doc.hotSpot(selected_);
    const int n = VertexCount(rec);
    // The neighbours wrap around: with 4 vertices, vertex 0 has previous 3 and next 1.
    const int prev = (vertex_ + n - 1) % n, next = (vertex_ + 1) % n;
    const QRect before = vertexBounds(rec, prev, next);
    MoveVertex(rec, vertex_, to, area.width, area.height);
    // A move that MoveVertex left unchanged, such as one against the area's edge, records nothing.
    // The Drag merge gathers the moves of one drag into one step.
    if (rec.Points != doc.hotSpot(selected_).Points)
        doc.changeHotSpot(selectedKey_, rec, Document::Merge::Drag);
    // Only the two edges at the vertex and the marker change.
    const QRect after = vertexBounds(doc.hotSpot(selected_), prev, next);
    const QRect marker = markerBounds();
    if (PictureBox* b = box()) {
        b->updateOverlay(before | after);
        b->updateOverlay(oldMarker | marker);
    }
    // shown_ grows to cover what was drawn, so the next repaintSelection can erase it.
    shown_ |= after | marker;
}

void EditMode::dragBody(const PointerInput& p) {
    Document& doc = editor_.document();
    if (groupStart_.empty())
        return;
    const AreaSize area = doc.area();
    const QPoint at = pixelOf(p);
    // The raw offset from the press pixel, used when nothing snaps.
    int dx = at.x() - pressPixel_.x(), dy = at.y() - pressPixel_.y();
    // The vertex nearest the press snaps to the other hotspots, and takes the rest with it.
    const QRect oldMarker = markerBounds();
    const SnapMode mode = p.modifiers & Qt::ShiftModifier ? SnapMode::Off : SnapMode::On;
    const QPointF pointer = pointerAt(p);
    const QPointF offset = pointer - QPointF(pressPixel_);
    // The anchor is displaced by the pointer's fractional offset from the press pixel, and the
    // snap search leaves the moving hotspots out.
    snap_ = SnapVertex(doc.hotSpots(), moving_, anchor_.X + offset.x(), anchor_.Y + offset.y(),
                       pictureDistance(SNAP_DISTANCE), mode);
    if (snap_) {
        // A snap replaces the raw offset: an anchor at (12,10) snapping to (15,10) gives dx 3 and
        // dy 0.
        dx = snap_->point.X - anchor_.X;
        dy = snap_->point.Y - anchor_.Y;
    }
    // The selection stays in the area as one block, measured from where it was at the press.
    if (groupStart_.size() == 1) {
        // Moves start from the press-time record each time, so clamping at the area's edge does
        // not build up across moves.
        HotSpotType rec = groupStart_.front().rec;
        MovePolygon(rec, dx, dy, area.width, area.height);
        if (rec.Points != doc.hotSpot(groupStart_.front().key).Points)
            doc.changeHotSpot(groupStart_.front().key, rec, Document::Merge::Drag);
    } else {
        std::vector<HotSpotType> starts;
        starts.reserve(groupStart_.size());
        for (const Document::Change& c : groupStart_)
            starts.push_back(c.rec);
        std::vector<int> all(starts.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = int(i);
        // One offset for the whole block, clamped so every member stays inside the area.
        const HSPoint move = ClampedGroupMove(starts, all, dx, dy, area.width, area.height);
        const HotSpotType& first = doc.hotSpot(groupStart_.front().key);
        // The group's current offset, read from the first hotspot's first point. If it already
        // equals the clamped move, no step is recorded.
        const HSPoint now{first.Points[0].X - groupStart_.front().rec.Points[0].X,
                          first.Points[0].Y - groupStart_.front().rec.Points[0].Y};
        if (now.X != move.X || now.Y != move.Y) {
            std::vector<Document::Change> changes;
            changes.reserve(groupStart_.size());
            for (std::size_t i = 0; i < groupStart_.size(); ++i) {
                HotSpotType& rec = starts[i];
                // NumPoints is clamped to 0..MAX_RECORD_POINTS before indexing Points.
                const int n = std::clamp<int>(rec.NumPoints, 0, MAX_RECORD_POINTS);
                for (int k = 0; k < n; ++k) {
                    rec.Points[std::size_t(k)].X += move.X;
                    rec.Points[std::size_t(k)].Y += move.Y;
                }
                changes.push_back({groupStart_[i].key, std::move(rec)});
            }
            doc.changeHotSpots(changes, QStringLiteral("Move %1 Hotspots").arg(groupStart_.size()),
                               Document::Merge::Drag);
        }
    }
    if (PictureBox* b = box())
        b->updateOverlay(oldMarker | markerBounds());
    repaintSelection();
}

void EditMode::doubleClicked(const PointerInput& p) {
    if (p.button != Qt::LeftButton)
        return;
    // The release that follows the double-click must neither select nor end a drag.
    ignoreRelease_ = true;
    drag_ = Drag::None;
    // The first click of the pair may have moved the selection on; the double click is
    // about the hotspot that was selected before it, when it falls on that one.
    int target = selected_;
    if (lastClickBefore_ >= 0 && isOn(lastClickBefore_, p))
        target = lastClickBefore_;
    if (target != selected_)
        select(target);
    lastClick_.reset();
    if (selected_ < 0)
        return;
    const HotSpotType& h = editor_.document().hotSpot(selected_);
    const QPointF at = pointerAt(p);
    // A double-click on a handle does nothing.
    if (HitVertex(h, at.x(), at.y(), pictureDistance(HANDLE_HALF)) >= 0)
        return;
    if (NearestEdge(h, at.x(), at.y(), pictureDistance(EDGE_REACH))) {
        insertVertex(p);
        return;
    }
    // Inside the hotspot but away from its edges, a double-click opens its properties.
    if (isOn(selected_, p))
        openProperties();
}

// ---- changes ----

void EditMode::insertVertex(const PointerInput& p) {
    Document& doc = editor_.document();
    HotSpotType rec = doc.hotSpot(selected_);
    const QPointF at = pointerAt(p);
    const std::optional<EdgeHit> edge =
        NearestEdge(rec, at.x(), at.y(), pictureDistance(EDGE_REACH));
    if (!edge)
        return;
    // The record is only a copy, so a refused insert leaves the document untouched.
    if (InsertVertex(rec, edge->edge, edge->point) == EditResult::TooManyPoints) {
        editor_.services().boxes.show(
            QStringLiteral("This hotspot already has the most points a hotspot can hold (") +
                QString::number(MAX_RECORD_POINTS) + QStringLiteral(")."),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    doc.changeHotSpot(selectedKey_, rec,
                      QStringLiteral("Add Corner to Hotspot \u201C") + Q(Trim(rec.Name)) +
                          QStringLiteral("\u201D"));
    // The new corner sits after the edge's first vertex and becomes the chosen one.
    select(selected_, edge->edge + 1);
}

void EditMode::removeVertex() {
    Document& doc = editor_.document();
    HotSpotType rec = doc.hotSpot(selected_);
    if (RemoveVertex(rec, vertex_) == EditResult::TooFewPoints) {
        editor_.services().boxes.show(
            QStringLiteral("A hotspot needs at least three points; this corner cannot be "
                           "removed."),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // Removing the last corner leaves no corner chosen. Otherwise the same index now names the
    // corner that followed.
    const int next = vertex_ >= VertexCount(rec) ? -1 : vertex_;
    // Repaints while the old handles still define shown_, so the removed handle is erased.
    repaintSelection();
    doc.changeHotSpot(selectedKey_, rec,
                      QStringLiteral("Remove Corner from Hotspot \u201C") + Q(Trim(rec.Name)) +
                          QStringLiteral("\u201D"));
    select(selected_, next);
}

void EditMode::deleteHotSpot() {
    Document& doc = editor_.document();
    const HotSpotKeys keys = doc.selection();
    if (keys.isEmpty())
        return;
    const QString question =
        keys.size() == 1
            ? QStringLiteral("Are you sure you want to delete ") +
                  Q(Trim(doc.hotSpot(*keys.cbegin()).Name)) + QLatin1Char('?')
            : QStringLiteral("Are you sure you want to delete these %1 hotspots?").arg(keys.size());
    // Anything but Yes leaves the hotspots in place.
    if (editor_.services().boxes.show(question, MsgButtons::YesNo, MsgIcon::Question,
                                      QStringLiteral("Warning!")) != MsgResult::Yes)
        return;
    // Deleted while selected, so undo selects them again; they leave the selection as they go.
    doc.deleteHotSpots(keys);
    lastClick_.reset();
}

void EditMode::duplicate() {
    Document& doc = editor_.document();
    const std::vector<int> originals = selectedIndices();
    if (originals.empty())
        return;
    // A full table is reported first; the next check covers copies that would pass the limit.
    if (doc.count() >= kMostHotSpots) {
        editor_.services().boxes.show(QStringLiteral("The file already holds ") +
                                          QString::number(kMostHotSpots) +
                                          QStringLiteral(" hotspots, the most it can."),
                                      MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // With room for 2 more and 3 selected, nothing is copied at all.
    if (doc.count() + int(originals.size()) > kMostHotSpots) {
        editor_.services().boxes.show(
            QStringLiteral("The file holds %1 hotspots; %2 copies would pass the most it can "
                           "hold (%3).")
                .arg(doc.count())
                .arg(originals.size())
                .arg(kMostHotSpots),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    const AreaSize area = doc.area();
    if (originals.size() == 1) {
        const HotSpotType copy = DuplicateHotSpot(doc.data(), originals.front(), DUPLICATE_OFFSET,
                                                  area.width, area.height);
        // A single copy becomes the selected hotspot.
        select(doc.indexOf(doc.addHotSpot(copy, Document::Addition::Duplicate)));
        return;
    }
    // Each copy takes an ID and a name that neither the table nor the copies before it have:
    // they join a scratch table at its end, so the originals keep their places in it.
    HotSpotDocument scratch = doc.data();
    std::vector<HotSpotType> copies;
    copies.reserve(originals.size());
    for (int i : originals) {
        copies.push_back(DuplicateHotSpot(scratch, i, DUPLICATE_OFFSET, area.width, area.height));
        scratch.HotSpots.push_back(copies.back());
    }
    const std::vector<HotSpotKey> keys =
        doc.addHotSpots(copies, QStringLiteral("Duplicate %1 Hotspots").arg(copies.size()),
                        Document::Addition::Duplicate);
    lastClick_.reset();
    selectKeys(HotSpotKeys(keys.begin(), keys.end()));
}

void EditMode::nudge(int dx, int dy) {
    Document& doc = editor_.document();
    const AreaSize area = doc.area();
    // A single hotspot moves alone with MovePolygon. The Nudge merge gathers repeated arrow
    // presses.
    if (selected_ >= 0) {
        HotSpotType rec = doc.hotSpot(selected_);
        MovePolygon(rec, dx, dy, area.width, area.height);
        if (rec.Points != doc.hotSpot(selected_).Points)
            doc.changeHotSpot(selectedKey_, rec, Document::Merge::Nudge);
        return;
    }
    const std::vector<int> group = selectedIndices();
    // A group moves by one shared offset, clamped so the whole block stays in the area. A zero
    // result records nothing.
    const HSPoint move = ClampedGroupMove(doc.hotSpots(), group, dx, dy, area.width, area.height);
    if (move.X == 0 && move.Y == 0)
        return;
    std::vector<Document::Change> changes;
    changes.reserve(group.size());
    for (int i : group) {
        HotSpotType rec = doc.hotSpot(i);
        const int n = std::clamp<int>(rec.NumPoints, 0, MAX_RECORD_POINTS);
        for (int k = 0; k < n; ++k) {
            rec.Points[std::size_t(k)].X += move.X;
            rec.Points[std::size_t(k)].Y += move.Y;
        }
        changes.push_back({doc.keyAt(i), std::move(rec)});
    }
    doc.changeHotSpots(changes, QStringLiteral("Move %1 Hotspots").arg(changes.size()),
                       Document::Merge::Nudge);
}

void EditMode::openProperties() {
    // The selection follows the hotspot to its new place in name order.
    EditHotSpotProperties(editor_.document(), selectedKey_, editor_.services().boxes,
                          editor_.services().help, editor_.dialogParent());
}

// ---- keys ----

bool EditMode::keyPressed(const KeyInput& k) {
    const bool shift = k.modifiers & Qt::ShiftModifier;
    const bool ctrl = k.modifiers & Qt::ControlModifier;
    if (k.key == Qt::Key_Escape) {
        // The first Escape takes back a drag in progress or clears the selection; with
        // neither, it leaves the mode.
        if (!escape())
            editor_.setMode(Mode::None);
        return true;
    }
    // With nothing selected, the edit keys do nothing, but character keys are still kept from the
    // window.
    if (editor_.document().selection().isEmpty())
        return k.character != 0;
    const bool one = selected_ >= 0;
    const int step = shift ? 10 : 1;
    switch (k.key) {
        case Qt::Key_Left:
            nudge(-step, 0);
            return true;
        case Qt::Key_Right:
            nudge(step, 0);
            return true;
        case Qt::Key_Up:
            nudge(0, -step);
            return true;
        case Qt::Key_Down:
            nudge(0, step);
            return true;
        case Qt::Key_Delete:
        // Backspace only removes a corner. Delete removes the chosen corner, or the whole
        // selection when no corner is chosen.
        case Qt::Key_Backspace:
            // Ends any nudge run so that this change is a step of its own.
            editor_.document().endMerge();
            if (one && vertex_ >= 0)
                removeVertex();
            else if (k.key == Qt::Key_Delete)
                deleteHotSpot();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Properties open only for a single selected hotspot.
            editor_.document().endMerge();
            if (one)
                openProperties();
            return true;
        case Qt::Key_D:
            if (ctrl) {
                editor_.document().endMerge();
                duplicate();
                return true;
            }
            break;
        default:
            break;
    }
    // Other characters are the mode's too: they must not reach the window's shortcuts.
    return k.character != 0;
}

}  // namespace hse

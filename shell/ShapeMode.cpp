#include "shell/ShapeMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/HotSpotTesting.h"
#include "editing/PolygonCapture.h"
#include "editing/ViewTransform.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/SnapMarker.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

ShapeMode::ShapeMode(ToolHost& editor) : EditorMode(editor) {}

ShapeMode::~ShapeMode() = default;

int ShapeMode::helpTopic() const {
    return HelpTopic::SHAPES;
}

PictureBox* ShapeMode::box() const {
    return editor_.pictureBox();
}

AreaSize ShapeMode::area() const {
    return editor_.document().area();
}

// ---- the rules ----

bool ShapeMode::HasArea(const std::vector<HSPoint>& corners) {
    if (corners.size() < std::size_t(MIN_AREA_POINTS))
        return false;
    // Twice the signed area (the shoelace sum): zero when every corner lies on one line.
    long long twice = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const HSPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        twice += (long long)a.X * b.Y - (long long)b.X * a.Y;
    }
    return twice != 0;
}

HSPoint ShapeMode::SquareWithinArea(HSPoint anchor, HSPoint pointer, int width, int height) {
    const HSPoint corner = SquareCorner(anchor, pointer);
    const int stepX = corner.X < anchor.X ? -1 : 1, stepY = corner.Y < anchor.Y ? -1 : 1;
    const int roomX = stepX < 0 ? anchor.X : width - 1 - anchor.X;
    const int roomY = stepY < 0 ? anchor.Y : height - 1 - anchor.Y;
    const int side = std::max(0, std::min({std::abs(corner.X - anchor.X), roomX, roomY}));
    return {anchor.X + stepX * side, anchor.Y + stepY * side};
}

std::vector<HSPoint> ShapeMode::Tidied(std::vector<HSPoint> corners, AreaSize area) {
    std::vector<HSPoint> out;
    out.reserve(corners.size());
    for (const HSPoint& c : corners) {
        const HSPoint p = ClampToArea(c, area.width, area.height);
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
    while (out.size() > 1 && out.back() == out.front())
        out.pop_back();
    return out;
}

// ---- entering and leaving ----

void ShapeMode::enter() {
    // No rubber band of an earlier capture is drawn as the pointer moves.
    editor_.state().Drawing = false;
    dragging_ = false;
    moved_ = false;
    snap_.reset();
    shown_.clear();
    PictureBox* b = editor_.ensurePictureWindow()->pictureBox();
    b->SetPointer(PointerShape::Crosshair);
    b->overlayPainter = [this](QPainter& painter, const QRect& dirty) {
        paintMarker(painter, dirty);
    };
    // Cancel leaves the tool; there is nothing for OK to finish, as each drag finishes itself.
    editor_.showFinishButtons(false, true);
    editor_.SetToolbarState(false);
    StatusStrip* status = editor_.statusStrip();
    status->setInstruction(instruction());
    status->setStartPoint(QString());
    status->setPosition(QString());
    status->setPointCount(QString());
    status->showPictureLabels();
    b->setFocus(Qt::OtherFocusReason);
}

void ShapeMode::leave() {
    dragging_ = false;
    moved_ = false;
    clearSnap();
    shown_.clear();
    editor_.showFinishButtons(false, false);
    editor_.ClearPicture();
    if (PictureBox* b = box()) {
        b->overlayPainter = nullptr;
        b->SetPointer(PointerShape::Default);
    }
    editor_.SetToolbarState(true);
    editor_.statusStrip()->showCaptureLabels(false);
    editor_.statusStrip()->setInstruction(QString());
}

// ---- the pointer ----

HSPoint ShapeMode::placeOf(const PointerInput& p) {
    const PictureBox* b = box();
    const QRect before = markerBounds();
    snap_.reset();
    if (b && !(p.modifiers & Qt::ControlModifier)) {
        // Measured from the centre of the screen pixel under the pointer, so the distance is
        // the same number of screen pixels at every zoom.
        const QPointF at = b->view().widgetToPicture(p.widget);
        snap_ = SnapVertex(editor_.document().hotSpots(), -1, at.x(), at.y(),
                           SNAP_DISTANCE / b->zoomFactor(), SnapMode::On);
    }
    const HSPoint pixel =
        snap_ ? snap_->point : HSPoint{int32_t(std::floor(p.x)), int32_t(std::floor(p.y))};
    if (PictureBox* shown = box())
        shown->updateOverlay(before | markerBounds());
    const AreaSize a = area();
    return ClampToArea(pixel, a.width, a.height);
}

void ShapeMode::clearSnap() {
    const QRect before = markerBounds();
    snap_.reset();
    if (PictureBox* b = box())
        b->updateOverlay(before);
}

void ShapeMode::pointerMoved(const PointerInput& p) {
    EditorMode::pointerMoved(p);
    if (dragging_ && !(p.buttons & Qt::LeftButton))
        return;  // the release is on its way
    const HSPoint at = placeOf(p);
    editor_.statusStrip()->setPosition(PolygonCapture::pointText(at.X, at.Y));
    if (!dragging_)
        return;
    if (!moved_ && at == anchor_)
        return;
    moved_ = true;
    followTo(at, p.modifiers);
}

void ShapeMode::followTo(HSPoint at, Qt::KeyboardModifiers modifiers) {
    // Zoomed in, many moves fall in one pixel: the shape changes only when the pixel or the
    // keys that shape it do.
    const Qt::KeyboardModifiers shaping = modifiers & Qt::ShiftModifier;
    if (followed_ && followed_->first == at && followed_->second == shaping)
        return;
    followed_ = std::make_pair(at, shaping);
    follow(at, modifiers);
}

void ShapeMode::pressed(const PointerInput& p) {
    EditorMode::pressed(p);
    if (p.button != Qt::LeftButton || dragging_)
        return;
    clearDrawing();
    anchor_ = placeOf(p);
    dragging_ = true;
    moved_ = false;
    followed_.reset();
    StatusStrip* status = editor_.statusStrip();
    status->setInstruction(instruction());
    status->setStartPoint(PolygonCapture::pointText(anchor_.X, anchor_.Y));
    status->setPosition(PolygonCapture::pointText(anchor_.X, anchor_.Y));
    status->setPointCount(QString());
    begin(anchor_);
}

void ShapeMode::released(const PointerInput& p) {
    if (p.button != Qt::LeftButton || !dragging_)
        return;
    const HSPoint at = placeOf(p);
    if (moved_ || !(at == anchor_)) {
        moved_ = true;
        followTo(at, p.modifiers);
    }
    dragging_ = false;
    clearSnap();
    if (!moved_) {
        // A click: no shape was dragged out.
        clearDrawing();
        editor_.statusStrip()->setStartPoint(QString());
        return;
    }
    finish();
}

void ShapeMode::pointerLeft() {
    if (!dragging_)
        clearSnap();
}

bool ShapeMode::cancelDrag() {
    if (!dragging_)
        return false;
    dragging_ = false;
    moved_ = false;
    clearSnap();
    clearDrawing();
    StatusStrip* status = editor_.statusStrip();
    status->setInstruction(instruction());
    status->setStartPoint(QString());
    status->setPointCount(QString());
    return true;
}

bool ShapeMode::keyPressed(const KeyInput& k) {
    if (k.key == Qt::Key_Escape) {
        // The first Escape takes back a drag in progress; the next one leaves the tool.
        if (!cancelDrag())
            editor_.setMode(Mode::None);
        return true;
    }
    return k.character != 0;
}

// ---- finishing ----

void ShapeMode::finish() {
    const ShapePolygon made = result();
    const std::vector<HSPoint> corners = Tidied(made.points, area());
    clearDrawing();
    StatusStrip* status = editor_.statusStrip();
    if (!HasArea(corners)) {
        status->setPointCount(QString());
        status->setInstruction(QStringLiteral(
            "The shape has no area to be a hotspot.\nDrag across the area the hotspot is to "
            "cover."));
        return;
    }
    // The polygon as it will be stored stays drawn while the dialog asks for its name.
    showOutline(corners);
    showPointCount(int(corners.size()));
    status->setInstruction(
        QStringLiteral("%1 points, within %2 px").arg(corners.size()).arg(made.error, 0, 'f', 1));
    if (!addNewHotSpot(corners, true)) {
        // The tool stays for another drag.
        clearDrawing();
        status->setInstruction(instruction());
        status->setStartPoint(QString());
        status->setPointCount(QString());
    }
}

// ---- drawing ----

void ShapeMode::drawOutline(const std::vector<HSPoint>& corners) {
    PictureBox* b = box();
    if (!b || corners.size() < 2)
        return;
    // A line is drawn once: closed, its two segments would invert the same pixels back.
    DrawPolygon(*b, corners.data(), int(corners.size()) - 1, corners.size() > 2);
}

void ShapeMode::showOutline(std::vector<HSPoint> corners) {
    corners = Tidied(std::move(corners), area());
    if (corners == shown_)
        return;
    // Drawing the old outline again takes it away, pixel for pixel.
    drawOutline(shown_);
    drawOutline(corners);
    shown_ = std::move(corners);
}

void ShapeMode::clearDrawing() {
    shown_.clear();
    editor_.ClearPicture();
}

void ShapeMode::showPointCount(int count) {
    editor_.statusStrip()->setPointCount(QString::fromStdString(PlainText(count)));
}

// ---- the snap marker ----

QPoint ShapeMode::widgetPixel(HSPoint v) const {
    const PictureBox* b = box();
    if (!b)
        return {v.X, v.Y};
    const ViewTransform& view = b->view();
    const HSPoint c = view.overlayPoint(v);
    return QPoint(c.X, c.Y) - view.offset();
}

QRect ShapeMode::markerBounds() const {
    if (!snap_)
        return {};
    const QPoint w = widgetPixel(snap_->point);
    return {w.x() - 8, w.y() - 8, 17, 17};
}

void ShapeMode::paintMarker(QPainter& painter, const QRect& dirty) const {
    if (!snap_ || !markerBounds().intersects(dirty))
        return;
    // The marker Edit mode shows where a dragged corner snaps: a diamond round the place, with
    // a dot on a corner.
    painter.save();
    painter.setClipRect(dirty);
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintSnapMarker(painter, widgetPixel(snap_->point), snap_->kind == SnapTarget::Kind::Vertex);
    painter.restore();
}

}  // namespace hse

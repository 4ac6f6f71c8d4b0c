/*
 * While Test mode runs, a hover helper installs itself as the picture box's overlay painter. On
 * each new picture pixel under the pointer it asks the document which hotspots cover it, and
 * outlines the first of them. setHovered repaints only the old and new outline rectangles and
 * writes the name to the status strip. start must come before pointerAt and pointerGone, which do
 * nothing while inactive; stop removes the painter and clears both the outline and the name.
 */
#include "shell/TestHover.h"

#include <algorithm>

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QPen>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "shell/PictureBox.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

// The hover outline's colour: apart from the inverted outlines of every hotspot.
const QColor HoverColour(255, 140, 0);

int OutlinePoints(const HotSpotType& h) {
    // The count is bounded by both the record limit and the real vector size: NumPoints 12 with 10
    // points gives 10, and a negative NumPoints gives 0, so indexing Points stays in range.
    return std::clamp<int>(h.NumPoints, 0, std::min<int>(MAX_RECORD_POINTS, int(h.Points.size())));
}

}  // namespace

// Forgetting the pixel makes the next pointerAt test even the same pixel as before.
void TestHover::start() {
    active_ = true;
    havePixel_ = false;
    hovered_ = -1;
    if (PictureBox* box = editor_.pictureBox())
        box->overlayPainter = [this](QPainter& painter, const QRect&) { paint(painter); };
    editor_.statusStrip()->setHoverName(QString());
}

void TestHover::stop() {
    if (!active_)
        return;
    setHovered(-1);
    active_ = false;
    if (PictureBox* box = editor_.pictureBox())
        box->overlayPainter = nullptr;
    editor_.statusStrip()->setHoverName(QString());
}

void TestHover::pointerAt(double x, double y) {
    if (!active_)
        return;
    // Positions are rounded with RoundHalfEven, so 10.5 gives 10 and 11.5 gives 12, and any
    // position within a picture pixel shares one lookup.
    const QPoint pixel(int(RoundHalfEven(x)), int(RoundHalfEven(y)));
    if (havePixel_ && pixel == pixel_)
        return;
    pixel_ = pixel;
    havePixel_ = true;
    const std::vector<int> hits = HotSpotsAtPixel(editor_.document().hotSpots(), pixel.x(),
                                                  pixel.y(), NeverWinning::Excluded);
    // Only the first hit is outlined; an empty result clears the hover.
    setHovered(hits.empty() ? -1 : hits.front());
}

void TestHover::pointerGone() {
    if (!active_)
        return;
    havePixel_ = false;
    setHovered(-1);
}

void TestHover::setHovered(int index) {
    if (index == hovered_)
        return;
    // The old rectangle is invalidated before hovered_ changes and the new one after, so both the
    // vanished and the new outline get repainted.
    PictureBox* box = editor_.pictureBox();
    if (box)
        box->updateOverlay(outlineRect(hovered_));
    hovered_ = index;
    if (box)
        box->updateOverlay(outlineRect(hovered_));
    const Document& doc = editor_.document();
    editor_.statusStrip()->setHoverName(
        index < 0 ? QString()
                  : QStringLiteral("Pointer over: ") +
                        QString::fromStdString(doc.hotSpot(index).Name).trimmed());
}

// The bounding box of the hotspot's points in widget pixels, grown by one pixel on each side, so
// the invalidated area covers the whole one-pixel pen line.
QRect TestHover::outlineRect(int index) const {
    PictureBox* box = editor_.pictureBox();
    // An index of −1 or one past a document that shrank gives an empty rectangle, which
    // updateOverlay is handed as is.
    if (!box || index < 0 || index >= int(editor_.document().hotSpots().size()))
        return QRect();
    const HotSpotType& h = editor_.document().hotSpot(index);
    const ViewTransform& view = box->view();
    QRect r;
    for (int i = 0; i < OutlinePoints(h); ++i) {
        const HSPoint p = view.overlayPoint(h.Points[i]);
        r |= QRect(QPoint(p.X, p.Y) - view.offset(), QSize(1, 1));
    }
    return r.adjusted(-1, -1, 1, 1);
}

void TestHover::paint(QPainter& painter) const {
    PictureBox* box = editor_.pictureBox();
    if (!box || hovered_ < 0 || hovered_ >= int(editor_.document().hotSpots().size()))
        return;
    const HotSpotType& h = editor_.document().hotSpot(hovered_);
    const ViewTransform& view = box->view();
    QPen pen(HoverColour);
    pen.setCosmetic(true);
    pen.setWidth(1);
    // save and restore keep the pen and antialiasing change from leaking into whatever else the
    // overlay painter draws.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    const int count = OutlinePoints(h);
    // Each point is joined to the next, so a hotspot with fewer than two outline points draws
    // nothing.
    for (int i = 0; i + 1 < count; ++i) {
        const HSPoint a = view.overlayPoint(h.Points[i]);
        const HSPoint b = view.overlayPoint(h.Points[i + 1]);
        painter.drawLine(QPoint(a.X, a.Y) - view.offset(), QPoint(b.X, b.Y) - view.offset());
    }
    painter.restore();
}

}  // namespace hse

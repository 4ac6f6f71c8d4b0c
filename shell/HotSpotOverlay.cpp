#include "shell/HotSpotOverlay.h"

#include <algorithm>

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/PictureBox.h"

namespace hse {

namespace {

// One hotspot's outline and fill; n corners mapped to content coordinates in `corners`.
void PaintOne(QPainter& painter, const QPolygon& corners, bool enabled, bool selected) {
    QPen pen(selected ? HotSpotLook::SelectedOutline : HotSpotLook::Outline, 0);
    pen.setStyle(enabled ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    if (corners.size() > 2) {
        painter.setBrush(selected ? HotSpotLook::SelectedFill : HotSpotLook::Fill);
        painter.drawPolygon(corners);
    } else if (corners.size() == 2) {
        painter.drawLine(corners[0], corners[1]);
    } else if (corners.size() == 1) {
        painter.drawPoint(corners[0]);
    }
}

}  // namespace

void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRect& area) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPolygon corners;
    std::vector<int> selected;
    const auto draw = [&](int index, bool emphasised) {
        const HotSpotType& h = hotSpots[std::size_t(index)];
        const int n = VertexCount(h);
        if (n <= 0)
            return;
        corners.resize(n);
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (int i = 0; i < n; ++i) {
            const HSPoint c = view.overlayPoint(h.Points[std::size_t(i)]);
            corners[i] = QPoint(c.X, c.Y);
            left = std::min(left, c.X);
            right = std::max(right, c.X);
            top = std::min(top, c.Y);
            bottom = std::max(bottom, c.Y);
        }
        // Hotspots wholly outside the area cost no drawing.
        if (right < area.left() || left > area.right() || bottom < area.top() ||
            top > area.bottom())
            return;
        PaintOne(painter, corners, h.Enabled, emphasised);
    };
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        if (isSelected && isSelected(i))
            selected.push_back(i);
        else
            draw(i, false);
    }
    for (int i : selected)
        draw(i, true);
    painter.restore();
}

HotSpotLayer::HotSpotLayer(const Document& document, QObject* parent)
    : QObject(parent), document_(document) {
    connect(&document_, &Document::hotSpotAdded, this, &HotSpotLayer::hotSpotTouched);
    connect(&document_, &Document::hotSpotChanged, this,
            [this](HotSpotKey key, HotSpotChanges) { hotSpotTouched(key); });
    connect(&document_, &Document::hotSpotRemoved, this, [this](HotSpotKey key, int) {
        const QRect was = bounds_.take(key);
        if (shown_)
            repaintPicture(was);
    });
    connect(&document_, &Document::hotSpotsReset, this, [this] {
        rememberBounds();
        if (shown_ && box_)
            box_->update();
    });
    connect(&document_, &Document::selectionChanged, this, [this](const HotSpotKeys&) {
        // The selected hotspots are drawn last, over the others: the whole view changes.
        if (shown_ && box_)
            box_->update();
    });
}

HotSpotLayer::~HotSpotLayer() {
    if (box_)
        box_->setUnderlay({});
}

void HotSpotLayer::attach(PictureBox* box) {
    if (box_ == box)
        return;
    if (box_)
        box_->setUnderlay({});
    box_ = box;
    install();
}

void HotSpotLayer::setShown(bool shown) {
    if (shown_ == shown)
        return;
    shown_ = shown;
    install();
}

void HotSpotLayer::install() {
    if (!box_)
        return;
    if (shown_) {
        box_->setUnderlay([this](QPainter& painter, const QRect& area) {
            const Document& doc = document_;
            const HotSpotKeys& selection = doc.selection();
            PaintHotSpots(
                painter, doc.hotSpots(),
                [&](int index) {
                    return !selection.isEmpty() && selection.contains(doc.keyAt(index));
                },
                box_->view(), area);
        });
    } else {
        box_->setUnderlay({});
    }
    rememberBounds();
    box_->update();
}

void HotSpotLayer::rememberBounds() {
    bounds_.clear();
    const Document& doc = document_;
    for (int i = 0; i < doc.count(); ++i)
        bounds_.insert(doc.keyAt(i), boundsOf(doc.hotSpot(i)));
}

QRect HotSpotLayer::boundsOf(const HotSpotType& h) const {
    const int n = VertexCount(h);
    QRect r;
    for (int i = 0; i < n; ++i)
        r |= QRect(h.Points[std::size_t(i)].X, h.Points[std::size_t(i)].Y, 1, 1);
    return r;
}

void HotSpotLayer::hotSpotTouched(HotSpotKey key) {
    if (!shown_ || !box_ || !document_.contains(key))
        return;
    const QRect now = boundsOf(document_.hotSpot(key));
    const QRect was = bounds_.value(key);
    bounds_.insert(key, now);
    repaintPicture(was | now);
}

void HotSpotLayer::repaintPicture(const QRect& pictureRect) {
    if (!box_ || pictureRect.isNull())
        return;
    // A screen pixel around it: the outline of a zoomed view sits at the middle of a block.
    box_->update(box_->view().pictureRectToWidget(pictureRect).adjusted(-2, -2, 2, 2));
}

}  // namespace hse

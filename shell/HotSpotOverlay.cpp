#include "shell/HotSpotOverlay.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include <QAction>
#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QSettings>

#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "shell/PictureBox.h"

namespace hse {

namespace {

// Rows of the tallest fill drawn in one go.
constexpr int TallestFill = 90;

// One hotspot's outline with the painter's pen: its `count` corners mapped to content
// coordinates, followed by the first again. A closed line with a cosmetic pen, which the
// painter draws by its fast path (a polygon's outline goes through its stroker).
void PaintOutline(QPainter& painter, const QPoint* corners, int count) {
    if (count > 2)
        painter.drawPolyline(corners, count + 1);
    else if (count == 2)
        painter.drawLine(corners[0], corners[1]);
    else if (count == 1)
        painter.drawPoint(corners[0]);
}

}  // namespace

HotSpotShapes::Entry& HotSpotShapes::entry(int index, const HotSpotType& h) {
    Entry& e = entries_[std::size_t(index)];
    if (e.measured && trusted_)
        return e;
    const int n = std::max(0, VertexCount(h));
    const bool enabled = h.Enabled != 0;
    // The corners compared as bytes: a point is two 32-bit numbers and nothing between them.
    static_assert(sizeof(HSPoint) == 2 * sizeof(std::int32_t));
    if (e.measured && e.shape.enabled == enabled && e.corners.size() == std::size_t(n) &&
        (n == 0 || std::memcmp(e.corners.data(), h.Points.data(), sizeof(HSPoint) * n) == 0))
        return e;
    e.corners.assign(h.Points.begin(), h.Points.begin() + n);
    e.shape.enabled = enabled;
    e.shape.bounds = QRect();
    if (n > 0) {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (const HSPoint& p : e.corners) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        e.shape.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    e.measured = true;
    e.mapped = false;
    return e;
}

const HotSpotShapes::Shape& HotSpotShapes::measured(int index, const HotSpotType& h) {
    return entry(index, h).shape;
}

const HotSpotShapes::Shape& HotSpotShapes::mapped(int index, const HotSpotType& h,
                                                  const ViewTransform& view) {
    const Zoom z = view.zoom();
    if (z.num != zoom_.num || z.den != zoom_.den) {
        for (Entry& e : entries_)
            e.mapped = false;
        zoom_ = z;
    }
    Entry& e = entry(index, h);
    if (e.mapped)
        return e.shape;
    e.mapped = true;
    std::vector<QPoint>& out = e.shape.outline;
    out.clear();
    e.shape.box = QRect();
    if (e.corners.empty())
        return e.shape;
    // Whole steps map a coordinate with a multiplication; other zooms go through the view.
    const auto map = [&view, z](int p) {
        if (z.num == z.den)
            return p;
        const std::int64_t q = std::int64_t(p) * z.num;
        if (z.den == 1)
            return int(std::clamp<std::int64_t>(q + (z.num - 1) / 2, INT_MIN, INT_MAX));
        if (z.num < z.den)
            return int(q >= 0 ? q / z.den : -((-q + z.den - 1) / z.den));
        return view.overlayCoordinate(p);
    };
    // Corners that fall on the same screen pixel as the one before are kept once.
    out.reserve(e.corners.size() + 1);
    for (const HSPoint& p : e.corners) {
        const QPoint at(map(p.X), map(p.Y));
        if (out.empty() || out.back() != at)
            out.push_back(at);
    }
    int m = int(out.size());
    if (m > 1 && out[std::size_t(m) - 1] == out[0])
        --m;
    // A corner on the straight line between its neighbours, as many are where a small view
    // maps a round outline's corners to neighbouring screen pixels, changes no pixel of the
    // fill or the outline: without it the painter has fewer edges to go through.
    if (m > 3) {
        int kept = 1;
        for (int i = 1; i < m; ++i) {
            const QPoint a = out[std::size_t(kept) - 1], b = out[std::size_t(i)],
                         c = out[std::size_t((i + 1) % m)];
            const QPoint ab = b - a, bc = c - b;
            const bool straight =
                ab.x() * bc.y() == ab.y() * bc.x() && ab.x() * bc.x() + ab.y() * bc.y() > 0;
            if (!straight)
                out[std::size_t(kept++)] = b;
        }
        m = kept;
    }
    out.resize(std::size_t(m));
    QPoint topLeft = out[0], bottomRight = out[0];
    for (const QPoint& p : out) {
        topLeft = QPoint(std::min(topLeft.x(), p.x()), std::min(topLeft.y(), p.y()));
        bottomRight = QPoint(std::max(bottomRight.x(), p.x()), std::max(bottomRight.y(), p.y()));
    }
    out.push_back(out[0]);
    e.shape.box = QRect(topLeft, bottomRight);
    return e.shape;
}

void HotSpotShapes::resize(int count) {
    if (entries_.size() != std::size_t(std::max(count, 0)))
        trusted_ = false;
    entries_.resize(std::size_t(std::max(count, 0)));
}

void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRegion& area, HotSpotShapes* shapes) {
    if (area.isEmpty())
        return;
    HotSpotShapes kept;
    HotSpotShapes& cache = shapes ? *shapes : kept;
    cache.resize(int(hotSpots.size()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect within = area.boundingRect();
    // The picture pixels the area shows, with a pixel around them: a hotspot wholly outside
    // costs a look at its box and no drawing.
    const QRect pictureArea =
        view.widgetRectToPicture(within.translated(-view.offset())).adjusted(-1, -1, 1, 1);
    // An area of several rectangles (the places a drag changed) leaves out the hotspots
    // between them too.
    const bool sparse = area.rectCount() > 1;
    std::vector<const HotSpotShapes::Shape*> shown;
    std::vector<int> selected;
    const auto map = [&](int index) {
        const HotSpotType& h = hotSpots[std::size_t(index)];
        const QRect& b = cache.measured(index, h).bounds;
        if (b.isNull() || !b.intersects(pictureArea))
            return;
        const HotSpotShapes::Shape& s = cache.mapped(index, h, view);
        // One screen pixel around the outline: the pen may reach it.
        if (s.outline.empty() || (sparse && !area.intersects(s.box.adjusted(-1, -1, 1, 1))))
            return;
        shown.push_back(&s);
    };
    // A group's fills first, then its outlines over them, the solid ones and then the dashed
    // ones: the painter's pen and brush change a few times a paint, not for every hotspot,
    // and each change costs more than the few pixels a small hotspot covers.
    const auto paintGroup = [&](bool emphasised) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(emphasised ? HotSpotLook::SelectedFill : HotSpotLook::Fill);
        for (const HotSpotShapes::Shape* s : shown) {
            const int count = int(s->outline.size()) - 1;
            if (count < 3)
                continue;
            const QPoint* corners = s->outline.data();
            if (s->box.height() < TallestFill) {
                painter.drawPolygon(corners, count);
                continue;
            }
            // The painter hands a fill of many rows to threads of its own, whose start costs
            // more here than the fill: a tall one is filled in bands of fewer rows, those the
            // area shows.
            for (int band = s->box.top(); band <= s->box.bottom(); band += TallestFill) {
                if (band > within.bottom() || band + TallestFill <= within.top())
                    continue;
                painter.save();
                painter.setClipRect(QRect(s->box.left(), band, s->box.width(), TallestFill),
                                    Qt::IntersectClip);
                painter.drawPolygon(corners, count);
                painter.restore();
            }
        }
        painter.setBrush(Qt::NoBrush);
        for (const bool enabled : {true, false}) {
            QPen pen(emphasised ? HotSpotLook::SelectedOutline : HotSpotLook::Outline, 0);
            pen.setStyle(enabled ? Qt::SolidLine : Qt::DashLine);
            painter.setPen(pen);
            for (const HotSpotShapes::Shape* s : shown)
                if (s->enabled == enabled)
                    PaintOutline(painter, s->outline.data(), int(s->outline.size()) - 1);
        }
        shown.clear();
    };
    for (int i = 0; i < int(hotSpots.size()); ++i) {
        if (isSelected && isSelected(i))
            selected.push_back(i);
        else
            map(i);
    }
    paintGroup(false);
    for (int i : selected)
        map(i);
    paintGroup(true);
    // Every place was measured above, and so checked against its hotspot.
    cache.tableChecked();
    painter.restore();
}

HotSpotLayer::HotSpotLayer(const Document& document, QAction& show, QObject* parent)
    : QObject(parent), document_(document), show_(show) {
    connect(&show_, &QAction::toggled, this, [this](bool on) {
        if (settings_)
            settings_->setValue(QStringLiteral("view/showHotSpots"), on);
        update();
    });
    connect(&document_, &Document::hotSpotAdded, this, &HotSpotLayer::hotSpotTouched);
    connect(&document_, &Document::hotSpotChanged, this,
            [this](HotSpotKey key, HotSpotChanges) { hotSpotTouched(key); });
    connect(&document_, &Document::hotSpotRemoved, this, [this](HotSpotKey key, int) {
        shapes_.tableChanged();
        const QRect was = drawn_.take(key).bounds;
        if (shown_)
            repaintPicture(was);
    });
    connect(&document_, &Document::hotSpotsReset, this, [this] {
        shapes_.tableChanged();
        rememberBounds();
        if (shown_ && box_)
            box_->update();
    });
    connect(&document_, &Document::selectionChanged, this, &HotSpotLayer::selectionChanged);
    // The places a step touched are repainted together once the table has changed: a step
    // that moves many hotspots repaints them in one pass, not one pass each.
    connect(&document_, &Document::tableChanged, this, [this] {
        shapes_.tableChanged();
        flush();
    });
}

HotSpotLayer::~HotSpotLayer() {
    if (box_)
        box_->setUnderlay({});
}

void HotSpotLayer::useSettings(QSettings* settings) {
    settings_ = settings;
    if (settings)
        show_.setChecked(settings->value(QStringLiteral("view/showHotSpots"), false).toBool());
}

void HotSpotLayer::followMode(Mode mode) {
    mode_ = mode;
    update();
}

void HotSpotLayer::update() {
    const bool asked = show_.isChecked();
    setShown(mode_ == Mode::Edit || IsShapeTool(mode_) ||
             ((mode_ == Mode::Create || mode_ == Mode::Scissors || mode_ == Mode::None) && asked));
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
        box_->setUnderlay([this](QPainter& painter, const QRegion& area) {
            const Document& doc = document_;
            const HotSpotKeys& selection = doc.selection();
            PaintHotSpots(
                painter, doc.hotSpots(),
                [&](int index) {
                    return !selection.isEmpty() && selection.contains(doc.keyAt(index));
                },
                box_->view(), area, &shapes_);
        });
    } else {
        box_->setUnderlay({});
    }
    rememberBounds();
    box_->update();
}

void HotSpotLayer::rememberBounds() {
    drawn_.clear();
    selection_ = document_.selection();
    const Document& doc = document_;
    for (int i = 0; i < doc.count(); ++i)
        drawn_.insert(doc.keyAt(i), drawnOf(doc.hotSpot(i)));
}

HotSpotLayer::Drawn HotSpotLayer::drawnOf(const HotSpotType& h) {
    Drawn d;
    const int n = VertexCount(h);
    d.corners.assign(h.Points.begin(), h.Points.begin() + std::max(0, n));
    d.enabled = h.Enabled != 0;
    if (!d.corners.empty()) {
        int left = d.corners[0].X, right = left, top = d.corners[0].Y, bottom = top;
        for (const HSPoint& p : d.corners) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        d.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return d;
}

void HotSpotLayer::hotSpotTouched(HotSpotKey key) {
    shapes_.tableChanged();
    if (!shown_ || !box_ || !document_.contains(key))
        return;
    Drawn now = drawnOf(document_.hotSpot(key));
    const auto found = drawn_.constFind(key);
    QRect changed = now.bounds;
    if (found != drawn_.cend()) {
        const Drawn& was = *found;
        const std::size_t n = now.corners.size();
        std::size_t movedCorners = 0;
        if (was.corners.size() == n)
            for (std::size_t i = 0; i < n && movedCorners <= MostCornersTraced; ++i)
                movedCorners += was.corners[i] != now.corners[i];
        if (was.enabled == now.enabled && was.corners.size() == n && n > 0 &&
            movedCorners <= MostCornersTraced) {
            // Moved corners change the outline and the fill only between their neighbours,
            // before and after: a dragged corner repaints its two edges' box, not the shape's.
            changed = QRect();
            for (std::size_t i = 0; i < n; ++i) {
                if (was.corners[i] == now.corners[i])
                    continue;
                for (const std::size_t j : {(i + n - 1) % n, i, (i + 1) % n})
                    for (const HSPoint p : {was.corners[j], now.corners[j]})
                        changed |= QRect(p.X, p.Y, 1, 1);
            }
        } else {
            changed |= was.bounds;
        }
    }
    drawn_.insert(key, std::move(now));
    repaintPicture(changed);
}

void HotSpotLayer::selectionChanged(const HotSpotKeys& selection) {
    // A hotspot that comes into the selection or leaves it is drawn anew over its own box,
    // with what lies under and over it there; the rest of the view stays.
    if (shown_ && box_) {
        // Many at once (Select All) repaint the view; their boxes would only add up to it.
        std::vector<QRect> boxes;
        for (HotSpotKey key : selection)
            if (!selection_.contains(key))
                boxes.push_back(drawn_.value(key).bounds);
        for (HotSpotKey key : selection_)
            if (!selection.contains(key))
                boxes.push_back(drawn_.value(key).bounds);
        if (boxes.size() > std::size_t(MostRepaintRects)) {
            pending_ = QRegion();
            box_->update();
        } else {
            for (const QRect& r : boxes)
                repaintPicture(r);
        }
    }
    selection_ = selection;
    flush();
}

void HotSpotLayer::repaintPicture(const QRect& pictureRect) {
    if (!box_ || pictureRect.isNull())
        return;
    // A screen pixel around it: the outline of a zoomed view sits at the middle of a block.
    pending_ += box_->view().pictureRectToWidget(pictureRect).adjusted(-2, -2, 2, 2);
}

void HotSpotLayer::flush() {
    if (pending_.isEmpty())
        return;
    if (box_) {
        // Past a few places, one rectangle round them all costs less than a pass for each.
        if (pending_.rectCount() > MostRepaintRects)
            box_->update(pending_.boundingRect());
        else
            box_->update(pending_);
    }
    pending_ = QRegion();
}

}  // namespace hse

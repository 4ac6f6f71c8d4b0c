#include "shell/HotSpotOverlay.h"

#include <algorithm>
#include <climits>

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

std::vector<QRect> HotSpotBounds(const std::vector<HotSpotType>& hotSpots) {
    std::vector<QRect> bounds;
    bounds.reserve(hotSpots.size());
    for (const HotSpotType& h : hotSpots) {
        const int n = VertexCount(h);
        if (n <= 0) {
            bounds.emplace_back();
            continue;
        }
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (int i = 0; i < n; ++i) {
            const HSPoint p = h.Points[std::size_t(i)];
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        bounds.emplace_back(QPoint(left, top), QPoint(right, bottom));
    }
    return bounds;
}

void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRect& area, const std::vector<QRect>* bounds) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    std::vector<int> selected;
    // The picture pixels the area shows, with a pixel around them: a hotspot wholly outside
    // costs a look at its points and no drawing.
    const QRect pictureArea =
        view.widgetRectToPicture(area.translated(-view.offset())).adjusted(-1, -1, 1, 1);
    // Each picture row and column the area shows, and a margin around it, is mapped once a
    // paint, however many corners share it; corners further out are mapped each time.
    const QRect mappedArea = pictureArea.adjusted(-64, -64, 64, 64);
    std::vector<int> xs(std::size_t(std::max(0, mappedArea.width())), INT_MIN);
    std::vector<int> ys(std::size_t(std::max(0, mappedArea.height())), INT_MIN);
    const auto mapped = [&](std::vector<int>& known, int origin, int p) {
        const int at = p - origin;
        if (at < 0 || std::size_t(at) >= known.size())
            return view.overlayCoordinate(p);
        int& m = known[std::size_t(at)];
        if (m == INT_MIN)
            m = view.overlayCoordinate(p);
        return m;
    };
    // Each shown hotspot's corners mapped to the view, one after another in one buffer, each
    // followed by its first again (for its outline); corners that fall on the same screen
    // pixel as the one before are kept once.
    struct Shown {
        int first;
        int count;
        bool enabled;
        QRect box;  // of the corners
    };
    std::vector<Shown> shown;
    std::vector<QPoint> points;
    const auto map = [&](int index) {
        const HotSpotType& h = hotSpots[std::size_t(index)];
        const int n = VertexCount(h);
        if (n <= 0)
            return;
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        if (bounds && std::size_t(index) < bounds->size()) {
            const QRect& b = (*bounds)[std::size_t(index)];
            left = b.left();
            top = b.top();
            right = b.right();
            bottom = b.bottom();
        } else {
            for (int i = 0; i < n; ++i) {
                const HSPoint p = h.Points[std::size_t(i)];
                left = std::min(left, p.X);
                right = std::max(right, p.X);
                top = std::min(top, p.Y);
                bottom = std::max(bottom, p.Y);
            }
        }
        if (right < pictureArea.left() || left > pictureArea.right() ||
            bottom < pictureArea.top() || top > pictureArea.bottom())
            return;
        const std::size_t first = points.size();
        points.resize(first + std::size_t(n) + 1);
        QPoint* out = points.data() + first;
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const HSPoint p = h.Points[std::size_t(i)];
            const QPoint at(mapped(xs, mappedArea.left(), p.X), mapped(ys, mappedArea.top(), p.Y));
            if (m == 0 || out[m - 1] != at)
                out[m++] = at;
        }
        if (m > 1 && out[m - 1] == out[0])
            --m;
        // A corner on the straight line between its neighbours, as many are where a small
        // view maps a round outline's corners to neighbouring screen pixels, changes no pixel
        // of the fill or the outline: without it the painter has fewer edges to go through.
        if (m > 3) {
            int kept = 1;
            for (int i = 1; i < m; ++i) {
                const QPoint a = out[kept - 1], b = out[i], c = out[(i + 1) % m];
                const QPoint ab = b - a, bc = c - b;
                const bool straight =
                    ab.x() * bc.y() == ab.y() * bc.x() && ab.x() * bc.x() + ab.y() * bc.y() > 0;
                if (!straight)
                    out[kept++] = b;
            }
            m = kept;
        }
        QPoint topLeft = out[0], bottomRight = out[0];
        for (int i = 1; i < m; ++i) {
            topLeft = QPoint(std::min(topLeft.x(), out[i].x()), std::min(topLeft.y(), out[i].y()));
            bottomRight = QPoint(std::max(bottomRight.x(), out[i].x()),
                                 std::max(bottomRight.y(), out[i].y()));
        }
        out[m] = out[0];
        points.resize(first + std::size_t(m) + 1);
        shown.push_back({int(first), m, h.Enabled != 0, QRect(topLeft, bottomRight)});
    };
    // A group's fills first, then its outlines over them, the solid ones and then the dashed
    // ones: the painter's pen and brush change a few times a paint, not for every hotspot,
    // and each change costs more than the few pixels a small hotspot covers.
    const auto paintGroup = [&](bool emphasised) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(emphasised ? HotSpotLook::SelectedFill : HotSpotLook::Fill);
        for (const Shown& s : shown) {
            if (s.count < 3)
                continue;
            const QPoint* corners = points.data() + s.first;
            if (s.box.height() < TallestFill) {
                painter.drawPolygon(corners, s.count);
                continue;
            }
            // The painter hands a fill of many rows to threads of its own, whose start costs
            // more here than the fill: a tall one is filled in bands of fewer rows.
            for (int top = s.box.top(); top <= s.box.bottom(); top += TallestFill) {
                painter.save();
                painter.setClipRect(QRect(s.box.left(), top, s.box.width(), TallestFill),
                                    Qt::IntersectClip);
                painter.drawPolygon(corners, s.count);
                painter.restore();
            }
        }
        painter.setBrush(Qt::NoBrush);
        for (const bool enabled : {true, false}) {
            QPen pen(emphasised ? HotSpotLook::SelectedOutline : HotSpotLook::Outline, 0);
            pen.setStyle(enabled ? Qt::SolidLine : Qt::DashLine);
            painter.setPen(pen);
            for (const Shown& s : shown)
                if (s.enabled == enabled)
                    PaintOutline(painter, points.data() + s.first, s.count);
        }
        shown.clear();
        points.clear();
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
        const QRect was = drawn_.take(key).bounds;
        if (shown_)
            repaintPicture(was);
    });
    connect(&document_, &Document::hotSpotsReset, this, [this] {
        rememberBounds();
        if (shown_ && box_)
            box_->update();
    });
    connect(&document_, &Document::selectionChanged, this, &HotSpotLayer::selectionChanged);
    // The places a step touched are repainted together once the table has changed: a step
    // that moves many hotspots repaints them in one pass, not one pass each.
    connect(&document_, &Document::tableChanged, this, [this] {
        boundsStale_ = true;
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
        box_->setUnderlay([this](QPainter& painter, const QRect& area) {
            const Document& doc = document_;
            const HotSpotKeys& selection = doc.selection();
            // The boxes serve every rectangle of every paint until the table changes.
            if (boundsStale_) {
                bounds_ = HotSpotBounds(doc.hotSpots());
                boundsStale_ = false;
            }
            PaintHotSpots(
                painter, doc.hotSpots(),
                [&](int index) {
                    return !selection.isEmpty() && selection.contains(doc.keyAt(index));
                },
                box_->view(), area, &bounds_);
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

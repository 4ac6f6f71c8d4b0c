#include "editing/EdgeCapture.h"

#include <cmath>
#include <cstdlib>

#include "core/NumberText.h"

namespace hse {

namespace {

HSPoint Rounded(double x, double y) {
    return {int32_t(RoundHalfEven(x)), int32_t(RoundHalfEven(y))};
}

QString CountText(int n) {
    return QString::fromStdString(PlainText(n));
}

bool IsUnitStep(HSPoint from, HSPoint to) {
    return std::abs(to.X - from.X) <= 1 && std::abs(to.Y - from.Y) <= 1;
}

}  // namespace

std::vector<HSPoint> EdgeCapture::Runs(const std::vector<HSPoint>& course) {
    std::vector<HSPoint> points;
    points.reserve(course.size());
    for (const HSPoint& p : course)
        if (points.empty() || !(points.back() == p))
            points.push_back(p);
    if (points.size() <= 2)
        return points;
    // A run of equal one-pixel steps is one line: a line along a row, a column or a diagonal
    // covers exactly the pixels of its steps.
    std::vector<HSPoint> runs{points.front()};
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const HSPoint a = points[i - 1], b = points[i], c = points[i + 1];
        const bool straightOn =
            IsUnitStep(a, b) && b.X - a.X == c.X - b.X && b.Y - a.Y == c.Y - b.Y;
        if (!straightOn)
            runs.push_back(b);
    }
    runs.push_back(points.back());
    return runs;
}

std::vector<HSPoint> EdgeCapture::pathTo(HSPoint target, Segment segment) {
    const HSPoint anchor = anchors_.back().at;
    if (anchor == target)
        return {anchor};
    if (segment == Segment::Straight)
        return {anchor, target};
    // The anchor's map is made when a course first needs it, so straight segments cost none.
    if (!started_) {
        course_.startAt(anchor);
        started_ = true;
    }
    std::vector<HSPoint> course = course_.courseTo(target);
    if (course.empty() || !(course.front() == anchor))
        course.insert(course.begin(), anchor);
    if (!(course.back() == target))
        course.push_back(target);
    return Runs(course);
}

void EdgeCapture::draw(const std::vector<HSPoint>& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        surface_.InvertLine(path[i - 1], path[i]);
}

void EdgeCapture::startLive(Segment segment) {
    started_ = false;
    live_ = pathTo(pointer_, segment);
    draw(live_);
}

void EdgeCapture::pointerMove(double x, double y, Segment segment) {
    pointer_ = Rounded(x, y);
    pointerSegment_ = segment;
    if (!anchors_.empty() && open_) {
        draw(live_);
        live_ = pathTo(pointer_, segment);
        draw(live_);
    }
    view_.setPositionText(PolygonCapture::pointText(x, y));
}

bool EdgeCapture::press(PolygonCapture::Button button, double x, double y, Segment segment) {
    const HSPoint at = Rounded(x, y);
    pointer_ = at;
    pointerSegment_ = segment;
    if (!open_)
        return false;
    const bool right = button == PolygonCapture::Button::Right;
    // Closing needs a segment to close: with one anchor, neither the right button nor a
    // click beside the anchor makes a polygon.
    if (right && anchors_.size() < 2)
        return false;
    bool closing = right;
    if (anchors_.size() >= 2) {
        const HSPoint first = anchors_.front().at;
        const double d = std::hypot(x - first.X, y - first.Y);
        closing = closing || d <= PolygonCapture::CLOSE_DISTANCE;
    }
    if (closing) {
        // The live segment gives way to the one that ends exactly on the first anchor.
        draw(live_);
        std::vector<HSPoint> path = pathTo(anchors_.front().at, segment);
        draw(path);
        anchors_.push_back({anchors_.front().at, std::move(path)});
        live_.clear();
        open_ = false;
        view_.setOkEnabled(true);
        view_.setPointsText(CountText(anchorCount()));
        view_.setConnectText(QStringLiteral("Connected"));
        surface_.SetPointer(PointerShape::Default);
        return true;
    }
    if (anchors_.empty()) {
        anchors_.push_back({at, {}});
        view_.setStartText(PolygonCapture::pointText(at.X, at.Y));
    } else {
        // The live segment drawn by the last move normally ends here already and now stands
        // as the new edge; a press with no move before it, or with Shift changed, redraws it.
        std::vector<HSPoint> path = pathTo(at, segment);
        if (path != live_) {
            draw(live_);
            draw(path);
        }
        anchors_.push_back({at, std::move(path)});
    }
    started_ = false;
    live_ = {at};
    view_.setPointsText(CountText(anchorCount()));
    if (anchors_.size() > 1 && !view_.isOkEnabled())
        view_.setOkEnabled(true);
    return false;
}

void EdgeCapture::takeBack() {
    if (anchors_.size() > 1 && !open_) {
        // Reopened: the closing anchor stays as the last one and tracing goes on from it.
        open_ = true;
        view_.setConnectText(QStringLiteral("Unconnected"));
        view_.setPointsText(CountText(anchorCount()));
        startLive(pointerSegment_);
    } else if (anchors_.size() > 1) {
        draw(live_);
        draw(anchors_.back().path);
        anchors_.pop_back();
        startLive(pointerSegment_);
        view_.setPointsText(CountText(anchorCount()));
    } else if (anchors_.size() == 1) {
        draw(live_);
        anchors_.clear();
        live_.clear();
        view_.setPointsText(QString());
        view_.setPositionText(QString());
        view_.setStartText(QString());
    }
    if (anchors_.size() <= 1 && open_)
        view_.setOkEnabled(false);
}

std::vector<HSPoint> EdgeCapture::outline() const {
    std::vector<HSPoint> points;
    for (const Anchor& a : anchors_) {
        if (points.empty()) {
            points.push_back(a.at);
            continue;
        }
        for (std::size_t i = 1; i < a.path.size(); ++i)
            if (!(points.back() == a.path[i]))
                points.push_back(a.path[i]);
    }
    return points;
}

}  // namespace hse

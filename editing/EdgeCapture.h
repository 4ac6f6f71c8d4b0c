#pragma once

#include <vector>

#include "core/HotSpotTypes.h"
#include "editing/DrawingSurface.h"
#include "editing/PolygonCapture.h"

namespace hse {

// Where a traced segment runs from its anchor to a target: along the picture's edges. Making a
// point the anchor may take a while (a map of the paths around it); each course from it
// afterwards is quick.
class EdgeCourse {
public:
    virtual ~EdgeCourse() = default;
    virtual void startAt(HSPoint anchor) = 0;
    // The course from the anchor to `target`, both ends included, as pixels each beside the
    // one before (or a straight join where the picture offers no edge).
    virtual std::vector<HSPoint> courseTo(HSPoint target) = 0;
};

// Capturing a polygon whose edges follow the picture: clicks place anchors, and the segment
// from the last anchor to the pointer runs along the strongest edges between them (or
// straight, while Shift is held). Closing (near the first anchor or with the right button),
// taking back a step, the status labels and OK follow polygon capture; everything is drawn in
// invert mode, so each path is erased by drawing it again. The traced outline can hold many
// more points than a record; the caller brings it within the record's points.
class EdgeCapture {
public:
    enum class Segment { FollowEdges, Straight };

    EdgeCapture(DrawingSurface& surface, CaptureView& view, EdgeCourse& course)
        : surface_(surface), view_(view), course_(course) {}

    // The pointer moved to (x, y), in picture pixels: the live segment follows it.
    void pointerMove(double x, double y, Segment segment);
    // A button pressed at (x, y): a new anchor, or the polygon closed. True when it closed.
    bool press(PolygonCapture::Button button, double x, double y, Segment segment);
    // Escape: a closed polygon is reopened (the closing anchor stays, and tracing goes on
    // from it); otherwise the last anchor and its segment are taken back.
    void takeBack();

    bool isOpen() const { return open_; }
    // Anchors placed, the closing one included (the first anchor again).
    int anchorCount() const { return int(anchors_.size()); }
    // The traced outline's vertices in order from the first anchor, with no point repeated
    // where two straight runs meet; a closed outline ends at the first anchor again.
    std::vector<HSPoint> outline() const;
    // The live segment as drawn: from the last anchor to the pointer.
    const std::vector<HSPoint>& livePath() const { return live_; }

    // The vertices of a course: the first and last point and each point where the direction
    // of the one-pixel steps changes. Drawn as lines, they cover exactly the course's pixels.
    static std::vector<HSPoint> Runs(const std::vector<HSPoint>& course);

private:
    struct Anchor {
        HSPoint at;
        std::vector<HSPoint> path;  // the vertices from the anchor before, empty for the first
    };

    std::vector<HSPoint> pathTo(HSPoint target, Segment segment);
    void draw(const std::vector<HSPoint>& path);
    // Makes the last anchor the start of the courses and draws the live segment to the pointer.
    void startLive(Segment segment);

    DrawingSurface& surface_;
    CaptureView& view_;
    EdgeCourse& course_;
    std::vector<Anchor> anchors_;
    std::vector<HSPoint> live_;
    HSPoint pointer_{};
    Segment pointerSegment_ = Segment::FollowEdges;
    bool open_ = true;
    // Whether the course starts at the last anchor yet.
    bool started_ = false;
};

}  // namespace hse

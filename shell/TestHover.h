#pragma once

#include <QPoint>
#include <QRect>

class QPainter;

namespace hse {

class ToolHost;

// Test mode's hover: the hotspot a click at the pointer would hit is outlined over the picture
// in a colour of its own, one screen pixel wide at every zoom, and its name shows in the status
// strip. The hit is found again only when the pointer reaches another picture pixel.
class TestHover {
public:
    explicit TestHover(ToolHost& editor) : editor_(editor) {}

    void start();
    void stop();
    // The pointer at a picture position (as the picture box's signals give it).
    void pointerAt(double x, double y);
    // The pointer has left the picture: nothing is outlined or named until it comes back.
    void pointerGone();
    // The hotspot outlined now, or -1.
    int hovered() const { return hovered_; }

private:
    void paint(QPainter& painter) const;
    // The widget rectangle the outline of hotspot `index` covers (empty for -1).
    QRect outlineRect(int index) const;
    void setHovered(int index);

    ToolHost& editor_;
    bool active_ = false;
    QPoint pixel_{-1, -1};
    bool havePixel_ = false;
    int hovered_ = -1;
};

}  // namespace hse

/*
 * Handles picture-box events while a hotspot polygon is drawn, keeping its points in the shared
 * CaptureState and drawing on the surface only with InvertLine, so a second identical call erases
 * a line. pointerMove moves the rubber band from the last point to the pointer, press adds or
 * closes through AddPoint and updates the status labels, and keyPress lets Escape reopen, drop a
 * point or clear. Each handler first erases what the stored state says is drawn, then changes the
 * state and draws again, so MouseX/MouseY must always hold the pointer position the current band
 * was drawn to.
 */
#include "editing/PolygonCapture.h"

#include <cmath>

#include "core/NumberText.h"

namespace hse {

namespace {

// Incoming positions are doubles in picture pixels; stored points and the pointer are kept as
// whole pixels.
HSPoint Rounded(double x, double y) {
    return {int32_t(RoundHalfEven(x)), int32_t(RoundHalfEven(y))};
}

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

QString PolygonCapture::pointText(double x, double y) {
    return Text(SignedText(x)) + QLatin1Char(',') + Text(SignedText(y));
}

bool PolygonCapture::AddPoint(double x, double y) {
    const HSPoint mouse{s_.MouseX, s_.MouseY};
    bool closed = false;
    // Distance from the press to the first point. It is used only once LastPoint > 0, so an old
    // Pts[0] on the very first press is ignored. Example: first point (10, 10), press at (12, 14)
    // gives sqrt(4 + 16) = 4.47, more than CLOSE_DISTANCE, so a new point is added.
    const double d =
        std::sqrt((x - s_.Pts[0].X) * (x - s_.Pts[0].X) + (y - s_.Pts[0].Y) * (y - s_.Pts[0].Y));
    if (s_.LastPoint >= MAX_POINTS) {
        // The buffer is full: Escape reopened a polygon whose closing copy already stands in
        // the last entry. Nothing more fits, so the press closes the polygon again.
        surface_.InvertLine(s_.Pts[s_.LastPoint], mouse);
        surface_.InvertLine(s_.Pts[s_.LastPoint], s_.Pts[0]);
        view_.setOkEnabled(true);
        return true;
    }
    // Closing: erase the band to the pointer, draw the edge back to the first point, and store a
    // copy of Pts[0] as the new last point. When the last point already sits at MAX_POINTS - 1,
    // the press closes instead of adding, so the copy lands at MAX_POINTS; that is the case the
    // full-buffer branch above meets after an Escape reopens.
    if (s_.LastPoint > 0 && (d <= CLOSE_DISTANCE || s_.LastPoint == MAX_POINTS - 1)) {
        surface_.InvertLine(s_.Pts[s_.LastPoint], mouse);
        surface_.InvertLine(s_.Pts[s_.LastPoint], s_.Pts[0]);
        s_.LastPoint += 1;
        s_.Pts[s_.LastPoint] = s_.Pts[0];
        view_.setOkEnabled(true);
        closed = true;
    } else {
        // The rubber band drawn by the last pointer move now stands as the new edge.
        s_.LastPoint += 1;
        s_.Pts[s_.LastPoint] = Rounded(x, y);
    }
    // The warning comes once, exactly when the point count reaches MAX_POINTS - 4. After the box
    // is gone, pending events run and the outline is drawn afresh from the state.
    if (s_.LastPoint == MAX_POINTS - 5) {
        boxes_.show(QStringLiteral("Warning. The Maximum number of points for a hotspot is ") +
                        Text(SignedText(MAX_POINTS)) +
                        QStringLiteral(".  You currently have defined ") +
                        Text(SignedText(MAX_POINTS - 5)) + QStringLiteral(" points."),
                    MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("WARNING!"));
        view_.processEvents();
        redrawAll();
    }
    return closed;
}

// Requires LastPoint >= 0. Because the surface is cleared first, each inverted line comes out
// drawn: every edge, then the band to the stored pointer.
void PolygonCapture::redrawAll() {
    surface_.Clear();
    // Edges are drawn in the direction they were first drawn, so that a later Escape erases
    // exactly the pixels drawn here.
    for (int i = 1; i <= s_.LastPoint; ++i)
        surface_.InvertLine(s_.Pts[i - 1], s_.Pts[i]);
    surface_.InvertLine(s_.Pts[s_.LastPoint], HSPoint{s_.MouseX, s_.MouseY});
}

void PolygonCapture::pointerMove(double x, double y, bool creating) {
    const HSPoint p = Rounded(x, y);
    // The band is moved only while a point exists and the polygon is open; otherwise only the
    // pointer is tracked, so the next band starts from the right place.
    if (s_.LastPoint >= 0 && s_.Drawing) {
        surface_.InvertLine(s_.Pts[s_.LastPoint], HSPoint{s_.MouseX, s_.MouseY});
        s_.MouseX = p.X;
        s_.MouseY = p.Y;
        surface_.InvertLine(s_.Pts[s_.LastPoint], p);
    } else {
        s_.MouseX = p.X;
        s_.MouseY = p.Y;
    }
    if (creating)
        view_.setPositionText(pointText(x, y));
}

void PolygonCapture::press(Button button, double x, double y, bool creating) {
    // The right button passes the first point itself, so d is 0 and the polygon closes once it has
    // a second point.
    if (creating && s_.Drawing) {
        const bool closed =
            button == Button::Right ? AddPoint(s_.Pts[0].X, s_.Pts[0].Y) : AddPoint(x, y);
        s_.Drawing = !closed;
        if (s_.LastPoint == 0)
            view_.setStartText(pointText(s_.Pts[0].X, s_.Pts[0].Y));
        // The count is LastPoint + 1, so after closing it includes the copy of the first point.
        view_.setPointsText(Text(PlainText(s_.LastPoint + 1)));
        if (s_.LastPoint > 0 && !view_.isOkEnabled())
            view_.setOkEnabled(true);
        if (!s_.Drawing) {
            view_.setConnectText(QStringLiteral("Connected"));
            surface_.SetPointer(PointerShape::Default);
        }
    }
    // The press position becomes the stored pointer in every mode, not only while drawing.
    const HSPoint p = Rounded(x, y);
    s_.MouseX = p.X;
    s_.MouseY = p.Y;
}

void PolygonCapture::keyPress(int key, bool creating) {
    const HSPoint mouse{s_.MouseX, s_.MouseY};
    if (creating && key == KEY_ESCAPE) {
        // Reopen keeps LastPoint, so the count still includes the closing copy. The closing edge
        // is erased and the band to the pointer is drawn again.
        if (s_.LastPoint > 0 && !s_.Drawing) {
            // Reopen: the closing copy of the first point stays as the last point.
            surface_.InvertLine(s_.Pts[s_.LastPoint], s_.Pts[0]);
            surface_.InvertLine(s_.Pts[s_.LastPoint], mouse);
            s_.Drawing = true;
            view_.setConnectText(QStringLiteral("Unconnected"));
            view_.setPointsText(Text(PlainText(s_.LastPoint + 1)));
        } else if (s_.LastPoint > 0 && s_.Drawing) {
            surface_.InvertLine(s_.Pts[s_.LastPoint], mouse);
            surface_.InvertLine(s_.Pts[s_.LastPoint - 1], s_.Pts[s_.LastPoint]);
            s_.LastPoint -= 1;
            surface_.InvertLine(s_.Pts[s_.LastPoint], mouse);
            view_.setPointsText(Text(PlainText(s_.LastPoint + 1)));
        } else if (s_.LastPoint == 0 && s_.Drawing) {
            surface_.InvertLine(s_.Pts[0], mouse);
            s_.LastPoint = -1;
            view_.setPointsText(QString());
            view_.setPositionText(QString());
            view_.setStartText(QString());
        }
    }
    // With at most one point and the polygon open there is nothing to accept. For example, an
    // Escape that takes LastPoint from 1 to 0 disables OK again.
    if (creating && s_.LastPoint <= 0 && s_.Drawing)
        view_.setOkEnabled(false);
}

}  // namespace hse

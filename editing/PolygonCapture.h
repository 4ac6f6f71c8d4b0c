#pragma once

#include <QString>

#include "editing/CaptureState.h"
#include "editing/DrawingSurface.h"
#include "platform/MessageBoxes.h"

namespace hse {

// What polygon capture shows outside the picture: the status labels of the main window and
// its OK button.
class CaptureView {
public:
    virtual ~CaptureView() = default;
    virtual void setStartText(const QString& text) = 0;     // lblStart
    virtual void setPositionText(const QString& text) = 0;  // lblPosition
    virtual void setPointsText(const QString& text) = 0;    // lblPoints
    virtual void setConnectText(const QString& text) = 0;   // lblConnect
    virtual bool isOkEnabled() const = 0;                   // cmdOK
    virtual void setOkEnabled(bool enabled) = 0;
    // Lets pending window events run.
    virtual void processEvents() = 0;
};

// Capturing a polygon on the picture box: points placed by clicks, a rubber band from the last
// point to the pointer, closing near the first point or with the right button, Escape taking
// back a step. Everything is drawn in invert mode, so each segment is erased by drawing it
// again. The object only binds the state, the surface and the view for one event.
class PolygonCapture {
public:
    enum class Button { Left = 1, Right = 2, Middle = 4 };
    static constexpr int KEY_ESCAPE = 27;
    // A click within this distance of the first point closes the polygon.
    static constexpr double CLOSE_DISTANCE = 3.0;

    PolygonCapture(CaptureState& state, DrawingSurface& surface, CaptureView& view,
                   MessageBoxes& boxes)
        : s_(state), surface_(surface), view_(view), boxes_(boxes) {}

    // Adds a point at (x, y), or closes the polygon; true when it closed the polygon.
    bool AddPoint(double x, double y);

    // Pointer moved over the picture box; `creating` is true in Create mode.
    void pointerMove(double x, double y, bool creating);
    // A button pressed on the picture box (the hit test of Test mode is the caller's).
    void press(Button button, double x, double y, bool creating);
    // A character key pressed on the picture box.
    void keyPress(int key, bool creating);

    // Text of a point for the status labels: " 10, 20".
    static QString pointText(double x, double y);

private:
    void redrawAll();

    CaptureState& s_;
    DrawingSurface& surface_;
    CaptureView& view_;
    MessageBoxes& boxes_;
};

}  // namespace hse

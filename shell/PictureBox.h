#pragma once

#include <functional>

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QWidget>

#include "editing/DrawingSurface.h"
#include "editing/InvertLayer.h"
#include "shell/PictureRenderer.h"
#include "shell/PointerInput.h"

namespace hse {

// picPicture: the picture under the hotspots with a persistent invert-drawing layer over it.
// The picture itself is never changed by drawing; each repaint composes the two for the area
// that needs it. Its size is the document's area, which the main window keeps it at; with
// auto-size on, a picture assigned through the main window sets that area.
class PictureBox : public QWidget, public DrawingSurface {
    Q_OBJECT
public:
    // Design size of the box, in pixels.
    static constexpr int DESIGN_WIDTH = 85;
    static constexpr int DESIGN_HEIGHT = 32;

    explicit PictureBox(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    void setAutoSize(bool on) { autoSize_ = on; }
    bool autoSize() const { return autoSize_; }
    // Sets the size in pixels; the drawn segments are cleared.
    void setBoxSize(int width, int height);

    void InvertLine(HSPoint a, HSPoint b) override;
    void Clear() override;
    void SetPointer(PointerShape shape) override;

    const InvertLayer& layer() const { return layer_; }

    // The view of the picture. Signals and the mappings below speak in picture pixels; the
    // widget's own coordinates are screen pixels. At 1x the two are the same.
    double zoomFactor() const { return view_.zoom().factor(); }
    // The widget position of a picture position (pixel-centre units: pixel (x, y) covers
    // x..x+1 and y..y+1).
    QPointF toWidget(QPointF picture) const;
    QPointF toPicture(QPointF widget) const;
    const ViewTransform& view() const { return view_; }
    // The area's size in picture pixels (the widget is that size only at 1x).
    QSize areaSize() const { return QSize(layer_.width(), layer_.height()); }
    // Changes the zoom; the offset is the caller's (the picture window sizes the box and sets
    // it). Drawn segments stay, and are shown at the new zoom.
    void setZoom(Zoom zoom);
    // Sets the scroll offset, clamped to the zoomed picture; emits offsetChanged on a change.
    void setOffset(QPoint offset);

    // Paints what the current mode shows over the picture in screen space (vertex handles,
    // snap markers, hover outlines), after the picture and its drawn segments, for the widget
    // rectangle being repainted. The painter's coordinates are the widget's. Modes call
    // updateOverlay with the widget rectangles their marks cover when those change.
    std::function<void(QPainter& painter, const QRect& dirty)> overlayPainter;
    // Draws between the picture and the drawn segments (every hotspot's outline and fill), in
    // content coordinates, once for each repaint over all the places it covers; the segments
    // stay on top, exactly as without it. Repaints.
    void setUnderlay(PictureRenderer::RegionUnderlay underlay) {
        renderer_.setRegionUnderlay(std::move(underlay));
        update();
    }
    void updateOverlay(const QRect& widgetRect) { update(widgetRect); }

    // Runs for every key pressed on the box with the character it produces (Escape is 27; 0
    // for none, or with Ctrl or Alt held); true when the key was used. A key that produces
    // a character is always taken; any other key the handler leaves goes on to the window.
    std::function<bool(const KeyInput& key)> keyHandler;

signals:
    // The pointer events that reach the mode, each whole (a pan takes its own).
    void pointerMoved(const PointerInput& p);
    void buttonPressed(const PointerInput& p);
    void buttonReleased(const PointerInput& p);
    // After the press that a double-click also is.
    void doubleClicked(const PointerInput& p);
    // Ctrl+wheel over the box: one step in or out at a widget position.
    void zoomRequested(ZoomStep step, QPointF widgetAnchor);
    // The zoom the box shows changed.
    void zoomChanged(Zoom zoom);
    void offsetChanged(QPoint offset);
    // The pointer has left the box.
    void pointerLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void scheduleRepaint();
    // The event as the signals give it: its position in picture pixels and on the screen, its
    // button, the buttons held and the modifiers.
    PointerInput pointerInput(const QMouseEvent* event) const;
    bool panning() const { return panButton_ != Qt::NoButton; }

    QImage picture_;
    InvertLayer layer_;
    PictureRenderer renderer_{layer_};
    QRegion pending_;
    bool repaintQueued_ = false;
    bool autoSize_ = true;
    ViewTransform view_;
    // Middle-button or Space + left drag moves the view instead of reaching the mode.
    bool spaceHeld_ = false;
    Qt::MouseButton panButton_ = Qt::NoButton;
    QPointF panFrom_;
    QCursor cursorBeforePan_;
    int wheelSteps_ = 0;
};

}  // namespace hse

#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

#include "editing/DrawingSurface.h"
#include "editing/InvertLayer.h"

namespace hse {

// picPicture: the picture under the hotspots with a persistent invert-drawing layer over it.
// The picture itself is never changed by drawing; each repaint composes the two for the area
// that needs it. With auto-size on, the box takes the size of each picture assigned to it.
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

signals:
    void pointerMoved(Qt::MouseButtons buttons, double x, double y);
    void buttonPressed(Qt::MouseButton button, double x, double y);
    // A key that produces a character; Escape is 27.
    void characterTyped(int character);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRepaint();

    QImage picture_;
    InvertLayer layer_;
    QRegion pending_;
    bool repaintQueued_ = false;
    bool autoSize_ = true;
};

}  // namespace hse

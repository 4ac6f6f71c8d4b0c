#pragma once

#include <QMdiSubWindow>
#include <QPointF>

#include "editing/ViewTransform.h"

class QScrollBar;

namespace hse {

class PictureBox;
class QVImage;

// frmPicture: the child window of the main window that holds the picture box and the decoder
// instance qvimgPicture. Closing it discards it with its picture and drawings; the editor
// creates it anew, from its design, on next use.
//
// The zoom is a view setting of this window. At actual size the box is the picture's size and
// so is the window's inner area; zoomed, the box is at most the workspace's size and the
// window's own scroll bars move the view over the zoomed picture, so no widget is ever as
// large as a zoomed picture.
class PictureWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit PictureWindow(QWidget* parent = nullptr);

    PictureBox* pictureBox() const { return box_; }
    QVImage* decoder() const { return decoder_; }

    // Sizes the window so that its inner area exactly holds the picture box, places the box at
    // 0,0, centres the window in `area` (at 0 on an axis where it is larger) and shows it.
    // Zoomed, the box shows as much of the picture as `area` holds, with scroll bars for the
    // rest.
    void fitTo(const QSize& area);

    Zoom zoom() const;
    // Zooms keeping the picture point under `boxAnchor` (box coordinates) where it is on the
    // screen (the wheel): the window shows the part of the zoomed picture that falls within
    // the workspace, made smaller where it would reach past the workspace's edge.
    void zoomAt(Zoom zoom, QPointF boxAnchor);
    // The menu's zoom items: the picture point at the middle of the view stays at its middle,
    // and the window is centred (see recentre).
    void zoomTo(Zoom zoom);
    // Lays the window out for its zoom in the workspace as it is now: centred on each axis
    // where it is smaller than the workspace; where the zoomed picture is larger, the window
    // fills the workspace and scrolls. Zoomed, the picture point at the middle of the view stays
    // there; at actual size, where the workspace scrolls the window, it stays scrolled as it was.
    void recentre();
    // The largest level at which the whole picture fits the workspace.
    Zoom fitLevel() const;

private:
    // Sizes the window and the box for the current zoom within area; positions it at `left`,
    // `top` when it fits there.
    void layoutFor(const QSize& area, QPoint place, bool centre);
    QSize workspaceSize() const;
    // The picture point at the middle of the view, and the layout that puts it there again.
    QPointF viewMiddle() const;
    void centreOn(QPointF middle);
    // At actual size: scrolls a window larger than the workspace so that the picture point is
    // at the workspace point where it can.
    void scrollActualSize(QPointF picture, QPointF workspacePoint);
    QSize frameSize() const;
    void syncScrollBars();

    QWidget* inner_ = nullptr;
    PictureBox* box_ = nullptr;
    QVImage* decoder_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    QScrollBar* vertical_ = nullptr;
};

}  // namespace hse

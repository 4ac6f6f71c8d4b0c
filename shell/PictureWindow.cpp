#include "shell/PictureWindow.h"

#include <utility>

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QStyle>

#include "platform/QVImage.h"
#include "shell/PictureBox.h"

namespace hse {

PictureWindow::PictureWindow(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("frmPicture"));
    // A fixed single border with a title bar and no minimise, maximise or close box.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setOption(QMdiSubWindow::RubberBandResize, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());

    inner_ = new QWidget(this);
    inner_->setObjectName(QStringLiteral("frmPictureClient"));
    box_ = new PictureBox(inner_);
    box_->move(0, 4);  // the design place; fitting moves it to 0,0
    // The decoder instance is never shown; it only decodes for the picture box.
    decoder_ = new QVImage(inner_);
    decoder_->setObjectName(QStringLiteral("qvimgPicture"));
    decoder_->hide();
    horizontal_ = new QScrollBar(Qt::Horizontal, inner_);
    horizontal_->setObjectName(QStringLiteral("hsbPicture"));
    horizontal_->hide();
    vertical_ = new QScrollBar(Qt::Vertical, inner_);
    vertical_->setObjectName(QStringLiteral("vsbPicture"));
    vertical_->hide();
    for (QScrollBar* bar : {horizontal_, vertical_})
        bar->setFocusPolicy(Qt::NoFocus);
    connect(horizontal_, &QScrollBar::valueChanged, this,
            [this](int x) { box_->setOffset(QPoint(x, box_->view().offset().y())); });
    connect(vertical_, &QScrollBar::valueChanged, this,
            [this](int y) { box_->setOffset(QPoint(box_->view().offset().x(), y)); });
    connect(box_, &PictureBox::offsetChanged, this, [this] { syncScrollBars(); });
    connect(box_, &PictureBox::zoomRequested, this, [this](ZoomStep step, QPointF anchor) {
        zoomAt(ViewTransform::nextLevel(zoom(), step), anchor);
    });
    setWidget(inner_);
    resize(105, 110);  // design size 1575x1650 twips
    hide();
}

QSize PictureWindow::frameSize() const {
    // The frame is what the window adds around its inner area: its border and title bar.
    const QMargins m = contentsMargins();
    QSize frame(m.left() + m.right(), m.top() + m.bottom());
    if (frame.isNull())
        frame = size() - widget()->size();
    return frame;
}

QSize PictureWindow::workspaceSize() const {
    if (QMdiArea* area = mdiArea())
        return area->viewport()->size();
    return size();
}

Zoom PictureWindow::zoom() const {
    return box_->view().zoom();
}

void PictureWindow::fitTo(const QSize& area) {
    ensurePolished();
    layoutFor(area, QPoint(), true);
    show();
}

void PictureWindow::layoutFor(const QSize& area, QPoint place, bool centre) {
    const QSize frame = frameSize();
    box_->show();
    box_->move(0, 0);
    QSize boxSize = box_->areaSize();
    bool hBar = false;
    bool vBar = false;
    if (!box_->view().isActualSize()) {
        // Zoomed: as much of the content as the workspace holds, with bars for the rest.
        const QSize content = box_->view().contentSize();
        const QSize room = (area - frame).expandedTo(QSize(1, 1));
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        hBar = content.width() > room.width();
        vBar = content.height() > room.height() - (hBar ? bar : 0);
        hBar = content.width() > room.width() - (vBar ? bar : 0);
        boxSize = QSize(qMin(content.width(), room.width() - (vBar ? bar : 0)),
                        qMin(content.height(), room.height() - (hBar ? bar : 0)))
                      .expandedTo(QSize(1, 1));
        horizontal_->setGeometry(0, boxSize.height(), boxSize.width(), bar);
        vertical_->setGeometry(boxSize.width(), 0, bar, boxSize.height());
    }
    box_->resize(boxSize);
    horizontal_->setVisible(hBar);
    vertical_->setVisible(vBar);
    const QSize innerSize =
        boxSize + QSize(vBar ? vertical_->width() : 0, hBar ? horizontal_->height() : 0);
    inner_->setFixedSize(innerSize);
    const QSize outer = innerSize + frame;
    setFixedSize(outer);
    int left = 0;
    int top = 0;
    if (centre) {
        left = outer.width() > area.width() ? 0 : (area.width() - outer.width()) / 2;
        top = outer.height() > area.height() ? 0 : (area.height() - outer.height()) / 2;
    } else {
        left = qMax(0, qMin(place.x(), area.width() - outer.width()));
        top = qMax(0, qMin(place.y(), area.height() - outer.height()));
    }
    move(left, top);
    box_->setOffset(box_->view().offset());
    syncScrollBars();
}

void PictureWindow::syncScrollBars() {
    const QSize content = box_->view().contentSize();
    const QPoint offset = box_->view().offset();
    const QSignalBlocker hb(horizontal_);
    const QSignalBlocker vb(vertical_);
    horizontal_->setRange(0, qMax(0, content.width() - box_->width()));
    horizontal_->setPageStep(box_->width());
    horizontal_->setSingleStep(qMax(1, box_->width() / 20));
    horizontal_->setValue(offset.x());
    vertical_->setRange(0, qMax(0, content.height() - box_->height()));
    vertical_->setPageStep(box_->height());
    vertical_->setSingleStep(qMax(1, box_->height() / 20));
    vertical_->setValue(offset.y());
}

void PictureWindow::zoomAt(Zoom zoom, QPointF boxAnchor) {
    const ViewTransform before = box_->view();
    if (before.zoom() == zoom)
        return;
    // The picture point under the anchor, and where the anchor is on the workspace.
    const QPointF picture = (boxAnchor + QPointF(before.offset())) / before.zoom().factor();
    const QPoint boxInWindow = box_->mapTo(this, QPoint(0, 0));
    const QPointF screen = boxAnchor + QPointF(boxInWindow) + QPointF(pos());
    box_->setZoom(zoom);
    const QSize area = workspaceSize();
    const QPointF content = picture * zoom.factor();
    const QPoint want = (screen - content).toPoint() - boxInWindow;
    // The window shows the part of the zoomed picture, placed so that the point stays under
    // the pointer, that falls within the workspace: where the picture would reach past an
    // edge, the window stops there and the view scrolls, instead of the window being pushed
    // back and carrying the point away. It keeps a quarter of the workspace at least, so that
    // it never shrinks to a sliver at an edge.
    const QSize whole = box_->view().contentSize() + frameSize();
    auto span = [](int start, int length, int room) {
        int from = qMax(0, start);
        int to = qMin(room, start + length);
        const int least = qMin(room / 4, length);
        if (to - from < least) {
            from = qMax(0, qMin(from, to - least));
            to = qMin(room, from + least);
        }
        return std::pair{from, to};
    };
    const auto [left, right] = span(want.x(), whole.width(), area.width());
    const auto [top, bottom] = span(want.y(), whole.height(), area.height());
    layoutFor(QSize(right - left, bottom - top), QPoint(0, 0), false);
    move(left, top);
    const QPointF anchor = screen - QPointF(boxInWindow) - QPointF(pos());
    box_->setOffset(QPoint(qRound(content.x() - anchor.x()), qRound(content.y() - anchor.y())));
    syncScrollBars();
    scrollActualSize(picture, screen);
}

void PictureWindow::scrollActualSize(QPointF picture, QPointF workspacePoint) {
    if (!box_->view().isActualSize())
        return;
    // At actual size the window holds the whole picture and the workspace scrolls it: on an
    // axis where the window is larger than the workspace, it is moved (scrolled) so that the
    // picture point is at workspacePoint, as far as the window still covers the workspace.
    const QSize room = workspaceSize();
    const QPointF boxInWindow(box_->mapTo(this, QPoint(0, 0)));
    const QPointF want = workspacePoint - boxInWindow - picture;
    auto place = [](double wanted, int current, int length, int room) {
        if (length <= room)
            return current;
        return qBound(room - length, qRound(wanted), 0);
    };
    move(place(want.x(), x(), width(), room.width()),
         place(want.y(), y(), height(), room.height()));
}

QPointF PictureWindow::viewMiddle() const {
    QPointF middle(box_->width() / 2.0, box_->height() / 2.0);
    // At actual size a window larger than the workspace is scrolled by it: on such an axis the
    // middle of the view is the picture point at the middle of the workspace.
    if (QMdiArea* area = mdiArea(); area && box_->view().isActualSize()) {
        const QSize room = area->viewport()->size();
        const QPointF centre = QPointF(box_->mapFrom(area->viewport(), QPoint(0, 0))) +
                               QPointF(room.width() / 2.0, room.height() / 2.0);
        if (width() > room.width())
            middle.setX(qBound(0.0, centre.x(), double(box_->width())));
        if (height() > room.height())
            middle.setY(qBound(0.0, centre.y(), double(box_->height())));
    }
    return box_->toPicture(middle);
}

void PictureWindow::centreOn(QPointF middle) {
    layoutFor(workspaceSize(), QPoint(), true);
    const double factor = zoom().factor();
    box_->setOffset(QPoint(qRound(middle.x() * factor - box_->width() / 2.0),
                           qRound(middle.y() * factor - box_->height() / 2.0)));
    syncScrollBars();
    const QSize room = workspaceSize();
    scrollActualSize(middle, QPointF(room.width() / 2.0, room.height() / 2.0));
}

void PictureWindow::zoomTo(Zoom zoom) {
    const QPointF middle = viewMiddle();
    box_->setZoom(zoom);
    centreOn(middle);
}

void PictureWindow::recentre() {
    if (!box_->view().isActualSize()) {
        centreOn(viewMiddle());
        return;
    }
    // At actual size the workspace scrolls a window larger than itself; like any scrolled
    // view it keeps where it was scrolled to, as far as the window still covers it.
    const QPoint was = pos();
    const QSize room = workspaceSize();
    layoutFor(room, QPoint(), true);
    auto keep = [](int place, int now, int length, int room) {
        return length <= room ? now : qBound(room - length, place, 0);
    };
    move(keep(was.x(), x(), width(), room.width()), keep(was.y(), y(), height(), room.height()));
}

Zoom PictureWindow::fitLevel() const {
    return ViewTransform::fitLevel(box_->areaSize(), workspaceSize() - frameSize());
}

}  // namespace hse

#include "shell/PictureBox.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <QWheelEvent>

namespace hse {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picPicture"));
    setAccessibleName(QStringLiteral("Picture"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    layer_.resize(DESIGN_WIDTH, DESIGN_HEIGHT);
    view_.setPictureSize(areaSize());
}

void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture;
    if (!picture_.isNull() && picture_.format() != QImage::Format_RGB32 &&
        picture_.format() != QImage::Format_ARGB32_Premultiplied)
        picture_ = picture_.convertToFormat(picture_.hasAlphaChannel()
                                                ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    update();
}

void PictureBox::setBoxSize(int width, int height) {
    width = qBound(0, width, InvertLayer::MaxSide);
    height = qBound(0, height, InvertLayer::MaxSide);
    if (layer_.width() != width || layer_.height() != height)
        layer_.resize(width, height);
    view_.setPictureSize(areaSize());
    // At actual size the box is the area; zoomed, the picture window sizes it to its view.
    const QSize shown = view_.isActualSize() ? areaSize() : view_.contentSize().boundedTo(size());
    resize(shown);
    setOffset(view_.offset());
}

void PictureBox::setZoom(Zoom zoom) {
    const Zoom before = view_.zoom();
    view_.setZoom(zoom);
    update();
    if (!(before.num == zoom.num && before.den == zoom.den))
        emit zoomChanged(zoom);
}

void PictureBox::setOffset(QPoint offset) {
    const QPoint clamped = view_.clampedOffset(offset, size());
    if (clamped == view_.offset())
        return;
    // Drawing queued for the old offset is in the old widget coordinates: repaint it all.
    pending_ = QRegion();
    view_.setOffset(clamped);
    update();
    emit offsetChanged(clamped);
}

QPointF PictureBox::toWidget(QPointF picture) const {
    return picture * view_.zoom().factor() - QPointF(view_.offset());
}

QPointF PictureBox::toPicture(QPointF widget) const {
    return (widget + QPointF(view_.offset())) / view_.zoom().factor();
}

PointerInput PictureBox::pointerInput(const QMouseEvent* event) const {
    PointerInput p;
    const QPointF widget = event->position();
    const QPointF at = view_.isActualSize() ? widget + QPointF(view_.offset())
                                            : QPointF(view_.widgetToPixelUnclamped(widget));
    p.x = at.x();
    p.y = at.y();
    p.widget = widget;
    p.button = event->button();
    p.buttons = event->buttons();
    // The keys held as the application knows them too: events made by other programs (input
    // scripts, accessibility tools) may carry none while Shift is down.
    p.modifiers = event->modifiers() | QGuiApplication::keyboardModifiers();
    return p;
}

void PictureBox::InvertLine(HSPoint a, HSPoint b) {
    layer_.invertSegment(a, b, view_, rect(), &pending_);
    scheduleRepaint();
}

void PictureBox::Clear() {
    layer_.clear(view_, rect(), &pending_);
    scheduleRepaint();
}

void PictureBox::scheduleRepaint() {
    // Everything drawn in one event (a pointer move, a whole table's outlines) is gathered
    // into one region, which the layer keeps small, and handed to Qt once.
    if (repaintQueued_ || pending_.isEmpty())
        return;
    repaintQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            repaintQueued_ = false;
            update(pending_);
            pending_ = QRegion();
        },
        Qt::QueuedConnection);
}

void PictureBox::SetPointer(PointerShape shape) {
    switch (shape) {
        case PointerShape::Crosshair:
            setCursor(Qt::CrossCursor);
            break;
        case PointerShape::Wait:
            setCursor(Qt::WaitCursor);
            break;
        case PointerShape::Default:
        case PointerShape::Arrow:
            unsetCursor();
            break;
    }
}

namespace {

// Most rectangles of a zoomed repaint painted one by one.
constexpr int ZoomedPaintRects = 8;

}  // namespace

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    const QRect content(-view_.offset(), view_.contentSize());
    // A zoomed view goes through every drawn segment for each rectangle it paints, so a
    // region of many rectangles (a whole table's outlines) is painted as its bounding
    // rectangle, once; the painter keeps to the region all the same.
    const QRegion& region = event->region();
    const QRegion painted = !view_.isActualSize() && region.rectCount() > ZoomedPaintRects
                                ? QRegion(region.boundingRect())
                                : region;
    renderer_.paint(painter, picture_, painted, view_, background);
    // Beside the picture (a box wider than the zoomed area) shows the background.
    for (const QRect& rest : painted.subtracted(content))
        painter.fillRect(rest, background);
    if (overlayPainter)
        overlayPainter(painter, event->rect());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (panning()) {
        const QPointF delta = event->position() - panFrom_;
        panFrom_ = event->position();
        setOffset(view_.offset() - delta.toPoint());
        return;
    }
    emit pointerMoved(pointerInput(event));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    if (panning())
        return;
    if (event->button() == Qt::LeftButton && spaceHeld_) {
        panButton_ = Qt::LeftButton;
        panFrom_ = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    emit buttonPressed(pointerInput(event));
    // The middle button also drags the view; its press and release still reach the mode.
    if (event->button() == Qt::MiddleButton) {
        panButton_ = Qt::MiddleButton;
        panFrom_ = event->position();
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (panning() && event->button() == panButton_) {
        const bool middle = panButton_ == Qt::MiddleButton;
        panButton_ = Qt::NoButton;
        if (!middle) {
            setCursor(spaceHeld_ ? Qt::OpenHandCursor : cursorBeforePan_);
            return;
        }
    }
    emit buttonReleased(pointerInput(event));
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (spaceHeld_ || panning())
        return;
    mousePressEvent(event);
    emit doubleClicked(pointerInput(event));
}

void PictureBox::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A plain wheel scrolls the zoomed view (with Shift, sideways); at actual size, or at
        // the end of the range, the workspace around the window scrolls instead.
        QPoint delta = event->angleDelta();
        if (event->modifiers() & Qt::ShiftModifier)
            delta = QPoint(delta.y(), delta.x());
        const QPoint before = view_.offset();
        setOffset(before - QPoint(delta.x() * qMax(1, width() / 20) * 3 / 120,
                                  delta.y() * qMax(1, height() / 20) * 3 / 120));
        if (view_.offset() == before)
            event->ignore();
        else
            event->accept();
        return;
    }
    event->accept();
    // A wheel notch is 120; smooth wheels send parts of one, gathered here.
    wheelSteps_ += event->angleDelta().y();
    while (wheelSteps_ >= 120 || wheelSteps_ <= -120) {
        const ZoomStep step = wheelSteps_ > 0 ? ZoomStep::In : ZoomStep::Out;
        wheelSteps_ += wheelSteps_ > 0 ? -120 : 120;
        emit zoomRequested(step, event->position());
    }
}

void PictureBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        spaceHeld_ = false;
        if (!panning())
            setCursor(cursorBeforePan_);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void PictureBox::leaveEvent(QEvent* event) {
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent* event) {
    if (spaceHeld_ && !panning())
        setCursor(cursorBeforePan_);
    spaceHeld_ = false;
    QWidget::focusOutEvent(event);
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    // Space held turns a left drag into a pan; the key never reaches the mode.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat() && !spaceHeld_) {
            spaceHeld_ = true;
            cursorBeforePan_ = cursor();
            setCursor(Qt::OpenHandCursor);
        }
        event->accept();
        return;
    }
    int character = 0;
    const QString text = event->text();
    if (event->key() == Qt::Key_Escape)
        character = 27;
    else if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        character = text.at(0).unicode();
    const bool used =
        keyHandler && keyHandler(KeyInput{event->key(), event->modifiers(), character});
    if (used || character != 0) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace hse

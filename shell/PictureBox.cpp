#include "shell/PictureBox.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>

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
    resize(qMax(0, width), qMax(0, height));
    if (layer_.width() != this->width() || layer_.height() != this->height())
        layer_.resize(this->width(), this->height());
}

void PictureBox::resizeEvent(QResizeEvent*) {
    if (layer_.width() != width() || layer_.height() != height())
        layer_.resize(width(), height());
}

void PictureBox::InvertLine(HSPoint a, HSPoint b) {
    layer_.invertSegment(a, b, &pending_);
    scheduleRepaint();
}

void PictureBox::Clear() {
    layer_.clear(&pending_);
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

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Base);
    for (const QRect& r : event->region())
        layer_.paint(painter, picture_, r, background);
    if (overlayPainter)
        overlayPainter(painter, event->rect());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->buttons(), event->position().x(), event->position().y());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    emit buttonPressed(event->button(), event->position().x(), event->position().y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    emit buttonReleased(event->button(), event->position().x(), event->position().y());
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    emit doubleClicked(event->button(), event->position().x(), event->position().y());
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    int character = 0;
    const QString text = event->text();
    if (event->key() == Qt::Key_Escape)
        character = 27;
    else if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        character = text.at(0).unicode();
    const bool used = keyHandler && keyHandler(event->key(), event->modifiers(), character);
    if (used || character != 0) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace hse

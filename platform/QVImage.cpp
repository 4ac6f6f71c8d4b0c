/*
 * A widget that holds one QImage, either decoded from a file by setPath or assigned by setPicture,
 * and paints it stretched over its whole rectangle. Each setter updates or clears the error text
 * and schedules a repaint, and every mouse move is passed on as pointerMoved.
 */
#include "platform/QVImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "imaging/ImageDecoder.h"

namespace hse {

QVImage::QVImage(QWidget* parent) : QWidget(parent) {
    // With tracking on, move events arrive with no button held, so pointerMoved fires on hover.
    setMouseTracking(true);
}

bool QVImage::setPath(const QString& path) {
    path_ = path;
    if (path.isEmpty()) {
        picture_ = QImage();
        lastError_.clear();
        update();
        return true;
    }
    DecodeResult result = DecodeImageFile(path);
    picture_ = std::move(result.image);
    lastError_ = result.error;
    update();
    return !picture_.isNull();
}

void QVImage::setPicture(const QImage& picture) {
    picture_ = picture;
    lastError_.clear();
    update();
}

void QVImage::paintEvent(QPaintEvent* event) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(event->region());
    painter.drawImage(rect(), picture_);
}

void QVImage::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved();
    QWidget::mouseMoveEvent(event);
}

}  // namespace hse

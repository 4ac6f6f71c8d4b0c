/*
 * Draws the snap marker as a diamond reaching 7 pixels from `at`: first a black copy one pixel
 * down and to the right as a shadow, then the coloured outline, and for a corner a filled 3×3 dot.
 */
#include "shell/SnapMarker.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace hse {

void PaintSnapMarker(QPainter& painter, QPoint at, bool onCorner) {
    const QColor marker(0xff, 0x40, 0xc0);
    const QPolygon diamond{QPoint(at.x(), at.y() - 7), QPoint(at.x() + 7, at.y()),
                           QPoint(at.x(), at.y() + 7), QPoint(at.x() - 7, at.y())};
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawPolygon(diamond.translated(1, 1));
    painter.setPen(QPen(marker, 0));
    painter.drawPolygon(diamond);
    if (onCorner)
        painter.fillRect(QRect(at.x() - 1, at.y() - 1, 3, 3), marker);
}

}  // namespace hse

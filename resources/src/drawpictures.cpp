// Draws the editor's pictures: the toolbar button pictures (an enabled and a greyed look each),
// the toolbar background and the About logo, the button pictures and the logo at their size and
// at twice it. Not part of the build: the PNGs it writes are committed, and this program is run
// again only when a picture changes (see draw-pictures.sh).
//
// Everything is drawn with paths, no fonts, so the output does not depend on the machine.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QTransform>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kIconSize = 30;

QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QPen outline(const QColor& c, qreal width = 1.0) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void drawOpen(QPainter& p) {
    const QColor edge(0x6b, 0x4e, 0x12);
    // Back of the folder with its tab.
    QPainterPath back;
    back.moveTo(3.5, 25.5);
    back.lineTo(3.5, 7.5);
    back.lineTo(5.5, 5.5);
    back.lineTo(11.5, 5.5);
    back.lineTo(13.5, 8.5);
    back.lineTo(24.5, 8.5);
    back.lineTo(24.5, 25.5);
    back.closeSubpath();
    p.setPen(outline(edge));
    p.setBrush(QColor(0xd4, 0x9f, 0x2e));
    p.drawPath(back);
    // A sheet of paper sticking out.
    p.setPen(outline(QColor(0x80, 0x80, 0x80)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 10.5, 14, 8));
    // The front flap, swung open.
    QPolygonF flap{{3.5, 25.5}, {9.5, 13.5}, {28.5, 13.5}, {24.5, 25.5}};
    QLinearGradient g(0, 13, 0, 26);
    g.setColorAt(0, QColor(0xff, 0xe8, 0x8a));
    g.setColorAt(1, QColor(0xf0, 0xba, 0x3c));
    p.setPen(outline(edge));
    p.setBrush(g);
    p.drawPolygon(flap);
}

void drawLoad(QPainter& p) {
    const QColor wood(0x8a, 0x5a, 0x2b), dark(0x3d, 0x26, 0x10);
    p.setPen(outline(dark));
    p.setBrush(wood);
    p.drawRect(QRectF(2.5, 4.5, 25, 21));
    const QRectF view(5.5, 7.5, 19, 15);
    QLinearGradient sky(0, view.top(), 0, view.bottom());
    sky.setColorAt(0, QColor(0x5a, 0xaa, 0xf0));
    sky.setColorAt(1, QColor(0xd0, 0xea, 0xff));
    p.setBrush(sky);
    p.drawRect(view);
    p.save();
    p.setClipRect(view.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xc8, 0x1e));
    p.drawEllipse(QPointF(19.5, 11.5), 2.6, 2.6);
    p.setBrush(QColor(0x2f, 0x7d, 0x32));
    p.drawPolygon(QPolygonF{{5, 23}, {11, 13}, {15.5, 19}, {18.5, 16}, {25, 23}});
    p.setBrush(QColor(0x66, 0xbb, 0x4a));
    p.drawPolygon(QPolygonF{{5, 23}, {9, 19.5}, {14, 21}, {20, 19}, {25, 21}, {25, 23}});
    p.restore();
    p.setPen(outline(dark));
    p.setBrush(Qt::NoBrush);
    p.drawRect(view);
}

void drawSave(QPainter& p) {
    const QColor body(0x2f, 0x55, 0x9a), dark(0x14, 0x23, 0x3f);
    QPainterPath disk;
    disk.moveTo(3.5, 3.5);
    disk.lineTo(23.5, 3.5);
    disk.lineTo(26.5, 6.5);
    disk.lineTo(26.5, 26.5);
    disk.lineTo(3.5, 26.5);
    disk.closeSubpath();
    p.setPen(outline(dark));
    p.setBrush(body);
    p.drawPath(disk);
    // Metal shutter with its window.
    p.setBrush(QColor(0xcf, 0xd4, 0xdb));
    p.drawRect(QRectF(8.5, 3.5, 13, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(QRectF(17, 5, 3, 5));
    // Label.
    p.setPen(outline(dark));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 15.5, 17, 11));
    p.setPen(outline(QColor(0x8a, 0x94, 0xa6)));
    p.drawLine(QPointF(9, 19.5), QPointF(21, 19.5));
    p.drawLine(QPointF(9, 22.5), QPointF(21, 22.5));
}

// A pencil, drawn along the x axis with its tip at the origin, then turned so that the tip
// rests on `tip` and the body points up to the right.
void drawPencil(QPainter& p, const QPointF& tip) {
    p.save();
    p.translate(tip);
    p.rotate(-45);
    const QColor edge(0x4a, 0x3a, 0x00);
    p.setPen(outline(edge, 0.9));
    p.setBrush(QColor(0xf4, 0xd6, 0xa4));
    p.drawPolygon(QPolygonF{{0, 0}, {5, -2.6}, {5, 2.6}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawPolygon(QPolygonF{{0, 0}, {1.8, -0.95}, {1.8, 0.95}});
    p.setPen(outline(edge, 0.9));
    p.setBrush(QColor(0xf2, 0xb7, 0x05));
    p.drawRect(QRectF(5, -2.6, 9, 5.2));
    p.setPen(outline(QColor(0xc4, 0x8c, 0x00), 0.8));
    p.drawLine(QPointF(5.5, 0), QPointF(13.5, 0));
    p.setPen(outline(edge, 0.9));
    p.setBrush(QColor(0xb0, 0xb4, 0xba));
    p.drawRect(QRectF(14, -2.6, 2, 5.2));
    p.setBrush(QColor(0xe7, 0x7b, 0x9b));
    p.drawRoundedRect(QRectF(16, -2.6, 3, 5.2), 1, 1);
    p.restore();
}

void drawCreate(QPainter& p) {
    const QColor line(0x1f, 0x5f, 0xbf);
    const QPolygonF shape{{3.5, 18.5}, {6.5, 4.5}, {18.5, 3.5}, {22.5, 10.5}, {14.5, 25.5}};
    p.setPen(outline(line, 1.6));
    p.setBrush(QColor(0x1f, 0x5f, 0xbf, 50));
    p.drawPolygon(shape);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x2a, 0x55));
    for (const QPointF& v : shape) {
        p.drawRect(QRectF(v.x() - 1.5, v.y() - 1.5, 3, 3));
    }
    drawPencil(p, shape.last());
}

void drawTest(QPainter& p) {
    const QPointF c(13, 13);
    const QColor red(0xd6, 0x28, 0x28);
    p.setPen(outline(QColor(0x7a, 0x10, 0x10)));
    p.setBrush(red);
    p.drawEllipse(c, 11.5, 11.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 8.5, 8.5);
    p.setBrush(red);
    p.drawEllipse(c, 5.8, 5.8);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 3.2, 3.2);
    p.setBrush(red);
    p.drawEllipse(c, 1.5, 1.5);

    // Arrow pointer with its tip on the bull's eye.
    QPolygonF arrow{{0, 0}, {0, 13}, {3, 10}, {5.5, 15.5}, {8, 14.5}, {5.5, 9}, {9.5, 9}};
    arrow.translate(c);
    p.setPen(outline(Qt::black));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

void drawInspect(QPainter& p) {
    const QColor ink(0x4a, 0x55, 0x68);
    p.setPen(outline(ink));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 2.5, 17, 24));
    for (int row = 0; row < 5; ++row) {
        const qreal y = 6.5 + row * 4;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x5f, 0xbf));
        p.drawRect(QRectF(6, y - 1, 2, 2));
        p.setPen(outline(QColor(0x6b, 0x78, 0x8c)));
        p.drawLine(QPointF(10, y), QPointF(row % 2 ? 15.5 : 18, y));
    }

    const QPointF lens(19, 17.5);
    p.setPen(QPen(QColor(0x3a, 0x2a, 0x14), 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.5, 22), QPointF(27.5, 26));
    QRadialGradient glass(lens + QPointF(-2, -2), 7);
    glass.setColorAt(0, QColor(0xf0, 0xf8, 0xff, 220));
    glass.setColorAt(1, QColor(0x9c, 0xc8, 0xf5, 200));
    p.setPen(QPen(QColor(0x2d, 0x37, 0x48), 2));
    p.setBrush(glass);
    p.drawEllipse(lens, 6, 6);
}

void drawHelp(QPainter& p) {
    QPainterPath hook;
    hook.arcMoveTo(QRectF(9, 4, 12, 12), 165);
    hook.arcTo(QRectF(9, 4, 12, 12), 165, -225);
    hook.lineTo(15, 17.5);
    hook.lineTo(15, 19.5);
    const QColor dark(0x0d, 0x2a, 0x5c), blue(0x2a, 0x6f, 0xd6);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(dark, 6));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    p.drawEllipse(QPointF(15, 24.5), 3.1, 3.1);
    p.setPen(outline(blue, 3.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawEllipse(QPointF(15, 24.5), 2.0, 2.0);
}

void drawEdit(QPainter& p) {
    // A closed polygon with white square handles on its vertices, one of them being dragged
    // out to a new place by the pointer; the old corner shows dashed.
    const QColor line(0x1f, 0x5f, 0xbf);
    const QPointF moved(21.5, 6.5);
    const QPolygonF before{{3.5, 20.5}, {7.5, 5.5}, {17.5, 10.5}, {24.5, 22.5}, {12.5, 26.5}};
    const QPolygonF shape{{3.5, 20.5}, {7.5, 5.5}, moved, {24.5, 22.5}, {12.5, 26.5}};
    p.setPen(QPen(QColor(0x6b, 0x78, 0x8c), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{before[1], before[2], before[3]});
    p.setPen(outline(line, 1.6));
    p.setBrush(QColor(0x1f, 0x5f, 0xbf, 50));
    p.drawPolygon(shape);
    p.setPen(outline(QColor(0x10, 0x2a, 0x55)));
    p.setBrush(Qt::white);
    for (const QPointF& v : shape) {
        p.drawRect(QRectF(v.x() - 2, v.y() - 2, 4, 4));
    }
    // Arrow pointer holding the moved handle.
    QPolygonF arrow{{0, 0}, {0, 11}, {2.5, 8.5}, {4.5, 13}, {6.5, 12.2}, {4.5, 7.8}, {8, 7.8}};
    arrow.translate(moved + QPointF(0.5, 0.5));
    p.setPen(outline(Qt::black));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

void drawWand(QPainter& p) {
    // A dashed outline around a blob the wand has chosen, and the wand with a star at its tip.
    QPainterPath blob;
    blob.moveTo(4.5, 14.5);
    blob.cubicTo(3.5, 7.5, 12.5, 3.5, 17.5, 6.5);
    blob.cubicTo(21.5, 9.0, 19.5, 14.5, 15.5, 17.5);
    blob.cubicTo(11.5, 20.5, 5.5, 20.5, 4.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x9f, 0x4f, 90));
    p.drawPath(blob);
    p.setPen(QPen(QColor(0x10, 0x2a, 0x55), 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(blob);
    // The wand: a dark stick with a white end.
    p.setPen(outline(QColor(0x20, 0x20, 0x20), 3.0));
    p.drawLine(QPointF(27.0, 27.0), QPointF(16.5, 16.5));
    p.setPen(outline(Qt::white, 3.0));
    p.drawLine(QPointF(16.5, 16.5), QPointF(14.5, 14.5));
    // A four-pointed star at the tip.
    QPolygonF star;
    const QPointF c(12.0, 12.0);
    for (int i = 0; i < 8; ++i) {
        const qreal r = i % 2 == 0 ? 6.0 : 1.8;
        const qreal a = i * 3.14159265358979 / 4;
        star << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.setPen(outline(QColor(0x8a, 0x6a, 0x00)));
    p.setBrush(QColor(0xff, 0xd0, 0x30));
    p.drawPolygon(star);
}

void drawScissors(QPainter& p) {
    // An object in the picture with a traced path hugging its edge (its anchors as small
    // squares), and a pair of open scissors following it.
    const QPointF centre(19.5, 10.5);
    QPainterPath object;
    object.addEllipse(centre, 8.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xa0, 0x30));
    p.drawPath(object);
    QPainterPath traced;
    const QRectF around(centre.x() - 8.5, centre.y() - 7.5, 17, 15);
    traced.arcMoveTo(around, 10);
    traced.arcTo(around, 10, 230);
    p.setPen(outline(QColor(0x1f, 0x5f, 0xbf), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(traced);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x2a, 0x55));
    for (qreal angle : {10.0, 125.0, 240.0}) {
        const qreal a = angle * 3.14159265358979 / 180;
        const QPointF v = centre + QPointF(8.5 * std::cos(a), -7.5 * std::sin(a));
        p.drawRect(QRectF(v.x() - 1.5, v.y() - 1.5, 3, 3));
    }

    // The scissors, drawn along the x axis with the pivot at the origin, then turned to point
    // up to the right; each blade and its handle open by a few degrees.
    p.save();
    p.translate(11.5, 19.5);
    p.rotate(-40);
    for (int side : {1, -1}) {
        p.save();
        p.rotate(side * 14);
        p.setPen(outline(QColor(0x30, 0x34, 0x3a), 0.9));
        p.setBrush(QColor(0xd8, 0xdc, 0xe2));
        p.drawPolygon(QPolygonF{{-1, side * -1.8}, {10, side * -1.4}, {13.5, 0}, {0, side * 2.0}});
        p.setPen(outline(QColor(0xc0, 0x20, 0x20), 1.8));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(-1, 0), QPointF(-3.5, 0));
        p.drawEllipse(QPointF(-6.8, 0), 3.2, 2.6);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x34, 0x3a));
    p.drawEllipse(QPointF(0, 0), 1.1, 1.1);
    p.restore();

    // The arrow pointer of the drag pictures, its tip at `tip`.
    void drawDragPointer(QPainter & p, const QPointF& tip) {
        QPolygonF arrow{{0, 0}, {0, 11}, {2.5, 8.5}, {4.5, 13}, {6.5, 12.2}, {4.5, 7.8}, {8, 7.8}};
        arrow.translate(tip);
        p.setPen(outline(Qt::black));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    }

    void drawRectangle(QPainter & p) {
        // A rectangle dragged out from its top-left corner to the pointer.
        const QColor line(0x1f, 0x5f, 0xbf);
        const QRectF box(3.5, 3.5, 17, 13);
        p.setPen(outline(line, 1.6));
        p.setBrush(QColor(0x1f, 0x5f, 0xbf, 50));
        p.drawRect(box);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x2a, 0x55));
        for (const QPointF& v :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            p.drawRect(QRectF(v.x() - 1.5, v.y() - 1.5, 3, 3));
        drawDragPointer(p, box.bottomRight() + QPointF(0.5, 0.5));
    }

    void drawEllipse(QPainter & p) {
        // An ellipse in the dashed box the drag spans, the pointer at the box's far corner.
        const QColor line(0x1f, 0x5f, 0xbf);
        const QRectF box(2.5, 2.5, 19, 14);
        p.setPen(QPen(QColor(0x6b, 0x78, 0x8c), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        p.setPen(outline(line, 1.6));
        p.setBrush(QColor(0x1f, 0x5f, 0xbf, 50));
        p.drawEllipse(box);
        drawDragPointer(p, box.bottomRight() + QPointF(0.5, 0.5));
    }

    void drawFreehand(QPainter & p) {
        // A loop drawn by hand round an area, closed where the pencil comes back to its start.
        QPainterPath loop;
        loop.moveTo(14.5, 23.5);
        loop.cubicTo(7.0, 25.0, 2.0, 19.0, 3.5, 12.5);
        loop.cubicTo(5.0, 6.0, 10.5, 2.5, 16.5, 4.0);
        loop.cubicTo(23.0, 5.5, 26.0, 10.5, 22.5, 14.0);
        loop.cubicTo(20.0, 16.5, 16.0, 14.5, 15.0, 18.0);
        loop.cubicTo(14.5, 20.0, 16.5, 21.5, 14.5, 23.5);
        p.setPen(outline(QColor(0x1f, 0x5f, 0xbf), 1.6));
        p.setBrush(QColor(0x1f, 0x5f, 0xbf, 50));
        p.drawPath(loop);
        drawPencil(p, QPointF(14.5, 23.5));
    }

    // The greyed look of a button picture: the picture in light greys, etched with a white copy one
    // pixel down and right (two in the double-size picture), as buttons that cannot be pressed
    // usually look.
    QImage disabledLook(const QImage& enabled, int scale) {
        QImage src = enabled.convertToFormat(QImage::Format_ARGB32);
        QImage grey(src.size(), QImage::Format_ARGB32);
        QImage etch(src.size(), QImage::Format_ARGB32);
        for (int y = 0; y < src.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            QRgb* g = reinterpret_cast<QRgb*>(grey.scanLine(y));
            QRgb* e = reinterpret_cast<QRgb*>(etch.scanLine(y));
            for (int x = 0; x < src.width(); ++x) {
                const int a = qAlpha(in[x]);
                const int l = qGray(in[x]);
                const int v = 118 + l * 95 / 255;
                g[x] = qRgba(v, v, v, a * 85 / 100);
                e[x] = qRgba(255, 255, 255, a * 90 / 100);
            }
        }
        QImage out = blank(src.width(), src.height());
        QPainter p(&out);
        p.drawImage(scale, scale, etch);
        p.drawImage(0, 0, grey);
        p.end();
        return out;
    }

    QImage toolbarBackground() {
        QImage img(64, 58, QImage::Format_ARGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 58);
        g.setColorAt(0.0, QColor(0xf7, 0xf8, 0xfa));
        g.setColorAt(0.45, QColor(0xe6, 0xe9, 0xee));
        g.setColorAt(1.0, QColor(0xcc, 0xd1, 0xd9));
        p.fillRect(img.rect(), g);
        p.setPen(QColor(0xff, 0xff, 0xff));
        p.drawLine(0, 0, 63, 0);
        p.setPen(QColor(0xa8, 0xae, 0xb8));
        p.drawLine(0, 57, 63, 57);
        return img;
    }

    QImage aboutLogo(int scale) {
        QImage img = blank(100 * scale, 100 * scale);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);

        // A framed picture: sky, sun, mountains and a meadow.
        const QRectF frame(4.5, 10.5, 91, 76);
        p.setPen(outline(QColor(0x3d, 0x26, 0x10), 1.2));
        p.setBrush(QColor(0x8a, 0x5a, 0x2b));
        p.drawRoundedRect(frame, 3, 3);
        const QRectF view = frame.adjusted(6, 6, -6, -6);
        p.save();
        p.setClipRect(view);
        QLinearGradient sky(0, view.top(), 0, view.bottom());
        sky.setColorAt(0, QColor(0x4a, 0x9c, 0xea));
        sky.setColorAt(1, QColor(0xd8, 0xee, 0xff));
        p.fillRect(view, sky);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xc8, 0x1e));
        p.drawEllipse(QPointF(72, 30), 7, 7);
        p.setBrush(QColor(0x6d, 0x7f, 0x99));
        p.drawPolygon(QPolygonF{{10, 70}, {30, 36}, {42, 52}, {55, 30}, {80, 66}, {90, 70}});
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{{30, 36}, {35.5, 45}, {31, 43}, {26.5, 42}});
        p.drawPolygon(QPolygonF{{55, 30}, {61, 38.5}, {56, 37}, {50.5, 38}});
        p.setBrush(QColor(0x4c, 0xa6, 0x3c));
        QPainterPath meadow;
        meadow.moveTo(10, 82);
        meadow.lineTo(10, 66);
        meadow.cubicTo(30, 58, 60, 70, 90, 60);
        meadow.lineTo(90, 82);
        meadow.closeSubpath();
        p.drawPath(meadow);
        p.restore();
        p.setPen(outline(QColor(0x3d, 0x26, 0x10)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(view);

        // A hotspot drawn round the right-hand peak, with its vertex handles.
        const QPolygonF spot{{44, 50}, {55, 27}, {71, 48}, {66, 62}, {49, 64}};
        p.setPen(QPen(QColor(0xff, 0xe0, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(0xff, 0xd0, 0x00, 70));
        p.drawPolygon(spot);
        p.setPen(QPen(QColor(0xb0, 0x20, 0x20), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(spot);
        p.setPen(outline(Qt::black));
        p.setBrush(Qt::white);
        for (const QPointF& v : spot) {
            p.drawRect(QRectF(v.x() - 2, v.y() - 2, 4, 4));
        }

        // The pointer clicking inside it.
        QPolygonF arrow{{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 18.7}, {7, 12}, {12.5, 12}};
        arrow.translate(60, 50);
        p.setPen(outline(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
        return img;
    }

    bool save(const QImage& img, const QString& path) {
        if (!img.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    struct Icon {
        const char* name;
        std::function<void(QPainter&)> draw;
    };
    const Icon icons[] = {
        {"open", drawOpen},         {"load", drawLoad},           {"save", drawSave},
        {"create", drawCreate},     {"test", drawTest},           {"inspect", drawInspect},
        {"help", drawHelp},         {"edit", drawEdit},           {"wand", drawWand},
        {"scissors", drawScissors}, {"rectangle", drawRectangle}, {"ellipse", drawEllipse},
        {"freehand", drawFreehand}};
    bool ok = true;
    // Each picture at its size and at twice its size, for screens with a device pixel ratio of
    // 2; Qt's "@2x" names pair the two.
    for (const Icon& icon : icons) {
        for (int scale : {1, 2}) {
            QImage img = blank(kIconSize * scale, kIconSize * scale);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            icon.draw(p);
            p.end();
            const QString base = dir + "/icons/" + icon.name;
            const QString suffix = scale == 1 ? QString(".png") : QString("@2x.png");
            ok = save(img, base + suffix) && ok;
            ok = save(disabledLook(img, scale), base + "-disabled" + suffix) && ok;
        }
    }
    ok = save(toolbarBackground(), dir + "/toolbar/background.png") && ok;
    ok = save(aboutLogo(1), dir + "/about/logo.png") && ok;
    ok = save(aboutLogo(2), dir + "/about/logo@2x.png") && ok;
    return ok ? 0 : 1;
}

/*
 * Builds the program's icons from its own PNG pictures, read only through ReadOwnPicture with the
 * PNG format fixed. PictureIcon wraps a path in a PictureIconEngine, which Qt then asks for sizes,
 * pixmaps and paints. The engine reads the plain drawing or its "@2x" twin the first time either
 * is needed, picks one by the requested size and pixel ratio, shrinks it to fit and keeps every
 * shrunken copy for later requests. Icon mode and state are ignored, so every mode shows the same
 * pixels.
 */
#include "shell/PictureIcon.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QIconEngine>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>

namespace hse {

namespace {

// Reads each drawing on first use and keeps it, with the scaled copies it has handed out.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(QString path) : path_(std::move(path)) {}

    // A copy carries the drawings and scaled copies already read, so the clone does not read the
    // files again.
    QIconEngine* clone() const override { return new PictureIconEngine(*this); }
    QString key() const override { return QStringLiteral("hse.PictureIconEngine"); }
    bool isNull() override { return path_.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        // Asking for sizes reads both drawings; one that could not be read is left out of the
        // list.
        for (Drawing d : {Drawing::Single, Drawing::Double})
            if (!drawing(d).isNull())
                sizes.append(drawing(d).size());
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return fitted(drawing(choose(size, 1.0)).size(), size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // A request the drawing fits gets the drawing itself; a smaller one gets a smooth shrink
    // cached by source drawing and target size, so a 32x32 drawing asked for at 16x16 is scaled
    // once and then reused.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const Drawing which = choose(size, scale);
        const QPixmap& source = drawing(which);
        if (source.isNull())
            return source;
        const QSize target = fitted(source.size(), size);
        if (target == source.size())
            return source;
        for (const Scaled& s : scaled_)
            if (s.from == which && s.pixmap.size() == target)
                return s.pixmap;
        const QPixmap result =
            source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled_.push_back(Scaled{which, result});
        return result;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The rectangle is in logical pixels; multiplying by the device's ratio asks for device
        // pixels (a 16x16 rect at ratio 2 wants 32x32), and setting the ratio back makes
        // drawPixmap cover just the rectangle.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), pm);
    }

private:
    enum class Drawing { Single, Double };
    struct Scaled {
        Drawing from;
        QPixmap pixmap;
    };

    // The double-size drawing for a screen of a higher pixel ratio, or wherever it is asked
    // for at least its full size; the drawing at its own size otherwise.
    Drawing choose(const QSize& size, qreal scale) {
        if (scale > 1.0)
            return drawing(Drawing::Double).isNull() ? Drawing::Single : Drawing::Double;
        // With a 16x16 drawing, a 32x32 request at ratio 1 takes the double-size drawing if it
        // exists, while 31x32 keeps the single one.
        const QSize single = drawing(Drawing::Single).size();
        if (size.width() >= 2 * single.width() && size.height() >= 2 * single.height() &&
            !drawing(Drawing::Double).isNull())
            return Drawing::Double;
        return Drawing::Single;
    }

    // A drawing never grows: it shrinks, keeping its shape, to a room smaller than itself.
    static QSize fitted(const QSize& picture, const QSize& room) {
        // An empty drawing or one that already fits comes back unchanged; otherwise
        // KeepAspectRatio gives the largest size inside the room, so 64x32 in a 32x32 room becomes
        // 32x16.
        if (picture.isEmpty() ||
            (picture.width() <= room.width() && picture.height() <= room.height()))
            return picture;
        return picture.scaled(room, Qt::KeepAspectRatio);
    }

    const QPixmap& drawing(Drawing which) {
        // A slot once filled is never read again, even when the read failed and left a null
        // pixmap, so a missing "@2x" file is looked for only once.
        std::optional<QPixmap>& slot = drawings_[int(which)];
        if (!slot) {
            QString path = path_;
            if (which == Drawing::Double)
                path.insert(path.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
            slot = QPixmap::fromImage(ReadOwnPicture(path));
        }
        return *slot;
    }

    QString path_;
    std::array<std::optional<QPixmap>, 2> drawings_;
    std::vector<Scaled> scaled_;
};

}  // namespace

QImage ReadOwnPicture(const QString& path) {
    // The format is given and auto-detection turned off, so the reader decodes only as PNG; a
    // failed read gives a null image.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(
            QPixmap::fromImage(ReadOwnPicture(QStringLiteral(":/app/icon-%1.png").arg(size))));
    return icon;
}

QIcon PictureIcon(const QString& path) {
    // The icon takes ownership of the engine; nothing is read here.
    return QIcon(new PictureIconEngine(path));
}

}  // namespace hse

#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace hse {

// The imaging control. Assigning a path (setPath, its property 58) decodes that file and
// holds the result; an empty path holds no picture. picture() (property 11) reads what it
// holds, setPicture() assigns one. A null QImage is a picture with handle 0. As a widget it
// shows the picture it holds, scaled to its size (the toolbar background).
class QVImage : public QWidget {
    Q_OBJECT
public:
    explicit QVImage(QWidget* parent = nullptr);

    // Decodes path and holds the result. Returns false when the file cannot be decoded; the
    // control then holds no picture and lastError() says why, for the user.
    bool setPath(const QString& path);
    QString path() const { return path_; }
    QString lastError() const { return lastError_; }

    QImage picture() const { return picture_; }
    void setPicture(const QImage& picture);

    // Handle of a picture: 0 when there is none.
    static quintptr handleOf(const QImage& picture) {
        return picture.isNull() ? 0 : quintptr(picture.cacheKey());
    }

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString path_;
    QString lastError_;
    QImage picture_;
};

}  // namespace hse

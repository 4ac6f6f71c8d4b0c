#pragma once

#include <QMdiSubWindow>

namespace hse {

class PictureBox;
class QVImage;

// frmPicture: the child window of the main window that holds the picture box and the decoder
// instance qvimgPicture. Closing it discards it with its picture and drawings; the editor
// creates it anew, from its design, on next use.
class PictureWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit PictureWindow(QWidget* parent = nullptr);

    PictureBox* pictureBox() const { return box_; }
    QVImage* decoder() const { return decoder_; }

    // Sizes the window so that its inner area exactly holds the picture box, places the box at
    // 0,0, centres the window in `area` (at 0 on an axis where it is larger) and shows it.
    void fitTo(const QSize& area);

private:
    QWidget* inner_ = nullptr;
    PictureBox* box_ = nullptr;
    QVImage* decoder_ = nullptr;
};

}  // namespace hse

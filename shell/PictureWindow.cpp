#include "shell/PictureWindow.h"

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
    setWidget(inner_);
    resize(105, 110);  // design size 1575x1650 twips
    hide();
}

void PictureWindow::fitTo(const QSize& area) {
    // The frame is what the window adds around its inner area: its border and title bar.
    // It is measured before the inner area changes.
    ensurePolished();
    const QMargins m = contentsMargins();
    QSize frame(m.left() + m.right(), m.top() + m.bottom());
    if (frame.isNull())
        frame = size() - widget()->size();
    box_->show();
    box_->move(0, 0);
    inner_->setFixedSize(box_->size());
    const QSize outer = box_->size() + frame;
    setFixedSize(outer);
    const int left = outer.width() > area.width() ? 0 : (area.width() - outer.width()) / 2;
    const int top = outer.height() > area.height() ? 0 : (area.height() - outer.height()) / 2;
    move(left, top);
    show();
}

}  // namespace hse

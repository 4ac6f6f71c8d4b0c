#include "shell/PictureView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QMdiArea>
#include <QPalette>
#include <QSettings>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/ViewTransform.h"
#include "platform/QVImage.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/StatusStrip.h"
#include "shell/ZoomBox.h"

namespace hse {

PictureView::PictureView(Document& document, StatusStrip& status, QWidget* parent)
    : QObject(parent), document_(document), status_(status), mdi_(new QMdiArea(parent)) {
    mdi_->setObjectName(QStringLiteral("mdiWorkspace"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QApplication::palette().color(QPalette::Dark));
    // The picture window is laid out again whenever the workspace changes size.
    mdi_->viewport()->installEventFilter(this);
    connect(&document_, &Document::pictureReplaced, this, &PictureView::pictureReplaced);
    connect(status_.zoomBox(), &ZoomBox::zoomChosen, this, &PictureView::zoomTo);
    connect(&document_, &Document::areaChanged, this, [this](AreaSize size) {
        if (PictureBox* b = box())
            b->setBoxSize(size.width, size.height);
    });
}

PictureView::~PictureView() {
    // The window may outlive the view by a moment as the main window goes.
    if (picture_)
        picture_->removeEventFilter(this);
}

PictureWindow* PictureView::window() const {
    return picture_;
}

PictureBox* PictureView::box() const {
    return picture_ ? picture_->pictureBox() : nullptr;
}

PictureWindow* PictureView::shownWindow() const {
    return picture_ && picture_->isVisible() ? picture_.data() : nullptr;
}

bool PictureView::eventFilter(QObject* watched, QEvent* event) {
    // The zoom items act on the shown picture window, so they follow it. (The filter is
    // taken off before the window goes, so the pointer is never read while it is destroyed.)
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched == picture_)
        emit shownChanged(type == QEvent::Show);
    if (type == QEvent::Resize && watched == mdi_->viewport())
        if (PictureWindow* w = shownWindow())
            w->recentre();
    return QObject::eventFilter(watched, event);
}

PictureWindow* PictureView::ensureWindow() {
    if (!picture_) {
        picture_ = new PictureWindow;
        mdi_->addSubWindow(picture_, picture_->windowFlags());
        picture_->hide();
        picture_->installEventFilter(this);
        // The box takes the document's area: the design size unless a file said otherwise.
        const AreaSize area = document_.area();
        PictureBox* b = picture_->pictureBox();
        b->setBoxSize(area.width, area.height);
        // The strip's zoom and pointer position follow the box, in every mode.
        status_.zoomBox()->setZoom(b->view().zoom());
        connect(b, &PictureBox::zoomChanged, status_.zoomBox(), &ZoomBox::setZoom);
        connect(b, &PictureBox::pointerMoved, &status_, [this](const PointerInput& p) {
            status_.setPointer(QStringLiteral("%1, %2").arg(int(p.x)).arg(int(p.y)));
        });
        connect(b, &PictureBox::pointerLeft, &status_, [this] { status_.setPointer(QString()); });
        emit windowMade(picture_);
    }
    return picture_;
}

void PictureView::showPicture(const QImage& picture) {
    PictureBox* b = ensureWindow()->pictureBox();
    b->setPicture(picture);
    if (b->autoSize() && !picture.isNull())
        document_.setArea({picture.width(), picture.height()});
}

void PictureView::pictureReplaced(const QImage& picture) {
    // Load Image's picture, or the one before it when its step is undone; the area and the
    // image path are the document's already.
    PictureWindow* w = ensureWindow();
    w->pictureBox()->setPicture(picture);
    w->setWindowTitle(QStringLiteral(" "));
    status_.setImageLabel(QVImage::handleOf(w->pictureBox()->picture()) != 0
                              ? QString::fromStdString(Trim(document_.imagePath()))
                              : QString());
    fit();
}

void PictureView::fit() {
    PictureWindow* w = ensureWindow();
    w->pictureBox()->setZoom(Zoom{1, 1});
    w->pictureBox()->setBoxSize(document_.area().width, document_.area().height);
    w->fitTo(mdi_->viewport()->size());
    // A blank area is not a picture: it stays at actual size, as it always has.
    if (fitOption_ && fitOption_->isChecked() && !w->pictureBox()->picture().isNull()) {
        const Zoom fitted = w->fitLevel();
        if (fitted < Zoom{1, 1})
            w->zoomTo(fitted);
    }
}

namespace {
const QString kFitLargeKey = QStringLiteral("view/fitLargePictures");
}  // namespace

void PictureView::useFitOption(QAction* option) {
    fitOption_ = option;
    connect(option, &QAction::toggled, this, [this](bool on) {
        if (settings_)
            settings_->setValue(kFitLargeKey, on);
    });
}

void PictureView::useSettings(QSettings* settings) {
    settings_ = nullptr;
    if (fitOption_ && settings)
        fitOption_->setChecked(settings->value(kFitLargeKey, true).toBool());
    settings_ = settings;
}

void PictureView::close() {
    if (picture_) {
        PictureWindow* w = picture_;
        w->removeEventFilter(this);
        mdi_->removeSubWindow(w);
        delete w;
    }
    emit shownChanged(false);
    document_.setArea(Document::DESIGN_AREA);
    status_.showPictureLabels();
}

void PictureView::clearDrawings() {
    if (PictureBox* b = box())
        b->Clear();
}

DrawingSurface& PictureView::surface() {
    // A null surface for steps that draw while no picture window exists.
    class NoSurface : public DrawingSurface {
    public:
        void InvertLine(HSPoint, HSPoint) override {}
        void Clear() override {}
        void SetPointer(PointerShape) override {}
    };
    static NoSurface none;
    if (PictureBox* b = box())
        return *b;
    return none;
}

void PictureView::zoomIn() {
    if (PictureWindow* w = shownWindow())
        w->zoomTo(ViewTransform::nextLevel(w->zoom(), ZoomStep::In));
}

void PictureView::zoomOut() {
    if (PictureWindow* w = shownWindow())
        w->zoomTo(ViewTransform::nextLevel(w->zoom(), ZoomStep::Out));
}

void PictureView::zoomTo(Zoom zoom) {
    if (PictureWindow* w = shownWindow())
        w->zoomTo(zoom);
    else
        status_.zoomBox()->setZoom(box() ? box()->view().zoom() : Zoom{1, 1});
}

void PictureView::actualSize() {
    PictureWindow* w = shownWindow();
    if (!w)
        return;
    // With the pointer over the picture (Ctrl+0 pressed there), the point under it stays.
    const QPoint pointer = w->pictureBox()->mapFromGlobal(QCursor::pos());
    if (w->pictureBox()->rect().contains(pointer) && w->pictureBox()->underMouse())
        w->zoomAt(Zoom{1, 1}, QPointF(pointer));
    else
        w->zoomTo(Zoom{1, 1});
}

void PictureView::fitToWindow() {
    if (PictureWindow* w = shownWindow())
        w->zoomTo(w->fitLevel());
}

}  // namespace hse

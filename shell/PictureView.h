#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QEvent;
class QImage;
class QMdiArea;
class QSettings;
class QWidget;

namespace hse {

class Document;
class DrawingSurface;
class PictureBox;
class PictureWindow;
class StatusStrip;
struct Zoom;

// The view of the document: the workspace (mdiWorkspace) and the picture window in it, made
// when first needed, with its picture box at the document's area. It shows the picture a
// Load Image step hands back, follows the area, fits and zooms the window, and says when the
// window is shown or hidden. Pointer and key events go from the box to whoever routes them
// (see windowMade).
class PictureView : public QObject {
    Q_OBJECT
public:
    PictureView(Document& document, StatusStrip& status, QWidget* parent);
    ~PictureView() override;

    QMdiArea* workspace() const { return mdi_; }
    // The picture window while it exists, and its picture box.
    PictureWindow* window() const;
    PictureBox* box() const;
    // The window made (hidden) if there is none.
    PictureWindow* ensureWindow();
    // Gives the picture box a picture; with auto-size on, the area takes its size.
    void showPicture(const QImage& picture);
    // A new picture or area is shown at actual size, as the window is fitted to it; a picture
    // larger than the workspace is shown fitted to the workspace instead while the fit option
    // is on.
    void fit();
    // View › Fit Large Pictures, a checkable action: whether large pictures open fitted. Its
    // state is read from the settings given to useSettings and kept there.
    void useFitOption(QAction* option);
    void useSettings(QSettings* settings);
    // The window goes; a window made anew has the design size, and the area with it.
    void close();
    // Clears the picture box's drawings, when there is a picture box.
    void clearDrawings();
    // Where the capture draws: the picture box, or nowhere while there is none.
    DrawingSurface& surface();

    // The View menu: each acts on the shown window only.
    void zoomIn();
    void zoomOut();
    void actualSize();
    void fitToWindow();
    // The strip's zoom box: the shown window at this zoom, its middle kept.
    void zoomTo(Zoom zoom);

signals:
    // A picture window was made: its box's events are to be routed.
    void windowMade(PictureWindow* window);
    // The picture window was shown, hidden or closed.
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PictureWindow* shownWindow() const;
    void pictureReplaced(const QImage& picture);

    Document& document_;
    StatusStrip& status_;
    QMdiArea* mdi_;
    QPointer<PictureWindow> picture_;
    QAction* fitOption_ = nullptr;
    QSettings* settings_ = nullptr;
};

}  // namespace hse

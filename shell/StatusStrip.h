#pragma once

#include <QWidget>

class QLabel;
class QResizeEvent;

namespace hse {

class ZoomBox;

// Picture1: the bottom strip of the main window with the status labels: the instruction
// text, the image path, the hotspot a test hit, the capture's start point, position, point
// count and connection, and the hotspot selected for editing.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusStrip(QWidget* parent = nullptr);

    // Each line of the text stays on one line: the font steps down until the widest fits.
    void setInstruction(const QString& text);
    // The image path, elided in the middle to the room before the Start Point title; the whole
    // path is in the tooltip, and in the accessible name while elided.
    void setImageLabel(const QString& text);
    QString imageText() const { return imageText_; }
    // The width lblImage may take without reaching its right-hand neighbour.
    int imageRoom() const;
    // lblPoints, lblPosition, lblStart, their titles and lblConnect.
    void showCaptureLabels(bool visible);
    // A capture begins: its instruction shown, its start point, position and point count
    // emptied and its labels shown.
    void startCapture(const QString& instruction);
    // The labels a closed picture window leaves visible: the capture labels and titles
    // without lblConnect.
    void showPictureLabels();
    // lblHSTitle and lblHSName, and beside them the hotspot under the pointer.
    void showTestLabels(bool visible);
    // The capture's start point, the pointer's position, the point count and the connection.
    void setStartPoint(const QString& text);
    void setPosition(const QString& text);
    void setPointCount(const QString& text);
    void setConnection(const QString& text);
    // The hotspot a test click hit ("None" for none), and the one a click would hit.
    void setHotSpotName(const QString& text);
    void setHoverName(const QString& text);
    // The line naming the hotspot selected for editing, and whether it shows.
    void setSelectionText(const QString& text);
    void showSelection(bool visible);
    // The selected or dragged corner's place in picture pixels while editing ("" for none).
    void setCornerText(const QString& text);
    QLabel* corner() const { return lblCorner_; }

    QLabel* instruct() const { return lblInstruct_; }
    QLabel* hotSpotName() const { return lblHSName_; }
    // The hotspot a click at the pointer would hit, while testing.
    QLabel* hoverName() const { return lblHover_; }
    QLabel* start() const { return lblStart_; }
    QLabel* position() const { return lblPosition_; }
    QLabel* points() const { return lblPoints_; }
    QLabel* connection() const { return lblConnect_; }
    QLabel* selection() const { return lblEditSelection_; }

    // At the strip's right end, beside the strip's own labels: the picture window's zoom, and
    // the picture pixel under the pointer in every mode (empty while the pointer is away).
    ZoomBox* zoomBox() const { return cboZoom_; }
    QLabel* pointer() const { return lblPointer_; }
    void setPointer(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* addLabel(const char* name, int left, int top, int width, int height,
                     const QString& caption, const char* description);

    QLabel* lblInstruct_ = nullptr;
    QLabel* lblImage_ = nullptr;
    QLabel* lblHSTitle_ = nullptr;
    QLabel* lblHSName_ = nullptr;
    QLabel* lblTitle1_ = nullptr;
    QLabel* lblTitle2_ = nullptr;
    QLabel* lblTitle3_ = nullptr;
    QLabel* lblStart_ = nullptr;
    QLabel* lblPosition_ = nullptr;
    QLabel* lblPoints_ = nullptr;
    QLabel* lblConnect_ = nullptr;
    QString imageText_;
    QLabel* lblHover_ = nullptr;
    QLabel* lblEditSelection_ = nullptr;
    QLabel* lblCorner_ = nullptr;
    ZoomBox* cboZoom_ = nullptr;
    QLabel* lblPointer_ = nullptr;
};

}  // namespace hse

#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>

#include "core/HotSpotTypes.h"
#include "editing/HotSpotKey.h"

class QPainter;

namespace hse {

class Document;
class PictureBox;
class ViewTransform;

// The look of every hotspot over the picture: a translucent fill and an outline one screen
// pixel wide, dashed for a disabled hotspot, in colours that stay visible over light, dark
// and mid-grey pictures; the selected hotspots stronger, and drawn last.
namespace HotSpotLook {
inline const QColor Outline{255, 0, 170};
inline const QColor Fill{255, 0, 170, 56};
inline const QColor SelectedOutline{255, 110, 0};
inline const QColor SelectedFill{255, 110, 0, 110};
}  // namespace HotSpotLook

// Draws hotSpots in the content coordinates of view (the zoomed picture's; picture pixels at
// 1x), within area; isSelected tells the selected ones by their place in the table.
void PaintHotSpots(QPainter& painter, const std::vector<HotSpotType>& hotSpots,
                   const std::function<bool(int index)>& isSelected, const ViewTransform& view,
                   const QRect& area);

// Every hotspot of the document drawn under the picture box's inverted drawing while it is
// shown; each change to the table or the selection repaints just the places it touches.
class HotSpotLayer : public QObject {
public:
    explicit HotSpotLayer(const Document& document, QObject* parent = nullptr);
    ~HotSpotLayer() override;

    // The box drawn on; the layer follows it from now on.
    void attach(PictureBox* box);
    void setShown(bool shown);
    bool isShown() const { return shown_; }

private:
    void install();
    void rememberBounds();
    void hotSpotTouched(HotSpotKey key);
    void repaintPicture(const QRect& pictureRect);
    QRect boundsOf(const HotSpotType& h) const;

    const Document& document_;
    QPointer<PictureBox> box_;
    bool shown_ = false;
    // Where each hotspot was last drawn, in picture pixels, so that a change repaints the
    // place it leaves as well as the place it takes.
    QHash<HotSpotKey, QRect> bounds_;
};

}  // namespace hse

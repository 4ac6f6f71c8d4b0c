#include "editing/RefitStep.h"

#include <utility>

namespace hse {

RefitStep::RefitStep(Document& doc, const QString& text, std::vector<HotSpotKey> keys,
                     std::vector<HotSpotType> records, AreaSize area,
                     std::optional<Picture> picture)
    : DocumentStep(doc, text),
      keys_(std::move(keys)),
      other_(std::move(records)),
      areaBefore_(doc.area()),
      areaAfter_(area),
      picture_(std::move(picture)),
      imagePathBefore_(doc.imagePath()) {}

void RefitStep::swapRecords() {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const int at = doc_.indexOf(keys_[i]);
        if (at >= 0)
            other_[i] = doc_.moveEntry(keys_[i], at, std::move(other_[i]));
    }
}

void RefitStep::redoChange() {
    // The area (and the picture) first, so the hotspots land in the area they fit.
    if (picture_) {
        doc_.setImagePath(picture_->imagePath);
        doc_.setArea(areaAfter_);
        doc_.notifyPictureReplaced(picture_->picture);
    } else {
        doc_.setArea(areaAfter_);
    }
    swapRecords();
}

void RefitStep::undoChange() {
    // The old picture first, so the hotspots come back over it.
    if (picture_) {
        doc_.setImagePath(imagePathBefore_);
        doc_.setArea(areaBefore_);
        doc_.notifyPictureReplaced(picture_->previous);
    } else {
        doc_.setArea(areaBefore_);
    }
    swapRecords();
}

}  // namespace hse

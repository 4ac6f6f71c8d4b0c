#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "core/HotSpotTable.h"
#include "editing/HotSpotCommands.h"

namespace hse {

// New points for several hotspots with the area they lie in, and a picture with its image
// path, as one step: Transform Hotspots and Replace Picture. The picture side is Replace
// Picture's new picture, or, when a transform changes the area, the one shown, handed back
// so the view fits the new area as it does after Load Image. Names,
// and so the places in the table, stay. The step keeps only the records it changes, by key:
// while done those from before the step, while undone those after it; each undo or redo
// swaps them with the table's.
class RefitStep : public DocumentStep {
public:
    // The picture side. `previous` is the picture shown until now; its image path is the
    // document's.
    struct Picture {
        QImage previous;
        QImage picture;
        std::string imagePath;
    };

    // `keys` and `records` are parallel: the new record for each key.
    RefitStep(Document& doc, const QString& text, std::vector<HotSpotKey> keys,
              std::vector<HotSpotType> records, AreaSize area, std::optional<Picture> picture);

private:
    void redoChange() override;
    void undoChange() override;
    void swapRecords();

    std::vector<HotSpotKey> keys_;
    std::vector<HotSpotType> other_;
    AreaSize areaBefore_;
    AreaSize areaAfter_;
    std::optional<Picture> picture_;
    std::string imagePathBefore_;
};

}  // namespace hse

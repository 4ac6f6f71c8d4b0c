#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/HotSpotTypes.h"

class QMimeData;

namespace hse {

// What the editor puts on the clipboard and takes from it, without widgets, so a test or a
// benchmark can run it on its own.
//
// Copied hotspots go on the clipboard three times: our JSON (the form Export writes, with the
// area and picture path of the document they came from) under HOTSPOTS_MIME_TYPE for editors
// like this one, the same JSON as plain text for text editors and scripts, and an SVG overlay
// of them for drawing programs. What can be pasted: our own type, and plain text that is our
// JSON, a labelme document, or HTML <area> elements (a whole page with its <map>, or only the
// elements, as a user copies them out of a page's source).

// The type the hotspots travel under between editors.
inline constexpr char HOTSPOTS_MIME_TYPE[] = "application/x-hotspot-editor+json";
inline constexpr char SVG_MIME_TYPE[] = "image/svg+xml";

// What a clipboard holds that Paste takes.
enum class ClipboardContent { None, HotSpots, Json, Labelme, HtmlAreas };

// The clipboard data of the entries of `from` at `indices` (taken in the order given), with
// the area and picture path of `from`. Null when those entries hold a value a hotspot file
// cannot hold; *refusal then says which.
std::unique_ptr<QMimeData> HotSpotsMimeData(const HotSpotDocument& from,
                                            const std::vector<int>& indices,
                                            std::string* refusal = nullptr);

// Which of the kinds above the data holds. Only the outline of a text is looked at: a text
// that looks like one may still be refused when it is read.
ClipboardContent ContentOf(const QMimeData* data);

// Hotspots read from the clipboard.
struct ClipboardHotSpots {
    bool read = false;
    // When not read: the reader's message, naming the line or member at fault.
    std::string refusal;
    // The hotspots in the order the text gives them, with the area and picture path it names.
    HotSpotDocument content;
    // Polygons of more points than a record holds were brought within it: what was
    // simplified ("2 polygons of up to 340 points to 100 points, within 1.2 px"), to ask the
    // user about, and what the reader says of them when the user does not want that.
    std::string simplification;
    std::string simplificationRefusal;
};

// Reads what the data holds (ContentOf), by the reader of its kind.
ClipboardHotSpots ReadClipboard(const QMimeData* data);

// The pasted hotspots as they come into `target`: moved, as one block, so that the middle of
// their bounding box lies on `centre` (Paste), or left at their coordinates without one
// (Paste in Place); then the smallest further move that brings the block within the target's
// area, and each point that still lies outside (a block larger than the area) clamped into
// it. Each keeps its ID when no entry of the target and no hotspot pasted before it has it,
// and takes the lowest free ID otherwise; a name that the target or a hotspot pasted before it
// already has gets the suffix a duplicate gets ("Cup copy", "Cup copy 2", ...).
std::vector<HotSpotType> PlacePastedHotSpots(const HotSpotDocument& target,
                                             std::vector<HotSpotType> pasted,
                                             std::optional<HSPoint> centre);

}  // namespace hse

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/Values.h"
#include "formats/SimplifiedPolygon.h"

namespace hse {

// The formats hotspots travel in besides .hsp, and one entry point to write and read each.
// Every reader either fills out with a whole document or leaves it untouched and returns a
// Status whose message names the line or element and what is wrong with it.
enum class ExchangeFormat { Html, Json, Labelme, Svg, Page, Tiled, Coco };

// "html", "json", "labelme", "svg", "page", "tiled", "coco" (as the command line and file dialogs
// name them).
std::optional<ExchangeFormat> ExchangeFormatNamed(std::string_view name);
const char* ExchangeFormatName(ExchangeFormat format);

bool CanWrite(ExchangeFormat format);  // every one
bool CanRead(ExchangeFormat format);   // html, json, labelme, tiled

// The readable format whose structure the text has, for a file that does not say which it is:
// a JSON object whose member "format" is "hotspots" is our JSON, one with a "shapes" array
// labelme's, one whose "type" is "map" a Tiled map (whichever of these members comes first
// decides), text whose first sign is
// markup an HTML page. Nothing for anything else. Only the outline is looked at: names,
// labels and values deep inside decide nothing.
std::optional<ExchangeFormat> ExchangeFormatOfText(std::string_view text);

// The document as text in the format (which must be one CanWrite accepts).
std::string WriteExchangeFormat(ExchangeFormat format, const HotSpotDocument& doc);
// The same, naming the picture by imagePath in place of the document's own path (an export
// names it relative to the file it writes).
std::string WriteExchangeFormat(ExchangeFormat format, const HotSpotDocument& doc,
                                const std::string& imagePath);

// What a reader of the export should know about it, one line each, none when nothing: for a
// web page the hotspots without a name, which screen readers cannot announce.
std::vector<std::string> ExportWarnings(ExchangeFormat format, const HotSpotDocument& doc);

// What a read may give beside the document. Both lists are filled only when the read succeeds.
struct ReadOptions {
    // A polygon of more points than a hotspot record holds is refused; given this list, it is
    // simplified to fit the record instead and listed here (see SimplifiedPolygon), while
    // everything else the reader refuses stays refused. Empty when nothing needed it.
    SimplifiedPolygons* simplified = nullptr;
    // Given, what the reader left out of a file it read is added here, one line each (a Tiled
    // map's tile layers, points and texts).
    std::vector<std::string>* warnings = nullptr;
};

// Reads text of the format (one CanRead accepts) into out.
hsp::Status ReadExchangeFormat(ExchangeFormat format, std::string_view text, HotSpotDocument& out,
                               const ReadOptions& options = {});

}  // namespace hse

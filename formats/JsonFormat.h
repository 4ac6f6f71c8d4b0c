#pragma once

#include <string>
#include <string_view>

#include "core/HotSpotTable.h"
#include "core/Values.h"
#include "formats/SimplifiedPolygon.h"

namespace hse {

// Our own JSON form of a hotspot file (formats/hotspots.schema.json, docs/formats.md). It holds
// everything a hotspot file holds, in table order, so a file written from it is the same file.
std::string WriteJson(const HotSpotDocument& doc);
// The same with imagePath as the picture's path.
std::string WriteJson(const HotSpotDocument& doc, const std::string& imagePath);

// Reads our JSON form. Errors name the line and column of a syntax error, or the member (as a
// JSON pointer, "/hotspots/2/points/5") that is missing, of the wrong type or out of range.
// Given a list, a hotspot of more points than a record holds is simplified to fit it and listed
// there (see SimplifiedPolygon) instead of refused; the list is filled only when the read
// succeeds.
hsp::Status ReadJson(std::string_view text, HotSpotDocument& out,
                     SimplifiedPolygons* simplified = nullptr);

}  // namespace hse

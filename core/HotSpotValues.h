#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/HotSpotTable.h"
#include "core/Values.h"

namespace hse {

// The table and plain values (hsp::Hotspot: a name without padding, whole numbers, a list of
// the stored points), both ways. The exchange formats read into values and build the table
// from them; the library's document shows applications the same values.

// A stored text field without the blanks that pad it.
std::string_view Unpadded(std::string_view field);

// The table's hotspots as values, in table order.
std::vector<hsp::Hotspot> HotSpotValues(const HotSpotDocument& doc);

// Builds a table from values into out, checking that each fits its field in the file: the area
// sides and every ID, priority, enabled word and coordinate in 16 bits, at most 101 points a
// hotspot, a name of at most 32 characters and an image path of at most 256 (in their stored
// Windows-1252 form), at most 32767 hotspots. Nothing is cut: a value that does not fit is
// refused, naming the hotspot (counting from 0) and its field ("hotspot 3, name: ..."), and out
// is left as it was. HeaderReserved is 0 and Modified false.
hsp::Status BuildHotSpotDocument(int width, int height, const std::string& imagePath,
                                 const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                                 HotSpotDocument& out);

// Whether every value of the table fits its field in the file, as BuildHotSpotDocument checks
// them (a coordinate of the editor's is 32 bits wide, a file's 16): the same refusal, in the
// table's order.
hsp::Status CheckFitsFile(const HotSpotDocument& doc);

// The indices of the hotspots in the order they win a pixel they share: the lowest priority
// first, table order on a tie. Those that can never win (a priority of 999 or more, fewer than
// three points) are left out.
std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots);

}  // namespace hse

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/HotSpotTypes.h"

namespace hse {

// The document: the hotspot table and what a hotspot file stores with it. The editor's
// state record extends it; programs that only map clicks can use it on its own.
struct HotSpotDocument {
    // The valid entries, in ascending order of their upper-cased names; equal upper-cased
    // names keep the order in which they were added.
    std::vector<HotSpotType> HotSpots;
    int16_t HeaderReserved = 0;
    int32_t AreaHeight = 0;
    int32_t AreaWidth = 0;
    // IMAGE_PATH_CHARS characters, blank-padded; all blanks when there is no image. Empty
    // until first assigned.
    std::string ImagePath;
    bool Modified = false;

    int NumHotSpots() const { return static_cast<int>(HotSpots.size()); }
};

// Empties the table. Modified is not touched.
void ClearHotSpots(HotSpotDocument& doc);

// Inserts a copy of rec at its place in name order; sets Modified.
void AddHotSpot(HotSpotDocument& doc, const HotSpotType& rec);

// Inserts copies of recs one after another, each as AddHotSpot would; into an empty table by
// one sort, so a whole file's worth of records costs n log n, not n squared.
void AddHotSpots(HotSpotDocument& doc, std::vector<HotSpotType> recs);

// Removes the entry at index (0 <= index < NumHotSpots), closing the gap; sets Modified.
void DeleteHotSpot(HotSpotDocument& doc, int index);

// The lowest ID of 0 or more that no entry uses.
int NextFreeID(const HotSpotDocument& doc);

}  // namespace hse

#pragma once

#include <cstdint>
#include <optional>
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

// Inserts a copy of rec (its name cut or blank-padded to NAME_CHARS) at its place in name
// order, after every entry with an equal upper-cased name; sets Modified. Returns the index
// the entry took.
int AddHotSpot(HotSpotDocument& doc, const HotSpotType& rec);

// Inserts copies of recs one after another, each as AddHotSpot would; into an empty table by
// one sort, so a whole file's worth of records costs n log n, not n squared.
void AddHotSpots(HotSpotDocument& doc, std::vector<HotSpotType> recs);

// Removes the entry at index (0 <= index < NumHotSpots), closing the gap; sets Modified.
// Returns the removed entry; an index outside the table changes nothing and returns nothing.
std::optional<HotSpotType> DeleteHotSpot(HotSpotDocument& doc, int index);

// Puts rec back at exactly index (0 <= index <= NumHotSpots), as it was before a delete;
// sets Modified. This is how a removal is taken back without disturbing equal names.
void RestoreHotSpot(HotSpotDocument& doc, int index, HotSpotType rec);

// Replaces the entry at index by rec and moves it to its place in name order, as a delete
// followed by an add; sets Modified. Returns the index the entry took, or -1 for an index
// outside the table.
int ChangeHotSpot(HotSpotDocument& doc, int index, const HotSpotType& rec);

// Replaces the entry at `from` by rec and moves it to index `to` (0 <= from, to <
// NumHotSpots), shifting only the entries between the two; sets Modified. Returns the entry
// it replaced. This is how a change is taken back or done again: the entry goes where it
// was, without looking at the names, at a cost that grows with the distance moved only.
HotSpotType MoveHotSpot(HotSpotDocument& doc, int from, int to, HotSpotType rec);

// Empties the table and hands back the entries it held, in order. Modified is not touched.
std::vector<HotSpotType> TakeHotSpots(HotSpotDocument& doc);

// The size of the drawing area in pixels.
struct AreaSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const AreaSize&, const AreaSize&) = default;
};

// Sets the drawing area's size; returns the size it had.
AreaSize SetArea(HotSpotDocument& doc, AreaSize size);

// The lowest ID of 0 or more that no entry uses.
int NextFreeID(const HotSpotDocument& doc);

}  // namespace hse

#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hse {

// Most points a user can capture for one polygon; closing adds a copy of the first point.
inline constexpr int MAX_POINTS = 100;

// Characters of a hotspot name and of an image path, as stored in memory and in files.
inline constexpr int NAME_CHARS = 32;
inline constexpr int IMAGE_PATH_CHARS = 256;

// One vertex, in pixels of the drawing area, origin at its top-left corner.
struct HSPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const HSPoint&, const HSPoint&) = default;
};

// One hotspot. Name is UTF-8 text of exactly NAME_CHARS characters, blank-padded on the right
// (see FixedField in AnsiText.h); Points entries 0..NumPoints-1 are valid, the rest are zero.
struct HotSpotType {
    int16_t NumPoints = 0;
    int16_t ID = 0;
    int16_t Priority = 0;
    int16_t Enabled = 0;  // 1 enabled, 0 disabled: the check box value
    std::string Name = std::string(NAME_CHARS, ' ');
    std::array<HSPoint, MAX_POINTS + 1> Points{};
    friend bool operator==(const HotSpotType&, const HotSpotType&) = default;
};

}  // namespace hse

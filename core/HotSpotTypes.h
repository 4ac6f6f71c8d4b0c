#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Limits.h"

namespace hse {

using namespace hsp::limits;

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
    std::array<HSPoint, MAX_RECORD_POINTS> Points{};
    friend bool operator==(const HotSpotType&, const HotSpotType&) = default;
};

}  // namespace hse

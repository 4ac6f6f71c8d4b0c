#pragma once

#include <array>

#include "core/HotSpotTypes.h"

namespace hse {

// The working buffer of polygon capture. Pts entries 0..LastPoint are valid; LastPoint is -1
// when no point has been captured. Drawing is true while the polygon is open.
struct CaptureState {
    std::array<HSPoint, MAX_RECORD_POINTS> Pts{};
    int LastPoint = 0;
    bool Drawing = false;
    int MouseX = 0;
    int MouseY = 0;
};

}  // namespace hse

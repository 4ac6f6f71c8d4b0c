#pragma once

#include "core/HotSpotTypes.h"

namespace hse {

enum class PointerShape { Default = 0, Arrow = 1, Crosshair = 2, Wait = 11 };

// What capture and testing draw on: the picture box. Segments are drawn in invert mode, so
// drawing one twice restores the picture; Clear removes every drawn segment and keeps the
// picture.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void InvertLine(HSPoint a, HSPoint b) = 0;
    virtual void Clear() = 0;
    virtual void SetPointer(PointerShape shape) = 0;
};

}  // namespace hse

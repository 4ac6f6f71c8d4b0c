#pragma once

#include "core/AnsiText.h"
#include "core/HotSpotTypes.h"

namespace hse::test {

// A closed square hotspot, stored as the editor stores a polygon closed by a click.
inline HotSpotType Square(const char* name, int left, int top, int size, int priority, int id,
                          int enabled = 1) {
    HotSpotType h;
    h.Name = FixedField(name, NAME_CHARS);
    h.Priority = int16_t(priority);
    h.ID = int16_t(id);
    h.Enabled = int16_t(enabled);
    h.NumPoints = 5;
    h.Points[0] = {left, top};
    h.Points[1] = {left + size, top};
    h.Points[2] = {left + size, top + size};
    h.Points[3] = {left, top + size};
    h.Points[4] = {left, top};
    return h;
}

}  // namespace hse::test

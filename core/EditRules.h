#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/HotSpotTable.h"

namespace hse {

// The rules an entry must pass before it changes a document, as pure functions, so every
// caller (dialogs, command line, tests) applies the same ones.

// The priority a text stands for: its value, blank-trimmed and rounded half to even, when
// that lies in 1..100; nothing otherwise ("0", "101", "abc", "100.6").
std::optional<int> PriorityFromText(const std::string& text);

// The indexes of the entries whose blank-trimmed name equals trimmedName exactly (case
// counts), leaving out `self` (the entry being changed, or -1 when creating).
std::vector<int> NameClashes(const HotSpotDocument& doc, const std::string& trimmedName, int self);

// Largest side of the drawing area: a hotspot file keeps the size in 16 bits.
inline constexpr int MAX_AREA_SIDE = 32767;

// True when a side of the drawing area, rounded, lies in 1..MAX_AREA_SIDE.
bool AreaSideInRange(double roundedSide);

// True when a whole entry reads as a number, as the value of an entry is read: blanks
// anywhere, a sign, digits with a decimal point, an exponent with E or D, or &H and &O
// numbers. "1,000" is not a number.
bool IsNumberEntry(const std::string& text);

}  // namespace hse

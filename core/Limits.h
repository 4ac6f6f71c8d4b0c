// The limits of hotspot files and of the editor, in one place. The library's public header
// installs this file as <hsp/limits.h>, so it needs nothing but the language itself, and it
// has a guard of its own instead of #pragma once: the library's sources meet it under both
// names.
#ifndef HSP_LIMITS_H
#define HSP_LIMITS_H

namespace hsp::limits {

// Most points a user captures for one polygon; closing it adds a copy of the first point.
inline constexpr int MAX_POINTS = 100;
// Most points a record holds: MAX_POINTS and the closing copy.
inline constexpr int MAX_RECORD_POINTS = MAX_POINTS + 1;
// Fewest points a polygon needs to have an area; one with fewer is never hit.
inline constexpr int MIN_AREA_POINTS = 3;
// Characters of a hotspot name and of an image path, as stored in memory and in files.
inline constexpr int NAME_CHARS = 32;
inline constexpr int IMAGE_PATH_CHARS = 256;
// Most records a file holds: its count is a 16-bit field.
inline constexpr int MAX_HOTSPOTS = 32767;
// The table size at which a creation switches the Create command off.
inline constexpr int CREATE_LIMIT_HOTSPOTS = 100;
// Priorities as the user enters them; the lower, the higher the precedence.
inline constexpr int MIN_PRIORITY = 1;
inline constexpr int MAX_PRIORITY = 100;
// A hotspot of this priority or more never wins a pixel.
inline constexpr int NEVER_WINS_PRIORITY = 999;

}  // namespace hsp::limits

#endif  // HSP_LIMITS_H

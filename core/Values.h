// Hotspots as plain values, the outcome of an operation and its error numbers: what the
// exchange formats read and write beside the table, and what the library's public header shows
// applications. The library installs this file as <hsp/values.h>, so it needs nothing but the
// standard library and compiles as C++17; it has a guard of its own instead of #pragma once, as
// the library's sources meet it under both names.
#ifndef HSP_VALUES_H
#define HSP_VALUES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hsp {

// Error numbers a Status carries. A file-system failure carries the number of its kind
// (53 file not found, 76 path not found, 70 permission denied, 75 not a regular file, ...).
inline constexpr int ERR_INVALID_ARGUMENT = 5;
inline constexpr int ERR_OVERFLOW = 6;            // a value outside what its 16-bit field holds
inline constexpr int ERR_INDEX_OUT_OF_RANGE = 9;  // a count or index outside its range
inline constexpr int ERR_PAST_END = 62;           // the file ends inside a field
inline constexpr int ERR_INVALID_FORMAT = 321;    // text that is not what its format says

// The outcome of an operation: error 0 and an empty message when it succeeded. A read that
// failed says at which byte offset the field it could not use starts, and names the field; a
// document that could not be built names the hotspot (counting from 0) and its field.
struct Status {
    int error = 0;
    std::string message;
    std::size_t offset = 0;
    int hotspot = -1;
    std::string field;

    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

// A vertex, in pixels of the picture, origin at its top-left corner.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    // Written out rather than defaulted, so that the header compiles as C++17 too.
    friend bool operator==(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

// One hotspot as the file stores it. The points are the stored ones: a polygon closed in the
// editor ends with a copy of its first point.
struct Hotspot {
    std::string name;  // UTF-8, without the blanks that pad the stored field
    int id = 0;
    int priority = 1;  // the lower, the higher the precedence; 999 or more never wins
    int enabled = 1;   // the stored word: 0 disabled, 1 (or any other value) enabled
    std::vector<Point> points;

    bool isEnabled() const { return enabled != 0; }
    friend bool operator==(const Hotspot& a, const Hotspot& b) {
        return a.name == b.name && a.id == b.id && a.priority == b.priority &&
               a.enabled == b.enabled && a.points == b.points;
    }
    friend bool operator!=(const Hotspot& a, const Hotspot& b) { return !(a == b); }
};

// The order a document built from values keeps the hotspots in.
enum class Order {
    ByName,   // the editor's table order: by upper-cased name, equal names as given
    AsGiven,  // exactly as given (to reproduce a file's own order)
};

}  // namespace hsp

#endif

#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/HotSpotValues.h"
#include "formats/SimplifiedPolygon.h"

// Returns the Status of expr from the enclosing function when it is a failure.
#define HSE_RETURN_IF_FAILED(expr)    \
    do {                              \
        hsp::Status status_ = (expr); \
        if (!status_.ok())            \
            return status_;           \
    } while (false)

namespace hse::formats {

// Helpers the exchange formats share.

// A Status of ERR_INVALID_FORMAT (or the given error) with the message "where: what".
hsp::Status Refusal(const std::string& where, const std::string& what,
                    int error = hsp::ERR_INVALID_FORMAT);

// Builds the document from values; a value that does not fit the file is refused with the
// element it came from (where[i] names the element of hotspot i).
hsp::Status Build(int width, int height, const std::string& imagePath,
                  const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                  const std::vector<std::string>& where, HotSpotDocument& out);

// Whether a polygon simplified to fit a record ends with a copy of its first point again.
enum class Closing { AsGiven, Closed };

// Brings points, a polygon of more points than a record holds, within MAX_POINTS vertices by
// SimplifyOutline, the copy of its first point at the end where `closing` asks for one (AsGiven:
// where points ends with one), and lists it in simplified with the refusal a reader that does
// not simplify gives it.
void SimplifyLongPolygon(std::vector<hsp::Point>& points, Closing closing, hsp::Status refusal,
                         SimplifiedPolygons& simplified);

// Makes repeated names unique by appending " 2", " 3", ... to the later ones, except those
// marked in kept, whose names the input gave as they are to be.
void SuffixRepeatedNames(std::vector<hsp::Hotspot>& hotspots, const std::vector<bool>& kept = {});

// The hotspots in the order they win a pixel they share: priority, then table order; those
// that can never win (priority of 999 or more, fewer than three points) are left out.
std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots);

// Text for an attribute value or element content of HTML and XML. Tab, line feed and return
// are written as character references, which parsers keep as they are; the other C0 controls,
// which neither carries, become U+FFFD.
std::string EscapeMarkup(std::string_view text);
// The same, appended to out.
void AppendMarkup(std::string& out, std::string_view text);
// Whether EscapeMarkup keeps every character of text (it has no C0 control but tab, line feed
// and return).
bool MarkupCarries(std::string_view text);

// Text with its C0 controls and "%" written as %XX, for an attribute that must carry a text
// markup cannot; PercentDecoded reads it back (a "%" without two hex digits stays as it is).
void AppendPercentEncoded(std::string& out, std::string_view text);
std::string PercentDecoded(std::string_view text);

// The writers build megabytes of text a few bytes at a time, so they append straight to one
// string: no temporary strings per number.

// Appends a whole number in decimal.
inline void AppendNumber(std::string& out, long long n) {
    char digits[20];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// Appends a hotspot's stored enabled word as JSON: true or false for 1 and 0, any other word
// as the number it is, so a file's own value survives a round trip.
inline void AppendEnabledWord(std::string& out, int enabled) {
    if (enabled == 0 || enabled == 1)
        out += enabled == 1 ? "true" : "false";
    else
        AppendNumber(out, enabled);
}

// How a format lists points.
enum class PointList {
    HtmlCoords,  // 1,2,3,4
    SvgPoints,   // 1,2 3,4
    JsonPairs,   // [1,2],[3,4]
};

// Appends the points as the format lists them.
void AppendPoints(std::string& out, const std::vector<hsp::Point>& points, PointList list);

// Reserves room in out for the usual text of the hotspots: their points as the format lists
// them, their names escaped, and `markup` bytes of the format's own around each, so that the
// text is written into one block instead of being copied each time it outgrows its room.
void ReserveText(std::string& out, const std::vector<hsp::Hotspot>& hotspots, PointList list,
                 std::size_t markup);

// Whether text is UTF-8 as JSON and HTML allow it: no overlong forms, surrogates or code
// points past U+10FFFF.
bool ValidUtf8(std::string_view text);
// The text with each byte that starts no UTF-8 character replaced by U+FFFD.
std::string RepairUtf8(std::string_view text);

// A coordinate as a format gives it, rounded half to even to a whole pixel; false when that is
// not a finite number in the 16-bit range a file holds.
inline bool ToPixel(double v, int32_t& out) {
    // Whole numbers in range, the usual coordinates, need no rounding.
    if (v >= -32768 && v <= 32767 && v == double(static_cast<int32_t>(v))) {
        out = static_cast<int32_t>(v);
        return true;
    }
    // The default rounding mode rounds half to even; NaN fails the comparisons.
    const double r = std::nearbyint(v);
    if (!(r >= -32768 && r <= 32767))
        return false;
    out = static_cast<int32_t>(r);
    return true;
}

// A point from coordinates as a format gives them, rounded as ToPixel rounds them. Returns an
// empty text, or what is wrong: not a finite number, or outside the 16-bit range a file holds.
std::string ToPoint(double x, double y, hsp::Point& out);

}  // namespace hse::formats

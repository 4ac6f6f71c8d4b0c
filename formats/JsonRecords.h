#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <hsp/hsp.hpp>

namespace hse::formats {

// A member's value as ReadJsonRecords keeps it: a scalar, or Other for an object or array,
// whose content it skips.
struct JsonScalar {
    enum class Type { Null, Boolean, Integer, String, Other };
    Type type = Type::Other;
    bool boolean = false;
    long long integer = 0;  // Integer
    std::string text;       // String
};

using JsonMembers = std::vector<std::pair<std::string, JsonScalar>>;

// The member named key, or null.
const JsonScalar* FindMember(const JsonMembers& members, std::string_view key);

// An object of the list: its members, and its "points" as [x, y] pairs of numbers, rounded
// as ToPixel rounds them.
struct JsonRecord {
    JsonMembers members;  // all but "points"
    bool hasPoints = false;
    bool wholePoints = true;  // every coordinate written as a whole number
    std::vector<hsp::Point> points;
};

// A JSON object with one member holding a list of records, read in one pass.
struct JsonRecords {
    JsonMembers members;  // all but the list
    bool hasList = false;
    std::vector<JsonRecord> list;
};

// Reads JSON text that is an object whose member listKey is an array of objects, each with an
// optional "points" array of [x, y] number pairs, straight into plain values in one pass with
// RapidJSON's event reader, several times faster than building nlohmann's document tree. A
// long text is read in two halves at once, on two threads.
// Returns nothing when the text is not JSON of that shape (a syntax error, text that is not
// UTF-8, a member given twice, a list, record or points of another shape, a whole number
// beyond 64 bits) or when it holds a fraction anywhere but in a coordinate, or a coordinate
// near a half or outside the 16-bit range: a format's full reader then names the problem or
// reads the number exactly.
std::optional<JsonRecords> ReadJsonRecords(std::string_view text, std::string_view listKey);

}  // namespace hse::formats

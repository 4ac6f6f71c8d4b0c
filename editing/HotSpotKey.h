#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include <QFlags>
#include <QHashFunctions>
#include <QSet>

namespace hse {

// A hotspot's identity in an open document. The document gives each entry a key when it
// comes into the table and keeps it through every change, including a rename that moves the
// entry to another place in name order; an entry taken out by a step and put back by undo
// gets its key back. Keys are never used again while the document lives. They are not stored
// in files: a table read afresh gets new keys. NoHotSpot is no entry.
enum class HotSpotKey : std::uint32_t { NoHotSpot = 0 };

inline std::size_t qHash(HotSpotKey key, std::size_t seed = 0) noexcept {
    return ::qHash(std::uint32_t(key), seed);
}

// A set of hotspots: the selection.
using HotSpotKeys = QSet<HotSpotKey>;

// What a change of one hotspot touched.
enum class HotSpotChange : unsigned {
    Name = 0x01,
    Id = 0x02,
    Priority = 0x04,
    Enabled = 0x08,
    Points = 0x10,  // a vertex moved, or vertices were added or removed
    Place = 0x20,   // the entry moved to another place in the table
};
Q_DECLARE_FLAGS(HotSpotChanges, HotSpotChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(HotSpotChanges)

}  // namespace hse

#pragma once

#include <hsp/hsp.hpp>

#include "core/HotSpotTable.h"

namespace hsp {

// The core table inside a library document, for our own programs that carry the library and
// hand its documents to core's formats (the hsp tool): no copy either way. Not installed and
// not exported; applications see only the values.
struct DocumentTable {
    // The table the document wraps.
    static const hse::HotSpotDocument& of(const Document& doc);
    // A document that wraps the table, as a read of the table's file bytes would make it.
    static Document make(hse::HotSpotDocument table);
};

}  // namespace hsp

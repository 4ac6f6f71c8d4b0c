#pragma once

#include <hsp/hsp.hpp>

#include "core/HotSpotTable.h"

namespace hse {

// The editor's document and the library's, for the editor's Export and Import: the formats
// read and write hsp::Document.

// The editor's table, area and image path as a library document, in the same order. Fails
// (with the hotspot and field) only for values a hotspot file cannot hold.
hsp::Status ToLibraryDocument(const HotSpotDocument& doc, hsp::Document& out);

// Replaces the table, area and image path of doc with the library document's, in its order;
// HeaderReserved becomes 0 and Modified is left to the caller.
void ToCoreDocument(const hsp::Document& from, HotSpotDocument& doc);

}  // namespace hse

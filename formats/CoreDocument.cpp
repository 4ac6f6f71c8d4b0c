/*
 * Converts between the editor's hotspot table with fixed-width fields and the hotspot library's
 * document. Outgoing, padded names and the image path lose trailing spaces, only the usable points
 * are copied, and hsp::Document::create keeps table order; its status is returned. Incoming, the
 * table is cleared and refilled, with text padded by FixedField and numbers narrowed to int16_t.
 */
#include "formats/CoreDocument.h"

#include "core/AnsiText.h"
#include "core/HotSpotHit.h"

namespace hse {

namespace {

// Trims spaces only. Example: "Door   " becomes "Door"; an empty or all-space field becomes empty.
std::string TrimRight(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

hsp::Status ToLibraryDocument(const HotSpotDocument& doc, hsp::Document& out) {
    std::vector<hsp::Hotspot> hotspots;
    hotspots.reserve(doc.HotSpots.size());
    for (const HotSpotType& h : doc.HotSpots) {
        hsp::Hotspot v;
        v.name = TrimRight(h.Name);
        v.id = h.ID;
        v.priority = h.Priority;
        v.enabled = h.Enabled;
        // Copies only the first UsablePoints(h) entries of the point array.
        for (int j = 0; j < UsablePoints(h); ++j)
            v.points.push_back({h.Points[std::size_t(j)].X, h.Points[std::size_t(j)].Y});
        hotspots.push_back(std::move(v));
    }
    return hsp::Document::create(doc.AreaWidth, doc.AreaHeight, TrimRight(doc.ImagePath), hotspots,
                                 hsp::Order::AsGiven, out);
}

void ToCoreDocument(const hsp::Document& from, HotSpotDocument& doc) {
    // Clears the table first so no earlier hotspots stay, and zeroes the reserved header field.
    ClearHotSpots(doc);
    doc.HeaderReserved = 0;
    doc.AreaWidth = from.width();
    doc.AreaHeight = from.height();
    doc.ImagePath = FixedField(from.imagePath(), IMAGE_PATH_CHARS);
    doc.HotSpots.reserve(from.hotspots().size());
    for (const hsp::Hotspot& v : from.hotspots()) {
        HotSpotType h;
        h.Name = FixedField(v.name, NAME_CHARS);
        // Library values are narrowed to the table's 16-bit fields.
        h.ID = int16_t(v.id);
        h.Priority = int16_t(v.priority);
        h.Enabled = int16_t(v.enabled);
        h.NumPoints = int16_t(v.points.size());
        for (std::size_t j = 0; j < v.points.size(); ++j)
            h.Points[j] = {v.points[j].x, v.points[j].y};
        doc.HotSpots.push_back(std::move(h));
    }
}

}  // namespace hse

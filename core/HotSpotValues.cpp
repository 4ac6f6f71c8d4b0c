/*
 * Converts between the table's fixed-width records and plain hsp::Hotspot values, refusing values
 * a hotspot file cannot hold. BuildHotSpotDocument checks the area, then the image path, then each
 * hotspot through MakeRecord, then the count, so the first failing check decides the refusal.
 * CheckFitsFile runs the same checks on an existing document by turning it into values and back
 * into a scratch record.
 */
#include "core/HotSpotValues.h"

#include <limits>
#include <utility>

#include "core/AnsiText.h"
#include "core/HitRule.h"
#include "core/HotSpotHit.h"

namespace hse {

namespace {

bool Fits16(long long value) {
    return value >= std::numeric_limits<int16_t>::min() &&
           value <= std::numeric_limits<int16_t>::max();
}

hsp::Status Failure(int error, std::string message, int hotspot = -1, std::string field = {}) {
    hsp::Status s;
    s.error = error;
    s.message = std::move(message);
    s.hotspot = hotspot;
    s.field = std::move(field);
    return s;
}

// Whether text survives being stored as `stored`, its form in a field (FixedField).
bool Survives(std::string_view text, std::string_view stored) {
    // Trailing blanks are dropped on both sides, so a text that only ends in blanks still
    // survives, while one that FixedField shortened no longer matches.
    return Unpadded(stored) == Unpadded(text);
}

// The record of one hotspot's values, or the refusal of the first that does not fit.
hsp::Status MakeRecord(const hsp::Hotspot& v, int index, HotSpotType& h) {
    // Every refusal names the hotspot counted from 0 and the field: index 3 and field name give
    // "hotspot 3, name: ...".
    const auto fail = [&](int error, const std::string& field, const std::string& what) {
        return Failure(error, "hotspot " + std::to_string(index) + ", " + field + ": " + what,
                       index, field);
    };
    // The name is written into h before any check, so a refused h may already hold some fields;
    // both callers discard h on a refusal.
    h.Name = FixedField(v.name, NAME_CHARS);
    if (!Survives(v.name, h.Name))
        return fail(hsp::ERR_OVERFLOW, "name",
                    "\"" + v.name + "\" is longer than the 32 characters a record holds");
    for (const auto& [field, value] : {std::pair<const char*, int>{"ID", v.id},
                                       {"priority", v.priority},
                                       {"enabled", v.enabled}})
        if (!Fits16(value))
            return fail(hsp::ERR_OVERFLOW, field,
                        std::to_string(value) + " is outside -32768..32767");
    // The count is checked before any point is copied, so Points is never written past its end and
    // the int16_t count below is exact.
    if (v.points.size() > std::size_t(MAX_RECORD_POINTS))
        return fail(
            hsp::ERR_INDEX_OUT_OF_RANGE, "points",
            std::to_string(v.points.size()) + " points are more than the 101 a record holds");
    h.ID = int16_t(v.id);
    h.Priority = int16_t(v.priority);
    h.Enabled = int16_t(v.enabled);
    h.NumPoints = int16_t(v.points.size());
    // Points are named counting from 1, unlike hotspots: a bad third point gives the field "point
    // 3".
    for (std::size_t j = 0; j < v.points.size(); ++j) {
        const hsp::Point& p = v.points[j];
        if (!Fits16(p.x) || !Fits16(p.y))
            return fail(hsp::ERR_OVERFLOW, "point " + std::to_string(j + 1),
                        "(" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                            ") is outside -32768..32767");
        h.Points[j] = {p.x, p.y};
    }
    return {};
}

hsp::Status CheckArea(int width, int height) {
    if (!Fits16(width) || !Fits16(height))
        return Failure(hsp::ERR_OVERFLOW,
                       "the area of " + std::to_string(width) + " by " + std::to_string(height) +
                           " pixels is outside what a file holds "
                           "(-32768..32767)",
                       -1, "area");
    return {};
}

hsp::Status CheckImagePath(std::string_view imagePath, const std::string& stored) {
    if (!Survives(imagePath, stored))
        return Failure(hsp::ERR_OVERFLOW,
                       "the image path is longer than the 256 bytes a file holds", -1,
                       "image path");
    return {};
}

}  // namespace

// Returns a view into field, so field must outlive it; "ab  " gives "ab", and an empty or
// all-blank field gives an empty view.
std::string_view Unpadded(std::string_view field) {
    const auto end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

std::vector<hsp::Hotspot> HotSpotValues(const HotSpotDocument& doc) {
    std::vector<hsp::Hotspot> values;
    values.reserve(doc.HotSpots.size());
    for (const HotSpotType& h : doc.HotSpots) {
        hsp::Hotspot& v = values.emplace_back();
        v.name = std::string(Unpadded(h.Name));
        v.id = h.ID;
        v.priority = h.Priority;
        v.enabled = h.Enabled;
        const std::size_t n = std::size_t(UsablePoints(h));
        v.points.resize(n);
        for (std::size_t j = 0; j < n; ++j)
            v.points[j] = {h.Points[j].X, h.Points[j].Y};
    }
    return values;
}

hsp::Status BuildHotSpotDocument(int width, int height, const std::string& imagePath,
                                 const std::vector<hsp::Hotspot>& hotspots, hsp::Order order,
                                 HotSpotDocument& out) {
    // Any refusal returns before out is assigned, since the document is built in the local table
    // and moved into out only at the end.
    if (hsp::Status s = CheckArea(width, height); !s.ok())
        return s;
    HotSpotDocument table;
    table.AreaWidth = width;
    table.AreaHeight = height;
    table.ImagePath = FixedField(imagePath, IMAGE_PATH_CHARS);
    if (hsp::Status s = CheckImagePath(imagePath, table.ImagePath); !s.ok())
        return s;
    std::vector<HotSpotType> records(hotspots.size());
    for (std::size_t i = 0; i < hotspots.size(); ++i)
        if (hsp::Status s = MakeRecord(hotspots[i], int(i), records[i]); !s.ok())
            return s;
    // ByName sorts the records into the empty table by upper-cased name, equal names keeping their
    // given order; otherwise the given order stays.
    if (order == hsp::Order::ByName)
        AddHotSpots(table, std::move(records));
    else
        table.HotSpots = std::move(records);
    // The count is checked after every record, so a refusal of a record comes before a refusal of
    // the count.
    if (table.HotSpots.size() > std::size_t(std::numeric_limits<int16_t>::max()))
        return Failure(hsp::ERR_OVERFLOW,
                       std::to_string(table.HotSpots.size()) +
                           " hotspots are more than the 32767 a file holds",
                       -1, "count");
    // AddHotSpots sets Modified, so it is cleared here for a freshly built document.
    table.Modified = false;
    out = std::move(table);
    return {};
}

hsp::Status CheckFitsFile(const HotSpotDocument& doc) {
    if (hsp::Status s = CheckArea(doc.AreaWidth, doc.AreaHeight); !s.ok())
        return s;
    const std::string imagePath(Unpadded(doc.ImagePath));
    if (hsp::Status s = CheckImagePath(imagePath, FixedField(imagePath, IMAGE_PATH_CHARS)); !s.ok())
        return s;
    // One scratch record serves every hotspot. ID, priority and enabled come from 16-bit fields
    // and always fit, so record refusals here come from names or coordinates.
    HotSpotType record;
    const std::vector<hsp::Hotspot> values = HotSpotValues(doc);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (hsp::Status s = MakeRecord(values[i], int(i), record); !s.ok())
            return s;
    if (doc.HotSpots.size() > std::size_t(std::numeric_limits<int16_t>::max()))
        return Failure(
            hsp::ERR_OVERFLOW,
            std::to_string(doc.HotSpots.size()) + " hotspots are more than the 32767 a file holds",
            -1, "count");
    return {};
}

std::vector<int> WinOrder(const std::vector<hsp::Hotspot>& hotspots) {
    std::vector<int> order;
    // Hotspots with fewer than MIN_AREA_POINTS points are dropped first; ordering by priority and
    // leaving out never-winning ones are left to SortInWinOrder.
    for (int i = 0; i < int(hotspots.size()); ++i)
        if (hotspots[std::size_t(i)].points.size() >= std::size_t(MIN_AREA_POINTS))
            order.push_back(i);
    SortInWinOrder(
        order, [&](int i) { return hotspots[std::size_t(i)].priority; }, NeverWinning::Excluded);
    return order;
}

}  // namespace hse

#include "core/HotSpotTable.h"

#include <algorithm>
#include <utility>

#include "core/AnsiText.h"

namespace hse {

void ClearHotSpots(HotSpotDocument& doc) {
    doc.HotSpots.clear();
}

int AddHotSpot(HotSpotDocument& doc, const HotSpotType& rec) {
    HotSpotType copy = rec;
    copy.Name = FixedField(rec.Name, NAME_CHARS);
    const std::string key = UpperCase(copy.Name);

    // Walk back from the end past every entry that sorts after the new one, so entries with an
    // equal key keep the order in which they were added.
    std::size_t pos = doc.HotSpots.size();
    while (pos > 0 && key < UpperCase(doc.HotSpots[pos - 1].Name))
        --pos;
    doc.HotSpots.insert(doc.HotSpots.begin() + static_cast<std::ptrdiff_t>(pos), std::move(copy));
    doc.Modified = true;
    return static_cast<int>(pos);
}

void AddHotSpots(HotSpotDocument& doc, std::vector<HotSpotType> recs) {
    if (!doc.HotSpots.empty()) {
        for (const HotSpotType& rec : recs)
            AddHotSpot(doc, rec);
        return;
    }
    // Each record goes after every entry whose key is not greater: a stable sort by key.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i) {
        recs[i].Name = FixedField(recs[i].Name, NAME_CHARS);
        keys.emplace_back(UpperCase(recs[i].Name), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The records go to their places within recs, one cycle of the order at a time, so that a
    // large table is not copied into a second one.
    std::vector<bool> placed(recs.size());
    for (std::size_t start = 0; start < recs.size(); ++start) {
        if (placed[start])
            continue;
        // The place `at` takes the record from keys[at]; the one there moves on in turn.
        HotSpotType first = std::move(recs[start]);
        std::size_t at = start;
        for (std::size_t from = keys[at].second; from != start; from = keys[at].second) {
            recs[at] = std::move(recs[from]);
            placed[at] = true;
            at = from;
        }
        recs[at] = std::move(first);
        placed[at] = true;
    }
    doc.HotSpots = std::move(recs);
    doc.Modified = true;
}

std::optional<HotSpotType> DeleteHotSpot(HotSpotDocument& doc, int index) {
    if (index < 0 || index >= doc.NumHotSpots())
        return std::nullopt;
    const auto at = doc.HotSpots.begin() + index;
    HotSpotType removed = std::move(*at);
    doc.HotSpots.erase(at);
    doc.Modified = true;
    return removed;
}

void RestoreHotSpot(HotSpotDocument& doc, int index, HotSpotType rec) {
    index = std::clamp(index, 0, doc.NumHotSpots());
    doc.HotSpots.insert(doc.HotSpots.begin() + index, std::move(rec));
    doc.Modified = true;
}

int ChangeHotSpot(HotSpotDocument& doc, int index, const HotSpotType& rec) {
    if (!DeleteHotSpot(doc, index))
        return -1;
    return AddHotSpot(doc, rec);
}

HotSpotType MoveHotSpot(HotSpotDocument& doc, int from, int to, HotSpotType rec) {
    auto& table = doc.HotSpots;
    const auto first = table.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from)
        std::rotate(first + to, first + from, first + from + 1);
    std::swap(table[static_cast<std::size_t>(to)], rec);
    doc.Modified = true;
    return rec;
}

std::vector<HotSpotType> TakeHotSpots(HotSpotDocument& doc) {
    std::vector<HotSpotType> taken;
    taken.swap(doc.HotSpots);
    return taken;
}

AreaSize SetArea(HotSpotDocument& doc, AreaSize size) {
    const AreaSize previous{doc.AreaWidth, doc.AreaHeight};
    doc.AreaWidth = size.width;
    doc.AreaHeight = size.height;
    return previous;
}

int NextFreeID(const HotSpotDocument& doc) {
    // n entries use at most n distinct IDs, so one of 0..n is always free; IDs outside that
    // range cannot be the answer and are not looked at.
    const std::size_t n = doc.HotSpots.size();
    std::vector<bool> used(n + 1, false);
    for (const HotSpotType& h : doc.HotSpots)
        if (h.ID >= 0 && static_cast<std::size_t>(h.ID) <= n)
            used[static_cast<std::size_t>(h.ID)] = true;
    std::size_t id = 0;
    while (used[id])
        ++id;
    return static_cast<int>(id);
}

}  // namespace hse

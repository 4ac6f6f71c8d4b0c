#include "core/HotSpotTable.h"

#include "core/AnsiText.h"

namespace hse {

void ClearHotSpots(HotSpotDocument& doc) {
    doc.HotSpots.clear();
}

void AddHotSpot(HotSpotDocument& doc, const HotSpotType& rec) {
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
}

void DeleteHotSpot(HotSpotDocument& doc, int index) {
    if (index < 0 || index >= doc.NumHotSpots())
        return;
    doc.HotSpots.erase(doc.HotSpots.begin() + index);
    doc.Modified = true;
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

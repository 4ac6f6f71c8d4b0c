/*
 * Checks that user entries must pass before they change a document: the number a priority text
 * gives, name clashes, drawing-area bounds, and whether an entry reads as a number.
 */
#include "core/EditRules.h"

#include <regex>

#include "core/NumberText.h"

namespace hse {

std::optional<int> PriorityFromText(const std::string& text) {
    const double priority = RoundHalfEven(TextValue(Trim(text)));
    // Written negated so that a NaN value also fails the check and gives nothing.
    if (!(priority >= MIN_PRIORITY && priority <= MAX_PRIORITY))
        return std::nullopt;
    return static_cast<int>(priority);
}

std::vector<int> NameClashes(const HotSpotDocument& doc, const std::string& trimmedName, int self) {
    std::vector<int> clashes;
    for (int i = 0; i < doc.NumHotSpots(); ++i)
        if (i != self && Trim(doc.HotSpots[i].Name) == trimmedName)
            clashes.push_back(i);
    return clashes;
}

bool AreaSideInRange(double roundedSide) {
    return roundedSide >= 1 && roundedSide <= MAX_AREA_SIDE;
}

bool IsNumberEntry(const std::string& text) {
    // Blanks are stripped first, so " 1 000 " is matched as "1000" and passes.
    std::string compact;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            compact += c;
    static const std::regex number(
        "^(?:[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[EeDd][+-]?[0-9]+)?|&[Hh][0-9A-Fa-f]+|&[Oo][0-7]"
        "+)$");
    return std::regex_match(compact, number);
}

}  // namespace hse

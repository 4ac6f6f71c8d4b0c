/*
 * Checks a typed priority or name before it may change the table, and shows a message box for each
 * entry it refuses. The caller goes ahead only when it gets a priority back or true.
 */
#include "editing/HotSpotEntry.h"

#include <vector>

#include <QString>

#include "core/EditRules.h"
#include "platform/MessageBoxes.h"

namespace hse {

std::optional<int> CheckPriorityEntry(const std::string& text, MessageBoxes& boxes) {
    const std::optional<int> priority = PriorityFromText(text);
    // An empty optional goes back to the caller after the box is shown, so the table is left as it
    // was.
    if (!priority)
        boxes.show(QStringLiteral("Priority must be in the range 1-100."), MsgButtons::OK,
                   MsgIcon::None, QStringLiteral("Hotspot Editor"));
    return priority;
}

bool CheckNameEntry(const HotSpotDocument& table, const std::string& trimmedName, int self,
                    MessageBoxes& boxes) {
    const std::vector<int> clashes = NameClashes(table, trimmedName, self);
    // One box is shown for each clashing entry, so two clashes show the same message twice. An
    // empty clash list means the name is free.
    for (std::size_t i = 0; i < clashes.size(); ++i)
        boxes.show(
            QStringLiteral("Hotspot ") + QString::fromStdString(trimmedName) +
                QStringLiteral(" already exists.  Please enter another name for this hotspot!"),
            MsgButtons::OK, MsgIcon::None, QStringLiteral("Error saving Hotspot"));
    return clashes.empty();
}

}  // namespace hse

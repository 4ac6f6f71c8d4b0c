#pragma once

#include <optional>
#include <string>

#include "core/HotSpotTable.h"

namespace hse {

class MessageBoxes;

// What a hotspot's typed properties must pass before they change the table, with what the
// user is told when they do not. The properties dialog and the Properties panel both check
// through these, so an entry is refused in the same words wherever it is typed.

// The priority a typed text names, when it lies in 1..100. Otherwise the user is told the
// range and the answer is nothing.
std::optional<int> CheckPriorityEntry(const std::string& text, MessageBoxes& boxes);

// Whether no other entry has this blank-trimmed name (`self`, the entry being changed, or -1
// when creating, does not count). Each entry that has it is one message naming it.
bool CheckNameEntry(const HotSpotDocument& table, const std::string& trimmedName, int self,
                    MessageBoxes& boxes);

}  // namespace hse

#pragma once

#include "editing/HotSpotKey.h"

class QWidget;

namespace hse {

class Document;
class HelpEngine;
class MessageBoxes;

// Opens the properties dialog on the hotspot (its name, priority, enabled flag and ID, as
// for a change) and makes what is entered on OK one step of the document. Returns whether
// the document changed; Cancel, or a key no longer in the table, changes nothing.
bool EditHotSpotProperties(Document& document, HotSpotKey key, MessageBoxes& boxes,
                           HelpEngine& help, QWidget* parent);

}  // namespace hse

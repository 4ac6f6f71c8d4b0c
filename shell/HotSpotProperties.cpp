/*
 * Copies the hotspot at the key and fills the Change dialog with its name, enabled flag, priority
 * and ID. After OK, the four entered fields go back into that copy, and the copy is handed to the
 * document as one change.
 */
#include "shell/HotSpotProperties.h"

#include <optional>

#include <QString>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "shell/HotSpotDialog.h"

namespace hse {

bool EditHotSpotProperties(Document& document, HotSpotKey key, MessageBoxes& boxes,
                           HelpEngine& help, QWidget* parent) {
    const int index = document.indexOf(key);
    if (index < 0)
        return false;
    HotSpotType changed = document.hotSpot(index);
    std::optional<HotSpotFields> fields;
    {
        HotSpotDialog dialog(HotSpotDialog::Purpose::Change, document.data(), index, boxes, help,
                             parent);
        dialog.setFields(QString::fromStdString(changed.Name), changed.Enabled,
                         QString::fromStdString(SignedText(changed.Priority)),
                         QString::fromStdString(SignedText(changed.ID)));
        fields = dialog.run();
    }
    // The key is checked again after the dialog closes, because the table may have lost the
    // hotspot while the dialog was open.
    if (!fields || !document.contains(key))
        return false;
    changed.Name = fields->name;
    changed.ID = fields->id;
    changed.Priority = fields->priority;
    changed.Enabled = fields->enabled;
    document.endMerge();
    document.changeHotSpot(key, changed);
    return true;
}

}  // namespace hse

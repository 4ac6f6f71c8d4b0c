/*
 * Connects Select All, Enable Selected and Disable Selected to the document. Each action's trigger
 * runs its method, and each change of the table or the selection re-evaluates which actions are
 * offered. updateOffered reads the Enabled flags of the selected hotspots. selectAll and
 * setSelectionEnabled act only while their own action is enabled, so that enabled state is their
 * one guard. Each method ends the document's merge before changing it, so its change stands as its
 * own step.
 */
#include "shell/SelectionCommands.h"

#include <QAction>
#include <QObject>
#include <QString>

#include "editing/Document.h"
#include "shell/Actions.h"
#include "shell/ToolHost.h"

namespace hse {

SelectionCommands::SelectionCommands(ToolHost& host, const ActionRegistry& actions)
    : host_(host),
      selectAll_(actions.action(Action::SelectAll)),
      enable_(actions.action(Action::EnableSelected)),
      disable_(actions.action(Action::DisableSelected)) {
    Document& doc = host_.document();
    auto update = [this] { updateOffered(); };
    connections_ = {
        QObject::connect(selectAll_, &QAction::triggered, [this] { selectAll(); }),
        QObject::connect(enable_, &QAction::triggered, [this] { setSelectionEnabled(true); }),
        QObject::connect(disable_, &QAction::triggered, [this] { setSelectionEnabled(false); }),
        QObject::connect(&doc, &Document::tableChanged, update),
        QObject::connect(&doc, &Document::selectionChanged, update),
    };
    updateOffered();
}

SelectionCommands::~SelectionCommands() {
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
}

void SelectionCommands::updateOffered() {
    const Document& doc = host_.document();
    // In any other mode, both flags stay false, so all three actions are disabled.
    const bool here = host_.mode() == Mode::Edit || host_.mode() == Mode::None;
    bool anyEnabled = false, anyDisabled = false;
    if (here)
        for (HotSpotKey key : doc.selection()) {
            // The selection can still hold keys that are no longer in the table; these are
            // skipped.
            if (!doc.contains(key))
                continue;
            (doc.hotSpot(key).Enabled ? anyEnabled : anyDisabled) = true;
            // The loop stops once both kinds are found: if the first selected hotspot is enabled
            // and the second disabled, it ends after two.
            if (anyEnabled && anyDisabled)
                break;
        }
    selectAll_->setEnabled(here && doc.count() > 0);
    enable_->setEnabled(anyDisabled);
    disable_->setEnabled(anyEnabled);
}

void SelectionCommands::selectAll() {
    if (!selectAll_->isEnabled())
        return;
    Document& doc = host_.document();
    HotSpotKeys all;
    all.reserve(doc.count());
    for (int i = 0; i < doc.count(); ++i)
        all.insert(doc.keyAt(i));
    doc.endMerge();
    doc.setSelection(all);
}

void SelectionCommands::setSelectionEnabled(bool enabled) {
    if (!(enabled ? enable_ : disable_)->isEnabled())
        return;
    Document& doc = host_.document();
    std::vector<Document::Change> changes;
    for (int i = 0; i < doc.count(); ++i) {
        const HotSpotKey key = doc.keyAt(i);
        // Unselected hotspots are skipped, and so are those that already have the flag; any
        // nonzero Enabled counts as enabled.
        if (!doc.selection().contains(key) || (doc.hotSpot(i).Enabled != 0) == enabled)
            continue;
        HotSpotType rec = doc.hotSpot(i);
        rec.Enabled = enabled ? 1 : 0;
        changes.push_back({key, std::move(rec)});
    }
    if (changes.empty())
        return;
    doc.endMerge();
    // For example, three hotspots changed give "Enable 3 Hotspots" as the step's name.
    doc.changeHotSpots(changes, (enabled ? QStringLiteral("Enable %1 Hotspots")
                                         : QStringLiteral("Disable %1 Hotspots"))
                                    .arg(changes.size()));
}

}  // namespace hse

#pragma once

#include <QString>

#include "shell/EditorState.h"

class QAction;
class QUndoStack;

namespace hse {

class ActionRegistry;
class HotSpotListWindow;
class Toolbar;

// The commands that have a toolbar button, a menu item or both.
enum class Command {
    New,
    OpenFile,
    SaveFile,
    SaveAs,
    LoadImage,
    Create,
    Test,
    Inspect,
    Edit,
    Help
};

// Which commands the user is offered: the toolbar buttons (through their picture exchange)
// and the menu items. setEnabled sets a command's button and its menu item together; the
// steps that set only one of the two say so by calling setButton or setMenuItem. The items
// added beside the seven commands follow one state each, button and item alike: Edit
// Hotspots (setEditOffered), the View menu's zoom items (setPictureShown), Undo, Redo and
// History (setHistoryOffered).
class CommandState {
public:
    CommandState(Toolbar& toolbar, const ActionRegistry& actions);

    // Button and menu item together (whichever of the two the command has).
    void setEnabled(Command command, bool on);
    // Only the toolbar button (SetButtonState): a request for the state it has does nothing.
    // Edit is not set here: see setEditOffered.
    void setButton(ToolButton button, bool on);
    // Only the menu item (not Edit's).
    void setMenuItem(Command command, bool on);
    // Edit Hotspots, button and menu item: offered while idle with hotspots to edit.
    void setEditOffered(bool offered);
    // The View menu's zoom items: offered while a picture window is shown.
    void setPictureShown(bool shown);
    bool isMenuItemEnabled(Command command) const;

    // SetToolbarState: the editing group on or off. Switching on with an empty table
    // leaves Test and Inspect as they were.
    void setToolbarState(bool on, int hotSpotCount);
    // The empty-table reaction: Test and Inspect off, and the list window's Delete.
    void emptyTableReaction(HotSpotListWindow* list);

    // Undo, Redo and the History window are offered only where a step may be taken back
    // (not during a capture, a test or an inspection).
    void setHistoryOffered(bool offered, QUndoStack& stack);
    void updateHistoryItems(QUndoStack& stack);

    QAction* menuItem(Command command) const;

private:
    Toolbar& toolbar_;
    const ActionRegistry& actions_;
    bool historyOffered_ = true;
};

}  // namespace hse

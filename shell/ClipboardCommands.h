#pragma once

#include <QObject>

#include "core/HotSpotTypes.h"

class QAction;
class QString;

namespace hse {

class ActionRegistry;
class ToolHost;

// Edit > Cut, Copy, Paste and Paste in Place: the document's selection to and from the
// system clipboard, within a document, between documents and between running editors
// (editing/HotSpotClipboard.h says what travels). They are offered where the history is
// (with no mode, and in Edit mode): Cut and Copy with a selection, the two pastes while the
// clipboard holds something they take. Each change is one step, and the pasted hotspots are
// the selection after it.
class ClipboardCommands {
public:
    ClipboardCommands(ToolHost& host, const ActionRegistry& actions);
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;

    // The selection on the clipboard. False when nothing was copied.
    bool copy();
    // Copy, then the selection deleted as one step ("Cut 3 Hotspots").
    void cut();
    // Where pasted hotspots go: with the middle of their block under the pointer, or in the
    // middle of the picture's visible part when the pointer is not over it; or where they
    // were.
    enum class Placement { UnderPointer, InPlace };
    // The clipboard's hotspots added as one step ("Paste 2 Hotspots"), or, when the table
    // cannot take them all, or the clipboard's text is refused, nothing and a message why.
    void paste(Placement placement);

    void updateOffered();

private:
    // Whether the history is offered in the current mode, and so are these.
    bool offered() const;
    // The pixel Paste puts the middle of the block on.
    HSPoint pasteCentre() const;
    // The commands the table's size switches after a change outside Edit mode, which sets
    // them itself as it ends.
    void tableSizeChanged();
    void refuse(const QString& text);

    ToolHost& host_;
    QAction* cut_;
    QAction* copy_;
    QAction* paste_;
    QAction* pasteInPlace_;
    // Whether the clipboard holds something to paste, as it said when it last changed.
    bool pasteable_ = false;
    // The connections' context: they end with this object.
    QObject context_;
};

}  // namespace hse

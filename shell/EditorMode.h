#pragma once

#include <span>

#include <QString>

#include "core/HotSpotTypes.h"
#include "shell/EditorState.h"
#include "shell/PointerInput.h"

namespace hse {

class ToolHost;

// One of the editor's modes, as a tool: the host holds the current one and hands it the
// picture box's events; the mode reaches the editor through the host (ToolHost.h) only.
// Entering and leaving are written once, here; every way into or out of a mode goes through
// the host's setMode, which calls them.
class EditorMode {
public:
    explicit EditorMode(ToolHost& editor) : editor_(editor) {}
    virtual ~EditorMode() = default;
    EditorMode(const EditorMode&) = delete;
    EditorMode& operator=(const EditorMode&) = delete;

    virtual Mode mode() const = 0;
    virtual void enter() {}
    virtual void leave() {}

    // The picture box's events. The base runs the picture box's own handlers, which keep
    // the pointer position in every mode and capture points in Create mode.
    virtual void pointerMoved(const PointerInput& p);
    virtual void pressed(const PointerInput& p);
    virtual void released(const PointerInput&) {}
    virtual void doubleClicked(const PointerInput&) {}
    // The pointer has left the picture box.
    virtual void pointerLeft() {}
    // True when the mode used the key; a key it leaves goes on to the window around it.
    virtual bool keyPressed(const KeyInput& k);
    // A key pressed anywhere in the main window, before the window's own keys (Escape as
    // Cancel, F1): true when the mode used it.
    virtual bool windowKeyPressed(const KeyInput&) { return false; }

    // The main window's OK while the mode is current: it ends the mode, unless the mode
    // finishes something first.
    virtual void okPressed();

    // The main window's help topic while the mode is current.
    virtual int helpTopic() const = 0;
    // The instruction text the mode shows when it is entered ("" for none).
    virtual QString instruction() const { return {}; }

protected:
    // How every tool that makes a hotspot ends: the properties dialog for a new
    // hotspot; on its OK the outline `points` (closed by a copy of the first point when
    // `close`) stored as one step, Test and Inspect offered, the tool left, and Create taken
    // away at the table's limit. False when the dialog was cancelled; the tool goes on.
    bool addNewHotSpot(std::span<const HSPoint> points, bool close);

    ToolHost& editor_;
};

}  // namespace hse

#pragma once

#include <array>
#include <memory>

#include "shell/EditorState.h"

namespace hse {

class ActionRegistry;
class ClipboardCommands;
class EditMode;
class EditorMode;
class InspectMode;
class OutlineCommands;
class PictureLoader;
class RefitCommands;
class ScissorsCommand;
class ScissorsMode;
class SelectionCommands;
class ShapeCommands;
class ToolHost;
class Toolbar;
class WandMode;

// The editor's modes, one tool each, and the commands that come with them (the outline tools',
// the shape tools', the selection's, the clipboard's, the refits'), each of which connects its
// own actions. A new tool is added here; the host holds the current mode and routes to it.
class Tools {
public:
    explicit Tools(ToolHost& host);
    ~Tools();
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

    // The commands, once the window's start-up state is set.
    void addCommands(const ActionRegistry& actions, Toolbar& toolbar, PictureLoader& pictures);
    // The current mode changed: the commands offered follow.
    void modeChanged();
    // The modes and their commands go before the document they refer to.
    void remove();

    EditorMode& mode(Mode m) const { return *modes_[int(m)]; }
    InspectMode& inspect() const { return *inspect_; }
    EditMode& edit() const { return *edit_; }
    WandMode& wand() const { return *wand_; }
    ScissorsMode& scissors() const { return *scissors_; }

private:
    ToolHost& host_;
    std::array<std::unique_ptr<EditorMode>, MODE_COUNT> modes_;
    InspectMode* inspect_ = nullptr;
    EditMode* edit_ = nullptr;
    WandMode* wand_ = nullptr;
    ScissorsMode* scissors_ = nullptr;
    std::unique_ptr<OutlineCommands> outlines_;
    std::unique_ptr<ClipboardCommands> clipboard_;
    std::unique_ptr<ScissorsCommand> scissorsCommand_;
    std::unique_ptr<RefitCommands> refits_;
    std::unique_ptr<ShapeCommands> shapes_;
    std::unique_ptr<SelectionCommands> selection_;
};

}  // namespace hse

/*
 * Builds every editor mode into a table indexed by the Mode value each one reports, and keeps
 * typed pointers to the four modes that other code reaches directly. The commands are made later,
 * in addCommands, because they need the toolbar, the picture loader and some of those modes.
 * remove frees the commands in the reverse of their making and then the modes. The destructor
 * calls remove too, so an early remove leaves nothing for it to free.
 */
#include "shell/Tools.h"

#include "shell/ClipboardCommands.h"
#include "shell/EditMode.h"
#include "shell/EditorModes.h"
#include "shell/EllipseMode.h"
#include "shell/FreehandMode.h"
#include "shell/OutlineCommands.h"
#include "shell/RectangleMode.h"
#include "shell/RefitCommands.h"
#include "shell/ScissorsCommand.h"
#include "shell/ScissorsMode.h"
#include "shell/SelectionCommands.h"
#include "shell/ShapeCommands.h"
#include "shell/WandMode.h"

namespace hse {

Tools::Tools(ToolHost& host) : host_(host) {
    // Takes the raw pointer before the move, because the unique_ptr is empty afterwards. A second
    // mode naming the same Mode would replace the first in its slot.
    auto add = [this](auto mode) {
        auto* held = mode.get();
        modes_[int(held->mode())] = std::move(mode);
        return held;
    };
    add(std::make_unique<IdleMode>(host));
    add(std::make_unique<CreateMode>(host));
    add(std::make_unique<TestMode>(host));
    inspect_ = add(std::make_unique<InspectMode>(host));
    edit_ = add(std::make_unique<EditMode>(host));
    wand_ = add(std::make_unique<WandMode>(host));
    scissors_ = add(std::make_unique<ScissorsMode>(host));
    add(std::make_unique<RectangleMode>(host));
    add(std::make_unique<EllipseMode>(host));
    add(std::make_unique<FreehandMode>(host));
}

Tools::~Tools() {
    remove();
}

void Tools::addCommands(const ActionRegistry& actions, Toolbar& toolbar, PictureLoader& pictures) {
    // OutlineCommands and ScissorsCommand are given the wand and scissors modes, so this must run
    // after the constructor.
    outlines_ = std::make_unique<OutlineCommands>(host_, *wand_, actions);
    clipboard_ = std::make_unique<ClipboardCommands>(host_, actions);
    scissorsCommand_ = std::make_unique<ScissorsCommand>(host_, *scissors_, actions);
    refits_ = std::make_unique<RefitCommands>(host_, pictures, actions);
    shapes_ = std::make_unique<ShapeCommands>(host_, actions, toolbar);
    selection_ = std::make_unique<SelectionCommands>(host_, actions);
}

void Tools::modeChanged() {
    // Before addCommands there are no commands, and the call does nothing.
    if (selection_)
        selection_->updateOffered();
}

void Tools::remove() {
    selection_.reset();
    shapes_.reset();
    refits_.reset();
    scissorsCommand_.reset();
    clipboard_.reset();
    outlines_.reset();
    for (auto& m : modes_)
        m.reset();
}

}  // namespace hse

#pragma once

#include <array>
#include <string>

#include "editing/CaptureState.h"

namespace hse {

// The toolbar buttons, in the order of ButtonState.
enum class ToolButton { OpenFile, Load, SaveFile, Create, Test, Inspect, Help };
inline constexpr int TOOL_BUTTON_COUNT = 7;

// The editor's modes. None is the idle state, also at start-up.
enum class Mode { None, Create, Test, Inspect };

// The editor's state beside the document (which is a Document of its own): the capture
// buffer, the selection of the list window, the toolbar flags, the mode.
struct EditorState : CaptureState {
    int SelectedIndex = 0;
    std::string AppTitle;
    std::array<bool, TOOL_BUTTON_COUNT> ButtonState{};
    std::string LastHover;
    Mode CurrentMode = Mode::None;

    bool& buttonState(ToolButton b) { return ButtonState[static_cast<int>(b)]; }
};

}  // namespace hse

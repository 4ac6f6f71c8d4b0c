#pragma once

#include <array>
#include <string>

#include "core/HotSpotTable.h"
#include "editing/CaptureState.h"

namespace hse {

// The toolbar buttons, in the order of ButtonState.
enum class ToolButton { OpenFile, Load, SaveFile, Create, Test, Inspect, Help };
inline constexpr int TOOL_BUTTON_COUNT = 7;

// The one record of editor state for the whole run: the document (hotspot table, area size,
// image path, Modified), the capture buffer, the paths, the mode and the flags.
struct EditorState : HotSpotDocument, CaptureState {
    int SelectedIndex = 0;
    std::string AppTitle;
    std::array<bool, TOOL_BUTTON_COUNT> ButtonState{};
    std::string FilePath;
    std::string LastHover;
    std::string CurrentMode;

    bool& buttonState(ToolButton b) { return ButtonState[static_cast<int>(b)]; }
};

}  // namespace hse

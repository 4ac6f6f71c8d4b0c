#pragma once

#include <array>
#include <string>

#include "editing/CaptureState.h"

namespace hse {

// The toolbar buttons, in the order of ButtonState.
// Edit was added after the others and sits to the right of Help; the magic wand follows it,
// then the edge-following scissors and the shape tools.
enum class ToolButton {
    OpenFile,
    Load,
    SaveFile,
    Create,
    Test,
    Inspect,
    Help,
    Edit,
    Wand,
    Scissors,
    Rectangle,
    Ellipse,
    Freehand
};
inline constexpr int TOOL_BUTTON_COUNT = 13;

// The editor's modes. None is the idle state, also at start-up.
// Wand is the magic wand, beside Create; Scissors the capture that follows the picture's edges;
// Rectangle, Ellipse and Freehand are the shape tools, each a hotspot from one drag.
enum class Mode { None, Create, Test, Inspect, Edit, Wand, Scissors, Rectangle, Ellipse, Freehand };
inline constexpr int MODE_COUNT = 10;

// Whether the mode is one of the tools that make a hotspot from one drag.
inline constexpr bool IsShapeTool(Mode mode) {
    return mode == Mode::Rectangle || mode == Mode::Ellipse || mode == Mode::Freehand;
}

// The editor's state beside the document (which is a Document of its own): the capture
// buffer, the selection of the list window, the toolbar flags, the mode.
struct EditorState : CaptureState {
    int SelectedIndex = 0;
    std::string AppTitle;
    std::array<bool, TOOL_BUTTON_COUNT> ButtonState{};
    std::string LastHover;
    Mode CurrentMode = Mode::None;
    // The folder a relative ImagePath is read from: that of the file that named the picture
    // (the hotspot file opened, the file imported). Empty for the current folder.
    std::string imageFolder;

    bool& buttonState(ToolButton b) { return ButtonState[static_cast<int>(b)]; }

    // ResetPolygon: a new capture starts with no points, drawing.
    void resetPolygon() {
        LastPoint = -1;
        SelectedIndex = 0;
        MouseX = 0;
        MouseY = 0;
        Drawing = true;
    }
};

}  // namespace hse

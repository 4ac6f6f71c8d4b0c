#pragma once

#include <array>

#include <QObject>

#include "shell/EditorState.h"

class QAction;

namespace hse {

class ActionRegistry;
class ToolHost;
class Toolbar;

// The shape tools' commands: Edit > Rectangle, Ellipse and Freehand and their toolbar buttons.
// Each is offered exactly when Create is (an area to draw on, room for another hotspot, no
// other mode at work) and starts its tool.
class ShapeCommands {
public:
    ShapeCommands(ToolHost& host, const ActionRegistry& actions, Toolbar& toolbar);
    ShapeCommands(const ShapeCommands&) = delete;
    ShapeCommands& operator=(const ShapeCommands&) = delete;

    // Starts the tool when it is offered.
    void start(Mode tool);
    void updateOffered();

private:
    struct Tool {
        Mode mode;
        ToolButton button;
        QAction* action;
    };

    ToolHost& host_;
    QAction* create_;
    std::array<Tool, 3> tools_;
    // The connections' context: they end with this object.
    QObject guard_;
};

}  // namespace hse

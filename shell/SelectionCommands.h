#pragma once

#include <vector>

#include <QMetaObject>

class QAction;

namespace hse {

class ActionRegistry;
class ToolHost;

// The Edit menu's commands over the selection: Select All (Ctrl+A), and Enable or Disable
// Selected Hotspots, each one step. They are offered while editing and while no mode is
// active (where the Hotspots panel selects), when there is something for them to do.
class SelectionCommands {
public:
    SelectionCommands(ToolHost& host, const ActionRegistry& actions);
    ~SelectionCommands();
    SelectionCommands(const SelectionCommands&) = delete;
    SelectionCommands& operator=(const SelectionCommands&) = delete;

    void selectAll();
    // Every selected hotspot whose flag differs takes `enabled`, as one step: "Enable 3
    // Hotspots", or for one hotspot the step a change of it is.
    void setSelectionEnabled(bool enabled);
    // After a change of mode, of the table or of the selection.
    void updateOffered();

private:
    ToolHost& host_;
    QAction* selectAll_ = nullptr;
    QAction* enable_ = nullptr;
    QAction* disable_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace hse

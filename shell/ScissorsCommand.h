#pragma once

#include <vector>

#include <QMetaObject>

class QAction;

namespace hse {

class ActionRegistry;
class ScissorsMode;
class ToolHost;

// Edit > Edge-Following Scissors and its toolbar button: offered with Create, and only where
// there is a picture whose edges can be followed (not over a blank area).
class ScissorsCommand {
public:
    ScissorsCommand(ToolHost& host, ScissorsMode& mode, const ActionRegistry& actions);
    ~ScissorsCommand();
    ScissorsCommand(const ScissorsCommand&) = delete;
    ScissorsCommand& operator=(const ScissorsCommand&) = delete;

    void updateOffered();

private:
    ToolHost& host_;
    QAction* scissors_ = nullptr;
    QAction* create_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace hse

/*
 * Keeps the Edge-Following Scissors action and its toolbar button enabled exactly when Create is
 * enabled and the host's picture box holds a non-null picture, and hands the action's trigger to
 * the scissors mode's start. The constructor keeps each signal connection it makes, so the
 * destructor can cut every one.
 */
#include "shell/ScissorsCommand.h"

#include <QAction>

#include "editing/Document.h"
#include "shell/Actions.h"
#include "shell/PictureBox.h"
#include "shell/ScissorsMode.h"
#include "shell/ToolHost.h"

namespace hse {

ScissorsCommand::ScissorsCommand(ToolHost& host, ScissorsMode& mode, const ActionRegistry& actions)
    : host_(host),
      scissors_(actions.action(Action::Scissors)),
      create_(actions.action(Action::CreateHotSpot)) {
    // One lambda serves three signals and captures this, so those connections must end before this
    // object does; the destructor sees to that.
    auto update = [this] { updateOffered(); };
    connections_ = {
        QObject::connect(scissors_, &QAction::triggered, [&mode] { mode.start(); }),
        QObject::connect(create_, &QAction::enabledChanged, update),
        QObject::connect(&host_.document(), &Document::pictureReplaced, update),
        QObject::connect(&host_.document(), &Document::areaChanged, update),
    };
    // Evaluated once here, since no signal reports the state that already holds at construction.
    updateOffered();
}

ScissorsCommand::~ScissorsCommand() {
    // The actions and the document outlive this object.
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
}

void ScissorsCommand::updateOffered() {
    const PictureBox* box = host_.pictureBox();
    // The picture box can be null when there is no picture window, so it is checked before its
    // picture is read.
    const bool offered = create_->isEnabled() && box && !box->picture().isNull();
    scissors_->setEnabled(offered);
    host_.SetButtonState(offered, ToolButton::Scissors);
}

}  // namespace hse

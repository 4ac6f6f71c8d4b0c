/*
 * Ties the Rectangle, Ellipse and Freehand actions and toolbar buttons to their modes. Each is
 * enabled exactly when Create is. A trigger of the action or a click on its button starts that
 * mode, but only if no mode is active. Every connection uses guard_ as its context, so all of them
 * are dropped when this object is destroyed.
 */
#include "shell/ShapeCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QToolButton>

#include "shell/Actions.h"
#include "shell/ToolHost.h"
#include "shell/Toolbar.h"

namespace hse {

ShapeCommands::ShapeCommands(ToolHost& host, const ActionRegistry& actions, Toolbar& toolbar)
    : host_(host),
      create_(actions.action(Action::CreateHotSpot)),
      tools_{{{Mode::Rectangle, ToolButton::Rectangle, actions.action(Action::DrawRectangle)},
              {Mode::Ellipse, ToolButton::Ellipse, actions.action(Action::DrawEllipse)},
              {Mode::Freehand, ToolButton::Freehand, actions.action(Action::DrawFreehand)}}} {
    for (const Tool& tool : tools_) {
        // The button's tooltip names it and the keys of its menu item, as the others' do.
        QToolButton* b = toolbar.button(tool.button);
        const QString keys = tool.action->shortcut().toString(QKeySequence::NativeText);
        // The tooltip reads as the button's name followed by its keys in the platform's native
        // text; the twin button takes the same text.
        b->setToolTip(b->accessibleName() + QStringLiteral(" (") + keys + QLatin1Char(')'));
        toolbar.twin(tool.button)->setToolTip(b->toolTip());
        const Mode mode = tool.mode;
        QObject::connect(tool.action, &QAction::triggered, &guard_, [this, mode] { start(mode); });
    }
    // A click on any button other than the three shape buttons matches no tool and is ignored.
    QObject::connect(&toolbar, &Toolbar::clicked, &guard_, [this](ToolButton button) {
        for (const Tool& tool : tools_)
            if (tool.button == button)
                start(tool.mode);
    });
    QObject::connect(create_, &QAction::enabledChanged, &guard_, [this] { updateOffered(); });
    updateOffered();
}

void ShapeCommands::updateOffered() {
    const bool offered = create_->isEnabled();
    for (const Tool& tool : tools_) {
        tool.action->setEnabled(offered);
        host_.SetButtonState(offered, tool.button);
    }
}

void ShapeCommands::start(Mode tool) {
    // A trigger that arrives while the action is disabled, or while another mode is active, does
    // nothing.
    for (const Tool& t : tools_)
        if (t.mode == tool && t.action->isEnabled() && host_.mode() == Mode::None)
            host_.setMode(tool);
}

}  // namespace hse

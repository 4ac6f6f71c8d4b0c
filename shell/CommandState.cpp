#include "shell/CommandState.h"

#include <optional>
#include <utility>

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>

#include "shell/Actions.h"
#include "shell/HotSpotListWindow.h"
#include "shell/Toolbar.h"

namespace hse {

namespace {

struct CommandInfo {
    Action menuItem;
    std::optional<ToolButton> button;
};

CommandInfo Info(Command command) {
    switch (command) {
        case Command::New:
            return {Action::New, std::nullopt};
        case Command::OpenFile:
            return {Action::OpenFile, ToolButton::OpenFile};
        case Command::SaveFile:
            return {Action::SaveFile, ToolButton::SaveFile};
        case Command::SaveAs:
            return {Action::SaveAs, std::nullopt};
        case Command::LoadImage:
            return {Action::LoadImage, ToolButton::Load};
        case Command::Create:
            return {Action::CreateHotSpot, ToolButton::Create};
        case Command::Test:
            return {Action::TestHotSpots, ToolButton::Test};
        case Command::Inspect:
            return {Action::InspectHotSpots, ToolButton::Inspect};
        case Command::Edit:
            return {Action::EditHotSpots, ToolButton::Edit};
        case Command::Help:
            return {Action::Contents, ToolButton::Help};
    }
    return {Action::Contents, std::nullopt};
}

std::optional<Action> ShapeToolAction(ToolButton button) {
    switch (button) {
        case ToolButton::Rectangle:
            return Action::DrawRectangle;
        case ToolButton::Ellipse:
            return Action::DrawEllipse;
        case ToolButton::Freehand:
            return Action::DrawFreehand;
        default:
            return std::nullopt;
    }
}

}  // namespace

CommandState::CommandState(Toolbar& toolbar, const ActionRegistry& actions)
    : toolbar_(toolbar), actions_(actions) {
    // Each button's tooltip names it and the keys of the menu item that does the same.
    const std::pair<ToolButton, Action> twins[] = {
        {ToolButton::OpenFile, Action::OpenFile}, {ToolButton::Load, Action::LoadImage},
        {ToolButton::SaveFile, Action::SaveFile}, {ToolButton::Create, Action::CreateHotSpot},
        {ToolButton::Test, Action::TestHotSpots}, {ToolButton::Inspect, Action::InspectHotSpots},
        {ToolButton::Help, Action::Contents},     {ToolButton::Edit, Action::EditHotSpots},
        {ToolButton::Scissors, Action::Scissors},
    };
    for (const auto& [button, item] : twins) {
        QToolButton* b = toolbar_.button(button);
        const QString keys = actions_.action(item)->shortcut().toString(QKeySequence::NativeText);
        b->setToolTip(keys.isEmpty()
                          ? b->accessibleName()
                          : b->accessibleName() + QStringLiteral(" (") + keys + QLatin1Char(')'));
        toolbar_.twin(button)->setToolTip(b->toolTip());
    }
}

QAction* CommandState::menuItem(Command command) const {
    return actions_.action(Info(command).menuItem);
}

void CommandState::setEnabled(Command command, bool on) {
    const CommandInfo info = Info(command);
    if (info.button)
        setButton(*info.button, on);
    setMenuItem(command, on);
}

void CommandState::setButton(ToolButton button, bool on) {
    // Edit's button goes with its menu item, through setEditOffered only.
    if (button == ToolButton::Edit)
        return;
    // A shape tool's button is on only while its menu item is: turning every button back on
    // (as the Inspector does as it closes) leaves a tool that is not offered off.
    if (const std::optional<Action> item = ShapeToolAction(button))
        on = on && actions_.action(*item)->isEnabled();
    toolbar_.SetButtonState(on, button);
}

void CommandState::setMenuItem(Command command, bool on) {
    if (command == Command::Edit)
        return;
    if (QAction* item = menuItem(command))
        item->setEnabled(on);
    // Export goes with Save As and Import with Open: each is offered when its partner is.
    if (command == Command::SaveAs || command == Command::OpenFile)
        actions_.action(command == Command::SaveAs ? Action::Export : Action::Import)
            ->setEnabled(on);
}

bool CommandState::isMenuItemEnabled(Command command) const {
    const QAction* item = menuItem(command);
    return item && item->isEnabled();
}

void CommandState::setEditOffered(bool offered) {
    toolbar_.SetButtonState(offered, ToolButton::Edit);
    if (QAction* item = menuItem(Command::Edit))
        item->setEnabled(offered);
}

void CommandState::setPictureShown(bool shown) {
    for (Action a : {Action::ZoomIn, Action::ZoomOut, Action::ActualSize, Action::FitToWindow})
        actions_.action(a)->setEnabled(shown);
}

void CommandState::setToolbarState(bool on, int hotSpotCount) {
    // The buttons first, in their order on the toolbar, then the menu items.
    setButton(ToolButton::Load, on);
    setButton(ToolButton::Create, on);
    setButton(ToolButton::OpenFile, on);
    setButton(ToolButton::SaveFile, on);
    for (Command c : {Command::LoadImage, Command::Create, Command::SaveFile, Command::OpenFile})
        setMenuItem(c, on);
    if (on && hotSpotCount == 0)
        return;
    setEnabled(Command::Test, on);
    setEnabled(Command::Inspect, on);
}

void CommandState::emptyTableReaction(HotSpotListWindow* list) {
    setEnabled(Command::Test, false);
    setEnabled(Command::Inspect, false);
    if (list)
        list->deleteButton()->setEnabled(false);
}

void CommandState::setHistoryOffered(bool offered, QUndoStack& stack) {
    historyOffered_ = offered;
    updateHistoryItems(stack);
}

void CommandState::updateHistoryItems(QUndoStack& stack) {
    // The ampersand in front gives the access key; those in a hotspot's name are doubled
    // so that the menu shows them as they are.
    auto set = [this](Action a, const QString& prefix, QString step, bool possible) {
        QAction* item = actions_.action(a);
        step.replace(QLatin1Char('&'), QStringLiteral("&&"));
        item->setText(step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step);
        item->setEnabled(historyOffered_ && possible);
    };
    set(Action::Undo, QStringLiteral("&Undo"), stack.undoText(), stack.canUndo());
    set(Action::Redo, QStringLiteral("&Redo"), stack.redoText(), stack.canRedo());
    // The History window steps through the history, so it is offered where undo is.
    actions_.action(Action::History)->setEnabled(historyOffered_);
}

}  // namespace hse

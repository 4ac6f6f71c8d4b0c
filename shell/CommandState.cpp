#include "shell/CommandState.h"

#include <optional>

#include <QAction>
#include <QPushButton>
#include <QUndoStack>
#include <QWidget>

#include "shell/HotSpotListWindow.h"
#include "shell/Toolbar.h"

namespace hse {

namespace {

struct CommandInfo {
    const char* menuItem;
    std::optional<ToolButton> button;
};

CommandInfo Info(Command command) {
    switch (command) {
        case Command::New:
            return {"mnuNew", std::nullopt};
        case Command::OpenFile:
            return {"mnuOpenFile", ToolButton::OpenFile};
        case Command::SaveFile:
            return {"mnuSaveFile", ToolButton::SaveFile};
        case Command::SaveAs:
            return {"mnuSaveAs", std::nullopt};
        case Command::LoadImage:
            return {"mnuLoadImage", ToolButton::Load};
        case Command::Create:
            return {"mnuCreateHotSpot", ToolButton::Create};
        case Command::Test:
            return {"mnuTestHotSpots", ToolButton::Test};
        case Command::Inspect:
            return {"mnuInspectHotSpots", ToolButton::Inspect};
        case Command::Edit:
            return {"mnuEditHotSpots", ToolButton::Edit};
        case Command::Help:
            return {"mnuContents", ToolButton::Help};
    }
    return {"", std::nullopt};
}

}  // namespace

CommandState::CommandState(Toolbar& toolbar, QWidget& menuOwner)
    : toolbar_(toolbar), menuOwner_(menuOwner) {}

QAction* CommandState::menuItem(Command command) const {
    return menuOwner_.findChild<QAction*>(QString::fromLatin1(Info(command).menuItem));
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
    toolbar_.SetButtonState(on, button);
}

void CommandState::setMenuItem(Command command, bool on) {
    if (command == Command::Edit)
        return;
    if (QAction* item = menuItem(command))
        item->setEnabled(on);
    // Export goes with Save As and Import with Open: each is offered when its partner is.
    const char* companion = command == Command::SaveAs     ? "mnuExport"
                            : command == Command::OpenFile ? "mnuImport"
                                                           : nullptr;
    if (companion)
        if (QAction* item = menuOwner_.findChild<QAction*>(QString::fromLatin1(companion)))
            item->setEnabled(on);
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
    for (const char* name : {"mnuZoomIn", "mnuZoomOut", "mnuActualSize", "mnuFitToWindow"})
        if (QAction* item = menuOwner_.findChild<QAction*>(QString::fromLatin1(name)))
            item->setEnabled(shown);
}

void CommandState::setToolbarState(bool on, int hotSpotCount) {
    // The buttons first, in their described order, then the menu items.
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
    auto set = [this](const char* name, const QString& prefix, QString step, bool possible) {
        QAction* item = menuOwner_.findChild<QAction*>(QString::fromLatin1(name));
        if (!item)
            return;
        step.replace(QLatin1Char('&'), QStringLiteral("&&"));
        item->setText(step.isEmpty() ? prefix : prefix + QLatin1Char(' ') + step);
        item->setEnabled(historyOffered_ && possible);
    };
    set("mnuUndo", QStringLiteral("&Undo"), stack.undoText(), stack.canUndo());
    set("mnuRedo", QStringLiteral("&Redo"), stack.redoText(), stack.canRedo());
    // The History window steps through the history, so it is offered where undo is.
    if (QAction* history = menuOwner_.findChild<QAction*>(QStringLiteral("mnuHistory")))
        history->setEnabled(historyOffered_);
}

}  // namespace hse

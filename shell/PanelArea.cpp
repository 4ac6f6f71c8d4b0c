/*
 * Hosts the hotspots, properties and history panels as dock widgets of a QMainWindow that is
 * nested as a child widget. Each panel is docked on the right, and its toggle action goes into the
 * View menu ahead of Filter Hotspots. The panels are held by QPointer, so after removePanels
 * deletes them the accessors return null. The edit flag goes to all three panels, and the layout
 * is saved and restored through RememberPanels and RestorePanels.
 */
#include "shell/PanelArea.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QUndoStack>

#include "editing/Document.h"
#include "shell/Actions.h"
#include "shell/HistoryWindow.h"
#include "shell/HotSpotsPanel.h"
#include "shell/PropertiesPanel.h"
#include "shell/ToolHost.h"
#include "shell/WindowPlacement.h"

namespace hse {

PanelArea::PanelArea(Document& document, Services& services, ActionRegistry& actions,
                     QWidget* parent)
    : QMainWindow(parent), actions_(actions) {
    // Without Qt::Widget a QMainWindow would become a top-level window instead of a part of its
    // parent.
    setWindowFlags(Qt::Widget);  // a QMainWindow is made a window of its own
    setObjectName(QStringLiteral("panelArea"));
    hotSpots_ = new HotSpotsPanel(document, services.boxes, services.help, this);
    dock(hotSpots_, "mnuHotSpotsPanel", "Hotspots &Panel");
    connect(actions.action(Action::FilterHotSpots), &QAction::triggered, hotSpots_,
            &HotSpotsPanel::focusFilter);
    properties_ = new PropertiesPanel(document, services.boxes, this);
    dock(properties_, "mnuPropertiesPanel", "P&roperties Panel");
    history_ = new HistoryWindow(*document.undoStack(), this);
    dock(history_, "mnuHistoryPanel", "History Pa&nel");
    // The History panel starts hidden, and its View menu switch can show it.
    history_->hide();
}

void PanelArea::removePanels() {
    delete history_;
    delete properties_;
    delete hotSpots_;
}

void PanelArea::dock(QDockWidget* panel, const char* name, const char* text) {
    addDockWidget(Qt::RightDockWidgetArea, panel);
    panel->toggleViewAction()->setObjectName(QLatin1String(name));
    panel->toggleViewAction()->setText(QLatin1String(text));
    // Each switch is inserted just before Filter Hotspots, so the switches keep their docking
    // order above it: Hotspots, Properties, History.
    actions_.viewMenu()->insertAction(actions_.action(Action::FilterHotSpots),
                                      panel->toggleViewAction());
}

void PanelArea::setEditable(bool editable) {
    // The edit flag goes to all three panels; for the history panel it is plain widget enabling.
    history_->setEnabled(editable);
    hotSpots_->setEditable(editable);
    properties_->setEditable(editable);
}

void PanelArea::restore(const QSettings* settings) {
    RestorePanels(*this, settings);
}

void PanelArea::remember(QSettings* settings) const {
    RememberPanels(*this, settings);
}

}  // namespace hse

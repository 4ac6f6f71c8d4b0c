#pragma once

#include <QMainWindow>
#include <QPointer>

#include "shell/PropertiesPanel.h"

class QSettings;

namespace hse {

class ActionRegistry;
class Document;
class HistoryWindow;
class HotSpotsPanel;
struct Services;

// Where the panels dock: a main window inside the main window, around the workspace and
// between the toolbar and the status strip, which keep the window's width. It makes the
// panels, each docked on the right with its switch in the View menu, and keeps their places.
class PanelArea : public QMainWindow {
    Q_OBJECT
public:
    PanelArea(Document& document, Services& services, ActionRegistry& actions, QWidget* parent);

    HotSpotsPanel* hotSpots() const { return hotSpots_; }
    PropertiesPanel* properties() const { return properties_; }
    HistoryWindow* history() const { return history_; }
    // Whether the panels may change the document (only where the history is offered).
    void setEditable(bool editable);
    // The panels refer to the document, which the main window keeps: they go before it.
    void removePanels();

    // The panels' places and whether each is shown, kept in the settings.
    void restore(const QSettings* settings);
    void remember(QSettings* settings) const;

private:
    void dock(QDockWidget* panel, const char* name, const char* text);

    ActionRegistry& actions_;
    QPointer<HotSpotsPanel> hotSpots_;
    QPointer<PropertiesPanel> properties_;
    QPointer<HistoryWindow> history_;
};

}  // namespace hse

#pragma once

class QMainWindow;
class QSettings;
class QWidget;

namespace hse {

// A top-level window's place and size (and whether it is maximised), kept in the settings
// from one run to the next.
// Takes the kept placement; without settings, or with one that cannot be used, the window
// fills the screen, maximised.
void RestorePlacement(QWidget& window, const QSettings* settings);
void RememberPlacement(const QWidget& window, QSettings* settings);

// The main window's panels: where each is docked and whether it is shown (saveState).
void RestorePanels(QMainWindow& window, const QSettings* settings);
void RememberPanels(const QMainWindow& window, QSettings* settings);

}  // namespace hse

/*
 * Stores a top-level window's geometry and a main window's docked-panel state in the settings as
 * byte blobs under two fixed keys, and puts them back. Each function leaves the settings alone
 * when it is given none. When geometry cannot be restored, the window is maximised over the
 * primary screen's free area.
 */
#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace hse {

namespace {
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
const QString kPanelsKey = QStringLiteral("mainWindow/panels");
}  // namespace

void RestorePlacement(QWidget& window, const QSettings* settings) {
    const QByteArray geometry =
        settings ? settings->value(kGeometryKey).toByteArray() : QByteArray();
    // An empty blob skips restoreGeometry, and a blob it cannot use makes it return false, so both
    // a first run and damaged settings reach the fallback below.
    if (!geometry.isEmpty() && window.restoreGeometry(geometry))
        return;
    // Without a window manager to maximise it, the window still fills the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.setWindowState(Qt::WindowMaximized);
}

void RememberPlacement(const QWidget& window, QSettings* settings) {
    if (settings)
        settings->setValue(kGeometryKey, window.saveGeometry());
}

void RestorePanels(QMainWindow& window, const QSettings* settings) {
    if (settings)
        window.restoreState(settings->value(kPanelsKey).toByteArray());
}

void RememberPanels(const QMainWindow& window, QSettings* settings) {
    if (settings)
        settings->setValue(kPanelsKey, window.saveState());
}

}  // namespace hse

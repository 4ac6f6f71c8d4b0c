#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace hse {

namespace {
const QString kGeometryKey = QStringLiteral("mainWindow/geometry");
}

void RestorePlacement(QWidget& window, const QSettings* settings) {
    const QByteArray geometry =
        settings ? settings->value(kGeometryKey).toByteArray() : QByteArray();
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

}  // namespace hse

#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace hse {

// Centres a window on the screen, as the editor's dialogs place themselves when they open.
inline void CentreOnScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        window->move((s.width() - window->width()) / 2, (s.height() - window->height()) / 2);
    }
}

}  // namespace hse

#include "platform/ShownProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace hse {

void ShownProbe::watch(QWidget* window) {
    if (qEnvironmentVariableIsSet("HSE_QUIT_WHEN_SHOWN"))
        new ShownProbe(window);
}

ShownProbe::ShownProbe(QWidget* window) : QObject(window), window_(window) {
    // The native window may be exposed while show() runs, before an event loop: watch every
    // object from the start and pick out the window's own.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Expose || watched != window_->windowHandle() ||
        !window_->windowHandle()->isExposed())
        return false;
    QCoreApplication::instance()->removeEventFilter(this);
    // Qt paints the window in answer to this expose; report once that has run.
    QTimer::singleShot(0, this, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        // Out of every event loop, without the close questions: no one is there to answer
        // them, and a file opened from the command line may already count as a change.
        QCoreApplication::exit(0);
    });
    return false;
}

}  // namespace hse

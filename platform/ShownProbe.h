#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace hse {

// A hook for programs that start the editor and wait for its window: when the environment
// variable HSE_QUIT_WHEN_SHOWN is set, the first time the watched window is on screen (exposed
// and painted) the line "shown" goes to standard output and the application ends with 0,
// without the close questions.
// The start-up benchmark and the install check use it; without the variable nothing happens.
class ShownProbe : public QObject {
public:
    // Watches window when the variable is set. Call before the window is shown.
    static void watch(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShownProbe(QWidget* window);
    QWidget* window_;
};

}  // namespace hse

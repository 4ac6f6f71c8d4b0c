#pragma once

#include <QObject>

#include "shell/RecoveryKeeper.h"

namespace hse {

class MainWindow;
class TerminationSignals;

// The recovery of one editor window: the keeper of its recovery file, the termination signals
// (SIGTERM, SIGHUP) that write the file at once and quit without the close question, and the
// offer of files left by editors that are no longer running.
class EditorRecovery : public QObject {
    Q_OBJECT
public:
    EditorRecovery(MainWindow& window, RecoveryKeeper::Options options);
    ~EditorRecovery() override;

    RecoveryKeeper& keeper() { return keeper_; }
    // Asks about files left behind; call once the window is on screen.
    void offerAtStartUp();
    // After the event loop ended: a normal close removes the file, a signal keeps it.
    void finished();

private:
    MainWindow& window_;
    RecoveryKeeper keeper_;
    TerminationSignals* signals_;
    bool terminated_ = false;
};

}  // namespace hse

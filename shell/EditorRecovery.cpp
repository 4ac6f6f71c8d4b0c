/*
 * Ties one window's recovery keeper to SIGTERM and SIGHUP. A signal writes the recovery file at
 * once and leaves the event loop. After the loop ends, finished() removes the file unless a signal
 * came, then waits for the keeper's worker.
 */
#include "shell/EditorRecovery.h"

#include <csignal>

#include <QCoreApplication>

#include "platform/TerminationSignals.h"
#include "shell/MainWindow.h"

namespace hse {

EditorRecovery::EditorRecovery(MainWindow& window, RecoveryKeeper::Options options)
    : window_(window),
      keeper_(window.document(), std::move(options)),
      signals_(new TerminationSignals({SIGTERM, SIGHUP}, this)) {
    connect(signals_, &TerminationSignals::received, this, [this](int) {
        terminated_ = true;
        keeper_.abandonOffers();
        keeper_.writeNow();
        // Out of every event loop, a dialog's too, without the close question.
        QCoreApplication::exit(0);
    });
}

EditorRecovery::~EditorRecovery() = default;

void EditorRecovery::offerAtStartUp() {
    keeper_.offerOrphans(window_.services().boxes,
                         [this](const RecoverySnapshot& s) { window_.openRecovered(s); });
}

void EditorRecovery::finished() {
    // A terminated run keeps the file it just wrote, so it can be offered at the next start.
    if (!terminated_)
        keeper_.discard();
    keeper_.waitForWorker();
}

}  // namespace hse

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "core/RecoveryFile.h"

namespace hse {

class Document;
class MessageBoxes;

// Keeps the unsaved document in a recovery file of this editor's own, so a crash, a kill or
// a power cut loses at most the last interval of work. The first change after a write starts
// a single-shot timer; when it runs out (and no pointer button is down) the document is copied
// on the interface thread and written on a worker thread, atomically. A save, or a document
// that is no longer modified, removes the file; the worker does writes and removals in the
// order they were asked for, and a write asked for before a removal is never done after it.
//
// Each editor names its file by its process id and holds a lock beside it, so a file whose
// lock nobody holds was left by an editor that is no longer running: offerOrphans() asks the
// user whether to recover it.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        QString folder;  // where the recovery files live; made when missing
        // Folders that earlier versions wrote to: their files are offered too, never written.
        QStringList oldFolders;
        int intervalMs = 30000;
        Clock clock;  // the time a file is stamped with; the system clock when empty
        // The user's data folder (hotspot-editor/recovery under the XDG data home) and the
        // interval, which HSE_RECOVERY_INTERVAL_MS may set (in milliseconds; for tests).
        static Options standard();
    };

    RecoveryKeeper(Document& document, Options options, QObject* parent = nullptr);
    // Finishes the worker's jobs. The file stays: call discard() first when the editor
    // closes normally.
    ~RecoveryKeeper() override;

    QString filePath() const { return path_; }
    // True while a write must wait (a pointer button is down: the user may be dragging). By
    // default, any mouse button held down in the application.
    std::function<bool()> busy;
    // How long a write waits for a pointer button to come up before it looks again.
    static constexpr int POSTPONE_MS = 500;

    // Writes the document at once, on this thread, when it has unsaved changes (after any
    // job of the worker). Returns 0 or an error number.
    int writeNow();
    // What the timer does: copies the document and has the worker write it. This thread pays
    // only for the copy.
    void scheduleWrite();
    // Removes the recovery file (the document was saved, discarded or closed).
    void discard();
    // Waits until the worker has done every job asked for so far.
    void waitForWorker();

    // Offers each recovery file left by an editor that is no longer running, newest first:
    // "Recover the unsaved hotspots of <file> from <time>?". Yes hands it to open and ends the
    // offers (the rest stay for a later start); No removes it. Damaged files are left alone.
    // Returns true when a document was recovered.
    bool offerOrphans(MessageBoxes& boxes,
                      const std::function<void(const RecoverySnapshot&)>& open);
    // The editor is ending without the user (a signal): a question open now was not answered,
    // so offerOrphans() acts on nothing more.
    void abandonOffers() { abandoned_ = true; }
    // The time as the question shows it: local date and time.
    static QString timeText(std::chrono::system_clock::time_point time);

signals:
    // After each write, on the interface thread: 0 or the error number.
    void written(int error);

private:
    enum class JobKind { Write, Remove };
    struct Job {
        JobKind kind;
        std::uint64_t sequence;
        RecoverySnapshot snapshot;
    };

    void documentChanged();
    void timerFired();
    RecoverySnapshot snapshot() const;
    void post(Job job);
    void run();
    int doJob(Job& job);

    Document& document_;
    Options options_;
    QString path_;
    std::string nativePath_;
    QLockFile lock_;
    QTimer timer_;
    bool abandoned_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Job> pending_;
    bool working_ = false;
    bool stopping_ = false;
    std::uint64_t nextSequence_ = 1;
    std::uint64_t removedAt_ = 0;  // the sequence number of the last removal asked for
    std::thread worker_;
};

}  // namespace hse

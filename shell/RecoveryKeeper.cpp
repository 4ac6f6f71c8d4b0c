#include "shell/RecoveryKeeper.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include "editing/Document.h"
#include "platform/MessageBoxes.h"

namespace hse {

namespace {

const QString kPattern = QStringLiteral("recovery-*.hsr");
const QString kNoDiscards =
    QStringLiteral("If you answer No, the recovered hotspots are discarded for good.");

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A lock that counts only its holder's being alive, never its age: an editor may run for days.
void MakeLiveOnly(QLockFile& lock) {
    lock.setStaleLockTime(0);
}

// An editor that was killed while its document had no unsaved changes leaves a lock without
// a recovery file. Nothing would ever look at it again: remove it once its editor is gone.
void RemoveLocksLeftAlone(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({kPattern + QStringLiteral(".lock")}, QDir::Files)) {
        const QString lockPath = dir.filePath(name);
        if (QFile::exists(lockPath.chopped(5)))
            continue;  // its recovery file is offered, and the lock with it
        QLockFile lock(lockPath);
        MakeLiveOnly(lock);
        // Taking a stale lock replaces it with ours; giving ours up removes the file.
        if (lock.tryLock(0))
            lock.unlock();
    }
}

}  // namespace

RecoveryKeeper::Options RecoveryKeeper::Options::standard() {
    Options options;
    options.folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/hotspot-editor/recovery");
    // Earlier versions wrote under the application's own data folder, which names the
    // program twice (organization and application): files left there are still offered.
    const QString doubled = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                            QStringLiteral("/recovery");
    if (QDir::cleanPath(doubled) != QDir::cleanPath(options.folder))
        options.oldFolders.append(doubled);
    bool ok = false;
    const int interval = qEnvironmentVariableIntValue("HSE_RECOVERY_INTERVAL_MS", &ok);
    if (ok && interval > 0)
        options.intervalMs = interval;
    return options;
}

RecoveryKeeper::RecoveryKeeper(Document& document, Options options, QObject* parent)
    : QObject(parent),
      busy([] { return QGuiApplication::mouseButtons() != Qt::NoButton; }),
      document_(document),
      options_(std::move(options)),
      // Process id and start time: a process id used again after a crash names a new file.
      path_(QDir(options_.folder)
                .filePath(QStringLiteral("recovery-%1-%2.hsr")
                              .arg(::getpid())
                              .arg(QDateTime::currentMSecsSinceEpoch()))),
      nativePath_(QFile::encodeName(path_).toStdString()),
      lock_(path_ + QStringLiteral(".lock")) {
    if (!options_.clock)
        options_.clock = [] { return std::chrono::system_clock::now(); };
    QDir().mkpath(options_.folder);
    MakeLiveOnly(lock_);
    lock_.tryLock(0);

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::timerFired);
    connect(&document_, &Document::tableChanged, this, &RecoveryKeeper::documentChanged);
    connect(&document_, &Document::areaChanged, this, &RecoveryKeeper::documentChanged);
    connect(&document_, &Document::imagePathChanged, this, &RecoveryKeeper::documentChanged);
    connect(&document_, &Document::filePathChanged, this, &RecoveryKeeper::documentChanged);
    connect(&document_, &Document::modifiedChanged, this, [this](bool modified) {
        if (modified)
            documentChanged();
        else
            discard();
    });
    worker_ = std::thread([this] { run(); });
}

RecoveryKeeper::~RecoveryKeeper() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void RecoveryKeeper::documentChanged() {
    if (document_.isModified() && !timer_.isActive())
        timer_.start(options_.intervalMs);
}

void RecoveryKeeper::timerFired() {
    if (!document_.isModified())
        return;
    if (busy && busy()) {
        timer_.start(POSTPONE_MS);
        return;
    }
    scheduleWrite();
}

void RecoveryKeeper::scheduleWrite() {
    timer_.stop();
    post(Job{JobKind::Write, 0, snapshot()});
}

RecoverySnapshot RecoveryKeeper::snapshot() const {
    return RecoverySnapshot{document_.data(), document_.filePath(), options_.clock()};
}

void RecoveryKeeper::post(Job job) {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        job.sequence = nextSequence_++;
        if (job.kind == JobKind::Remove)
            removedAt_ = job.sequence;
        // Only the newest job matters: a write replaces the whole file, a removal any write.
        pending_ = std::move(job);
    }
    wake_.notify_all();
}

int RecoveryKeeper::writeNow() {
    timer_.stop();
    if (!document_.isModified())
        return 0;
    Job job{JobKind::Write, 0, snapshot()};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        job.sequence = nextSequence_++;
        // Whatever the worker was asked to do before is overtaken by this write.
        pending_.reset();
        idle_.wait(lock, [this] { return !working_; });
        working_ = true;
    }
    const int error = doJob(job);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        working_ = false;
    }
    idle_.notify_all();
    wake_.notify_all();
    emit written(error);
    return error;
}

void RecoveryKeeper::discard() {
    timer_.stop();
    post(Job{JobKind::Remove, 0, {}});
}

void RecoveryKeeper::waitForWorker() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !working_ && !pending_; });
}

void RecoveryKeeper::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (pending_ && !working_); });
        if (!pending_ || working_) {
            if (stopping_ && !working_)
                return;
            continue;
        }
        Job job = std::move(*pending_);
        pending_.reset();
        working_ = true;
        lock.unlock();
        const int error = doJob(job);
        lock.lock();
        working_ = false;
        idle_.notify_all();
        if (job.kind == JobKind::Write)
            QMetaObject::invokeMethod(
                this, [this, error] { emit written(error); }, Qt::QueuedConnection);
    }
}

int RecoveryKeeper::doJob(Job& job) {
    if (job.kind == JobKind::Remove) {
        std::remove(nativePath_.c_str());
        return 0;
    }
    {
        // A removal asked for after this write was taken wins.
        std::lock_guard<std::mutex> guard(mutex_);
        if (job.sequence < removedAt_)
            return 0;
    }
    return WriteRecoveryFile(nativePath_, std::move(job.snapshot));
}

QString RecoveryKeeper::timeText(std::chrono::system_clock::time_point time) {
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    const QLocale locale;
    return locale.toString(local.date(), QLocale::LongFormat) + QStringLiteral(", ") +
           locale.toString(local.time(), QLocale::ShortFormat);
}

bool RecoveryKeeper::offerOrphans(MessageBoxes& boxes,
                                  const std::function<void(const RecoverySnapshot&)>& open) {
    struct Orphan {
        QString path;
        std::unique_ptr<QLockFile> lock;
        RecoverySnapshot snapshot;
    };
    std::vector<Orphan> orphans;
    QFileInfoList files;
    const QStringList folders = QStringList(options_.oldFolders) << options_.folder;
    for (const QString& folder : folders) {
        RemoveLocksLeftAlone(folder);
        files += QDir(folder).entryInfoList({kPattern}, QDir::Files);
    }
    for (const QFileInfo& file : files) {
        const QString path = file.absoluteFilePath();
        if (path == QFileInfo(path_).absoluteFilePath())
            continue;
        auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        MakeLiveOnly(*lock);
        if (!lock->tryLock(0))
            continue;  // its editor is still running
        RecoverySnapshot snapshot;
        if (ReadRecoveryFile(QFile::encodeName(path).toStdString(), snapshot) != 0)
            continue;
        orphans.push_back({path, std::move(lock), std::move(snapshot)});
    }
    std::sort(orphans.begin(), orphans.end(), [](const Orphan& a, const Orphan& b) {
        return a.snapshot.SavedAt > b.snapshot.SavedAt;
    });
    for (Orphan& orphan : orphans) {
        const QString file = orphan.snapshot.FilePath.empty() ? QStringLiteral("Unknown.hsp")
                                                              : Q(orphan.snapshot.FilePath);
        const MsgResult answer = boxes.show(
            QStringLiteral("Recover the unsaved hotspots of ") + file + QStringLiteral(" from ") +
                timeText(orphan.snapshot.SavedAt) + QStringLiteral("?\n\n") + kNoDiscards,
            MsgButtons::YesNo, MsgIcon::Question);
        if (abandoned_)
            return false;  // the box was closed by the editor's end, not by the user
        if (answer == MsgResult::Yes) {
            open(orphan.snapshot);
            // The recovered work is this editor's now: in its own file before the old goes.
            if (writeNow() == 0)
                QFile::remove(orphan.path);
            return true;
        }
        QFile::remove(orphan.path);
    }
    return false;
}

}  // namespace hse

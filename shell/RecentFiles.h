#pragma once

#include <QObject>
#include <QStringList>

class QMenu;
class QSettings;

namespace hse {

// The Recent Files submenu: the last hotspot files opened or saved, newest first, at most
// MAX_FILES, each once. With settings in use the list is read from them and written back on
// every change, so it outlives the run.
class RecentFiles : public QObject {
    Q_OBJECT
public:
    static constexpr int MAX_FILES = 8;

    explicit RecentFiles(QMenu* menu, QObject* parent = nullptr);

    // Reads the list from settings; later changes are written there.
    void useSettings(QSettings* settings);
    // Puts the file first (as an absolute path), dropping an older entry and the oldest beyond
    // the limit.
    void add(const QString& path);
    void remove(const QString& path);
    QStringList paths() const { return paths_; }
    // The submenu follows Open: off while Open is off (during a capture or a test).
    void setAvailable(bool available);

signals:
    void chosen(const QString& path);

private:
    void changed();
    void rebuild();

    QMenu* menu_;
    QSettings* settings_ = nullptr;
    QStringList paths_;
    bool available_ = true;
};

}  // namespace hse

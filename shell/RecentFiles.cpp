/*
 * Keeps the recent-file list in paths_ and mirrors it into the submenu. useSettings loads the
 * list, add and remove edit it, and changed writes it back before rebuild replaces every menu
 * entry. Each entry's triggered signal emits chosen with that entry's path.
 */
#include "shell/RecentFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace hse {

namespace {
const QString kKey = QStringLiteral("recentFiles");
}

RecentFiles::RecentFiles(QMenu* menu, QObject* parent) : QObject(parent), menu_(menu) {
    rebuild();
}

void RecentFiles::useSettings(QSettings* settings) {
    settings_ = settings;
    if (!settings_)
        return;
    paths_.clear();
    // Entries read from settings are filtered as they come in. Empty strings, duplicates and any
    // beyond MAX_FILES are dropped, so a hand-edited list still keeps the rules.
    for (const QString& p : settings_->value(kKey).toStringList())
        if (!p.isEmpty() && !paths_.contains(p) && paths_.size() < MAX_FILES)
            paths_ << p;
    rebuild();
}

void RecentFiles::add(const QString& path) {
    // Making the path absolute lets "a.hsp" and "./a.hsp" become one entry. removeAll then prepend
    // moves an existing entry to the front instead of adding it twice.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > MAX_FILES)
        paths_.removeLast();
    changed();
}

void RecentFiles::remove(const QString& path) {
    if (paths_.removeAll(path) > 0)
        changed();
}

void RecentFiles::changed() {
    if (settings_)
        settings_->setValue(kKey, paths_);
    rebuild();
}

void RecentFiles::rebuild() {
    // An entry may be the one being chosen right now: it goes once its signal has returned.
    for (QAction* old : menu_->actions()) {
        menu_->removeAction(old);
        // Clearing the name keeps an action still awaiting deletion from matching a name lookup
        // alongside the new entry of that number.
        old->setObjectName(QString());
        old->deleteLater();
    }
    for (int i = 0; i < paths_.size(); ++i) {
        const QString path = paths_[i];
        QString text = path;
        // A single & marks a mnemonic, so it is doubled to show literally. "R&D.hsp" appears as
        // typed, while the leading "&1" stays the accelerator.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* a = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    // The submenu is on only while available and holding at least one path.
    menu_->setEnabled(available_ && !paths_.isEmpty());
}

void RecentFiles::setAvailable(bool available) {
    available_ = available;
    menu_->setEnabled(available_ && !paths_.isEmpty());
}

}  // namespace hse

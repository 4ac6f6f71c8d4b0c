/*
 * Watches the main window's drag and drop events through an event filter, leaving the window's own
 * handlers alone, and passes a dropped file to FileCommands::openPath. A drag is accepted only
 * when it carries one local file, the window is enabled and the matching command is enabled: Load
 * Image for a picture, Open for anything else. The file is opened only after the drop event has
 * returned.
 */
#include "shell/FileDrops.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QWidget>

#include "shell/FileCommands.h"

namespace hse {

FileDrops::FileDrops(QWidget& window, FileCommands& files, QAction& open, QAction& loadImage)
    : QObject(&window), window_(window), files_(files), open_(open), loadImage_(loadImage) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_)
        return false;
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        const std::optional<QString> path = FileCommands::droppedFile(enter->mimeData());
        // Returning true ends the drag enter without accepting it, so the cursor shows that no
        // drop is allowed.
        if (!path || !window_.isEnabled())
            return true;
        // A path that counts as a hotspot file goes with Open even if its extension is also one of
        // the image types.
        const bool image = !FileCommands::isHotSpotPath(*path) && FileCommands::isImagePath(*path);
        if ((image ? loadImage_ : open_).isEnabled())
            enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> dropped = FileCommands::droppedFile(drop->mimeData());
        if (!dropped)
            return true;
        drop->acceptProposedAction();
        const QString path = *dropped;
        // The drag's source waits for the drop to return; the file opens just after.
        QMetaObject::invokeMethod(
            this, [this, path] { files_.openPath(path); }, Qt::QueuedConnection);
        return true;
    }
    return false;
}

}  // namespace hse

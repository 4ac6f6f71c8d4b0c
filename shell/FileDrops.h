#pragma once

#include <QObject>

class QAction;
class QWidget;

namespace hse {

class FileCommands;

// A file dropped on the window opens as the command it stands for would open it: a hotspot
// file as Open does, a picture as Load Image does. A drop is taken only while that command
// is on, and one file at a time. The window keeps its own event handlers; this watches it.
class FileDrops : public QObject {
    Q_OBJECT
public:
    FileDrops(QWidget& window, FileCommands& files, QAction& open, QAction& loadImage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    FileCommands& files_;
    QAction& open_;
    QAction& loadImage_;
};

}  // namespace hse

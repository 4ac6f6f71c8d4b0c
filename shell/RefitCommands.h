#pragma once

#include <QObject>

class QAction;

namespace hse {

class ActionRegistry;
class PictureLoader;
class ToolHost;

// Refitting hotspots to new artwork: Edit > Transform Hotspots (scale and move the selected
// hotspots, or all of them, numerically) and Edit > Replace Picture (another picture under
// the same hotspots, which may be scaled from the old size to the new one). Each is one step
// of the history, so each is offered only where the history is: with no mode and, for
// Transform Hotspots, while editing.
class RefitCommands : public QObject {
    Q_OBJECT
public:
    RefitCommands(ToolHost& host, PictureLoader& pictures, const ActionRegistry& actions);

    // The dialog, then one step "Transform 12 Hotspots" (or "Transform Hotspot “Cup”").
    void transformHotSpots();
    // The picture file (as Load Image chooses it and with its checks), the question whether
    // to scale the hotspots when the sizes differ, then one step "Replace Picture".
    void replacePicture();

    void updateOffered();

private:
    ToolHost& host_;
    PictureLoader& pictures_;
    QAction* transform_ = nullptr;
    QAction* replace_ = nullptr;
    QAction* load_ = nullptr;
    QAction* history_ = nullptr;
};

}  // namespace hse

#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QPointF>
#include <QString>

#include "outline/Outline.h"
#include "platform/OutlineLoader.h"
#include "shell/EditorMode.h"

class QAction;

namespace hse {

// The magic wand: a click chooses the connected region of similar colour around it, and on
// release its outer boundary, brought within the record's points, becomes a new hotspot
// through the properties dialog (one undo step). Dragging away from the click while the
// button is down raises the tolerance (right or down) or lowers it (left or up), the
// region's outline following live at a reduced size. Shift+click adds a region and
// Alt+click takes one away; such a combination becomes the polygon on Enter or OK.
class WandMode : public EditorMode {
public:
    static constexpr int START_TOLERANCE = 32;

    explicit WandMode(ToolHost& editor);
    ~WandMode() override;
    Mode mode() const override { return Mode::Wand; }
    void enter() override;
    void leave() override;
    void pointerMoved(const PointerInput& p) override;
    void pressed(const PointerInput& p) override;
    void released(const PointerInput& p) override;
    bool keyPressed(const KeyInput& k) override;
    // The wand takes Enter and Escape wherever the focus is in the window.
    bool windowKeyPressed(const KeyInput& k) override { return keyPressed(k); }
    int helpTopic() const override;
    QString instruction() const override;

    // The Magic Wand command: the tool when the outline engine can be had, otherwise a
    // message naming what is missing.
    void start();
    // The main window's OK: the chosen region becomes the polygon.
    void finish();
    void okPressed() override { finish(); }

    // The checkable item that makes the wand join pixels that meet at a corner.
    void setConnectivityOption(QAction* diagonal) { diagonal_ = diagonal; }
    // The outline engine, loaded on first use; when it cannot be, a message box says why
    // and the answer is null.
    const outline::Engine* acquireEngine();

    int tolerance() const { return tolerance_; }
    outline::Connectivity connectivity() const;
    // Where the engine comes from; tests hand in a load that fails.
    std::function<OutlineEngineLoad()> loadEngine;

private:
    void showTolerance();
    void drawOutlines(const outline::Boundary* live);
    bool hasPicture() const;

    const outline::Engine* engine_ = nullptr;
    QImage pixels_;  // the picture in a 32-bit format the engine reads in place
    std::unique_ptr<outline::WandPicture> wand_;
    outline::Selection selection_;
    outline::Boundary chosen_;  // the outline of what is chosen so far
    bool combining_ = false;
    bool dragging_ = false;
    HSPoint seed_{};
    QPointF pressedAt_;
    outline::Combine combine_ = outline::Combine::Replace;
    int tolerance_ = START_TOLERANCE;
    int pressTolerance_ = START_TOLERANCE;
    QAction* diagonal_ = nullptr;
};

}  // namespace hse

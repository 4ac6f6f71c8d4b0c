#pragma once

#include <functional>
#include <memory>

#include <QImage>
#include <QString>

#include "editing/EdgeCapture.h"
#include "outline/Outline.h"
#include "platform/OutlineLoader.h"
#include "shell/EditorMode.h"

namespace hse {

// The edge-following scissors: a capture like Create, where the segment from the last point
// to the pointer runs along the strongest edges of the picture (straight while Shift is
// held). Clicks place points, a click near the first point or the right button closes the
// polygon, Escape or Ctrl+Z takes back a step. The main window's OK brings the traced
// outline within the record's points and opens the properties dialog, whose OK stores it as
// a new hotspot (one undo step); Cancel abandons it.
class ScissorsMode : public EditorMode {
public:
    // The side of the square of picture pixels around each point that its paths are found
    // in: large enough to follow an edge across the view, small enough to stay quick on a
    // large picture.
    static constexpr int WINDOW = 512;

    explicit ScissorsMode(ToolHost& editor);
    ~ScissorsMode() override;
    Mode mode() const override { return Mode::Scissors; }
    void enter() override;
    void leave() override;
    void pointerMoved(const PointerInput& p) override;
    void pressed(const PointerInput& p) override;
    bool keyPressed(const KeyInput& k) override;
    // Ctrl+Z takes back the last point wherever the focus is in the window.
    bool windowKeyPressed(const KeyInput& k) override;
    void okPressed() override { finish(); }
    int helpTopic() const override;
    QString instruction() const override;

    // The Edge-Following Scissors command: the tool when there is a picture to follow and the
    // outline engine can be had, otherwise a message naming what is missing.
    void start();
    // The main window's OK: the properties dialog for the traced outline.
    void finish();
    // Escape, or Ctrl+Z (the Undo key, which takes no document step during a capture).
    void takeBackPoint();

    // The capture while the mode is current, else null.
    const EdgeCapture* capture() const { return capture_.get(); }
    // Where the engine comes from; tests hand in a load that fails.
    std::function<OutlineEngineLoad()> loadEngine;

private:
    class Status;
    class Course;

    bool hasPicture() const;

    const outline::Engine* engine_ = nullptr;
    QImage pixels_;  // the picture in a 32-bit format the engine reads in place
    std::unique_ptr<outline::EdgeFollower> follower_;
    std::unique_ptr<Status> status_;
    std::unique_ptr<Course> course_;
    std::unique_ptr<EdgeCapture> capture_;
};

}  // namespace hse

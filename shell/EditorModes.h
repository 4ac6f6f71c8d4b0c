#pragma once

#include <QPointer>

#include "shell/EditorMode.h"
#include "shell/HotSpotListWindow.h"
#include "shell/TestHover.h"

namespace hse {

// The idle state: no tool. The picture box still keeps the pointer position.
class IdleMode : public EditorMode {
public:
    using EditorMode::EditorMode;
    Mode mode() const override { return Mode::None; }
    int helpTopic() const override;
};

// Capturing a polygon: clicks place points, Escape takes back a step, the main window's OK
// opens the properties dialog and its Cancel abandons the polygon. Leaving by any way
// (Cancel, a created hotspot, a command that replaces the document) is the same.
class CreateMode : public EditorMode {
public:
    using EditorMode::EditorMode;
    Mode mode() const override { return Mode::Create; }
    void enter() override;
    void leave() override;
    int helpTopic() const override;
    QString instruction() const override;

    // The main window's OK: the properties dialog; its OK stores the polygon as a new
    // hotspot (one undo step) and ends the mode.
    void finish();
    void okPressed() override { finish(); }
    // Ctrl+Z (the Undo key, which takes no document step during a capture) takes back the
    // last point, as Escape on the picture does.
    bool keyPressed(const KeyInput& k) override;
    bool windowKeyPressed(const KeyInput& k) override;
    void takeBackPoint();
    static bool isTakeBackKey(int key, Qt::KeyboardModifiers modifiers);
};

// Testing: the stored outlines are drawn and a click names the hotspot it falls in. OK on
// the main window, or Escape wherever the focus is in the editor, leaves the mode.
class TestMode : public EditorMode {
public:
    explicit TestMode(ToolHost& editor) : EditorMode(editor), hover_(editor) {}
    Mode mode() const override { return Mode::Test; }
    void enter() override;
    void leave() override;
    void pointerMoved(const PointerInput& p) override;
    void pointerLeft() override;
    void pressed(const PointerInput& p) override;
    const TestHover& hover() const { return hover_; }
    bool keyPressed(const KeyInput& k) override;
    int helpTopic() const override;
    QString instruction() const override;

private:
    TestHover hover_;
};

// Inspecting: the list window lists the hotspots, outlines the selected one, and changes or
// deletes it (each one undo step). The main window is disabled while it is open; its OK
// ends the mode.
class InspectMode : public EditorMode {
public:
    using EditorMode::EditorMode;
    Mode mode() const override { return Mode::Inspect; }
    void enter() override;
    void leave() override;
    int helpTopic() const override;

    HotSpotListWindow* listWindow() const { return list_; }
    // Closes the list window without running its OK (at exit).
    void closeWindow();

private:
    void lineClicked(int row);
    void deleteClicked();
    void changeClicked();
    void outline(int row);

    QPointer<HotSpotListWindow> list_;
};

}  // namespace hse

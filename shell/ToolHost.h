#pragma once

#include <QString>

#include "editing/PolygonCapture.h"
#include "shell/EditorState.h"

class QImage;
class QWidget;

namespace hse {

class CommandState;
class Document;
class FileDialogs;
class HelpEngine;
class MessageBoxes;
class NewOptionsDialog;
class PictureBox;
class PictureWindow;
class RecentFiles;
class Regions;
class StatusStrip;

// The outside services the editor works through; tests hand in scripted ones.
struct Services {
    MessageBoxes& boxes;
    FileDialogs& files;
    HelpEngine& help;
    Regions& regions;
};

// The help topics of the editor's windows and modes.
namespace HelpTopic {
inline constexpr int CONTENTS = 10;
inline constexpr int CREATE = 130;
inline constexpr int TEST = 100;
inline constexpr int EDIT = 150;
inline constexpr int SHAPES = 160;
}  // namespace HelpTopic

// What a mode (a tool), the file commands and the picture loading reach of the editor, and
// nothing else: the document, the state the modes share, the view (the picture window and
// its box, which holds the transform), the status strip, the command state and the outside
// services, with the few steps the modes share. The main window is the
// one host; none of its users knows it. A new tool asks for what it needs here, by what it
// means, rather than for a widget of the window.
class ToolHost {
public:
    virtual ~ToolHost() = default;

    // ---- the document and the shared state ----
    virtual Document& document() const = 0;
    virtual EditorState& state() = 0;
    virtual Mode mode() const = 0;
    // Leaves the current mode and enters `mode`: the one way between modes.
    virtual void setMode(Mode mode) = 0;
    // A command replaces the document: a capture or a test in progress ends.
    virtual void endModeForNewDocument() = 0;

    // ---- the commands: the toolbar's buttons and the menu items ----
    virtual CommandState& commands() const = 0;
    // The editing group of the toolbar on or off, as a mode starts or ends.
    virtual void SetToolbarState(bool on) = 0;
    virtual void SetButtonState(bool newState, ToolButton button) = 0;
    // What an empty table turns off.
    virtual void EmptyTableReaction() = 0;
    // OK and Cancel beside the toolbar, which end a mode; and whether OK can be pressed.
    virtual void showFinishButtons(bool ok, bool cancel) = 0;
    virtual void setOkEnabled(bool enabled) = 0;
    // The main window's own controls taken away while another window works (the Inspector).
    virtual void setEditorEnabled(bool enabled) = 0;

    // ---- the view ----
    // The picture window while it exists, and its picture box.
    virtual PictureWindow* pictureWindow() const = 0;
    virtual PictureBox* pictureBox() const = 0;
    virtual PictureWindow* ensurePictureWindow() = 0;
    // Gives the picture box a picture; with auto-size on, the area takes its size.
    virtual void showPicture(const QImage& picture) = 0;
    // The picture window at actual size, fitted to the area.
    virtual void FitPictureWindow() = 0;
    virtual void ClosePictureWindow() = 0;
    // Clears the picture box's drawings, when there is a picture box.
    virtual void ClearPicture() = 0;
    // The polygon capture over the shared state, the picture box and the status strip.
    virtual PolygonCapture capture() = 0;
    virtual void ResetPolygon() = 0;

    // ---- the status strip and the window ----
    virtual StatusStrip* statusStrip() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    // The window dialogs are shown over.
    virtual QWidget* dialogParent() = 0;
    // frmNewOptions, made on first use and kept, so it keeps its last choice.
    virtual NewOptionsDialog* newOptions() = 0;
    virtual RecentFiles& recentFiles() const = 0;

    // ---- the outside services ----
    virtual Services& services() = 0;
};

}  // namespace hse

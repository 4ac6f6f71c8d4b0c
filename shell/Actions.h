#pragma once

#include <array>
#include <cstddef>

class QAction;
class QMenu;
class QMenuBar;

namespace hse {

// Every command of the main window's menus.
enum class Action {
    // File
    New,
    OpenFile,
    SaveFile,
    SaveAs,
    Export,
    Import,
    ImportLabelImage,
    Quit,
    // Edit
    LoadImage,
    CreateHotSpot,
    TestHotSpots,
    InspectHotSpots,
    EditHotSpots,
    MagicWand,
    WandDiagonal,
    OutlineOpaqueAreas,
    Scissors,
    TransformHotSpots,
    ReplacePicture,
    // The shape tools: a hotspot from one drag.
    DrawRectangle,
    DrawEllipse,
    DrawFreehand,
    SelectAll,
    EnableSelected,
    DisableSelected,
    Undo,
    Redo,
    History,
    // The clipboard (ClipboardCommands)
    Cut,
    Copy,
    Paste,
    PasteInPlace,
    // View
    ZoomIn,
    ZoomOut,
    ActualSize,
    FitToWindow,
    // Checkable: a picture larger than the workspace opens fitted to it.
    FitLargePictures,
    // Checkable: every hotspot drawn in Create mode and with no mode.
    ShowHotSpots,
    FilterHotSpots,
    // Help
    Contents,
    About,
};
inline constexpr std::size_t ACTION_COUNT = std::size_t(Action::About) + 1;

// The main window's actions, one for each Action, with their object names
// ("mnuNew", "mnuOpenFile", ...), captions and shortcuts, in their menus on the menu bar.
// The code reaches an action by its Action; the object names are for the users of the
// accessibility tree and the tests.
class ActionRegistry {
public:
    // Builds the File, Edit, View and Help menus on the bar; the actions belong to the menus.
    explicit ActionRegistry(QMenuBar& bar);

    QAction* action(Action a) const { return actions_[std::size_t(a)]; }
    // mnuRecentFiles, just before Exit.
    QMenu* recentFilesMenu() const { return recent_; }
    // mnuView, where the panels' switches go after the zoom items.
    QMenu* viewMenu() const { return view_; }

private:
    std::array<QAction*, ACTION_COUNT> actions_{};
    QMenu* recent_ = nullptr;
    QMenu* view_ = nullptr;
};

}  // namespace hse

#pragma once

#include <memory>
#include <optional>
#include <span>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "core/RecoveryFile.h"
#include "editing/PolygonCapture.h"
#include "shell/Actions.h"
#include "shell/CaptureStatus.h"
#include "shell/CommandState.h"
#include "shell/EditorState.h"
#include "shell/FileCommands.h"
#include "shell/PictureLoader.h"
#include "shell/PictureView.h"
#include "shell/RecentFiles.h"
#include "shell/ToolHost.h"
#include "shell/Tools.h"
#include "shell/WindowPlacement.h"

class QAction;
class QSettings;
class QImage;
class QMdiArea;
class QPushButton;

namespace hse {

class CommandState;
class Document;
class EditMode;
class EditorMode;
class HotSpotLayer;
class PanelArea;
class WandMode;
class ScissorsMode;
class HotSpotListWindow;
class HotSpotsPanel;
class NewOptionsDialog;
class PictureBox;
class PictureWindow;
class PropertiesPanel;
class RecentFiles;
class SizeDialog;
class StatusStrip;
class Toolbar;

// mdiHotSpot: the main window. It builds the strips, the menus and the view, and routes
// every command and every picture event: to the file commands, the picture loading, the view
// or the current mode. The document, the command state, the status strip, the view and the
// actions are objects of their own. It is the modes' host (ToolHost.h): they know it only as
// that.
class MainWindow : public QMainWindow, public ToolHost {
    Q_OBJECT
public:
    static constexpr int TOPIC_CONTENTS = HelpTopic::CONTENTS;
    static constexpr int TOPIC_CREATE = HelpTopic::CREATE;
    static constexpr int TOPIC_TEST = HelpTopic::TEST;
    static constexpr int TOPIC_EDIT = HelpTopic::EDIT;

    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorState& state() override { return state_; }
    const EditorState& state() const { return state_; }
    Document& document() const override { return *document_; }
    CommandState& commands() const override { return *commands_; }
    Services& services() override { return services_; }
    Toolbar* toolbar() const { return toolbar_; }
    StatusStrip* statusStrip() const override { return statusStrip_; }
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }
    // The main window's help topic: the current mode's.
    int helpTopic() const;
    QMdiArea* workspace() const { return view_->workspace(); }
    HotSpotListWindow* listWindow() const;
    NewOptionsDialog* newOptions() override;
    EditMode* editMode() const { return &tools_->edit(); }
    WandMode* wandMode() const { return &tools_->wand(); }
    ScissorsMode* scissorsMode() const { return &tools_->scissors(); }
    SizeDialog* sizeDialog() const { return pictures_->sizeDialog(); }
    RecentFiles& recentFiles() const override { return *recent_; }
    // The action of a menu command.
    QAction* action(Action a) const { return actions_->action(a); }
    // Keeps the recent files in these settings from now on (and reads them now).
    // Show Hotspots is remembered there too.
    void useSettings(QSettings* settings);
    // Takes the place and size the window had when the editor last ended, from the settings;
    // without one, or with one that cannot be used, the window fills the screen, maximised.
    void restorePlacement() {
        RestorePlacement(*this, settings_);
        restorePanels();
    }
    // Remembers the window's place and size (and whether it is maximised) in the settings.
    void rememberPlacement() const {
        RememberPlacement(*this, settings_);
        rememberPanels();
    }
    // The panels' places and whether each is shown, kept in the settings with the placement.
    void restorePanels();
    void rememberPanels() const;
    HotSpotsPanel* hotSpotsPanel() const;
    PropertiesPanel* propertiesPanel() const;
    // The History window, once opened.
    QWidget* historyWindow() const;

    Mode mode() const override { return state_.CurrentMode; }
    // Whether Undo, Redo and the History window are offered in the current mode.
    bool historyOffered() const;
    void setMode(Mode mode) override;
    void endModeForNewDocument() override;

    // Commands, as the menus and buttons run them.
    void NewFile() { files_->NewFile(); }
    void OpenHotSpotFile() { files_->OpenHotSpotFile(); }
    bool Save() { return files_->Save(); }
    bool SaveFileAs() { return files_->SaveFileAs(); }
    void LoadImageCommand() { pictures_->LoadImageCommand(); }
    void LoadImage() { pictures_->LoadImage(); }
    // Load Image's steps after its question, with the file already named.
    void LoadImageFile(const QString& path) { pictures_->LoadImageFile(path); }
    // Opens a hotspot file or loads an image, whichever the file is.
    void openFile(const QString& path) { files_->openPath(path); }
    void StartCreate() { setMode(Mode::Create); }
    void StartTest() { setMode(Mode::Test); }
    void StartInspect() { setMode(Mode::Inspect); }
    void StartEdit() { setMode(Mode::Edit); }
    void StartWand();
    void StartScissors();
    void HelpCommand();
    void AboutCommand();
    void OkCommand();
    void CancelCommand() { setMode(Mode::None); }
    void UndoCommand();
    void RedoCommand();
    void ShowHistory();
    // A document from a recovery file, opened as Open opens a file, with unsaved changes.
    void openRecovered(const RecoverySnapshot& snapshot) { files_->openRecovered(snapshot); }
    void ZoomIn() { view_->zoomIn(); }
    void ZoomOut() { view_->zoomOut(); }
    void ActualSize() { view_->actualSize(); }
    void FitToWindow() { view_->fitToWindow(); }

    // Shared steps, as the host gives them.
    void SetButtonState(bool newState, ToolButton button) override {
        commands_->setButton(button, newState);
    }
    void SetToolbarState(bool on) override;
    void EmptyTableReaction() override;
    void ResetPolygon() override { state_.resetPolygon(); }
    void ShowSizeDialog() { pictures_->ShowSizeDialog(); }
    PictureWindow* pictureWindow() const override { return view_->window(); }
    PictureBox* pictureBox() const override { return view_->box(); }
    PictureWindow* ensurePictureWindow() override { return view_->ensureWindow(); }
    void showPicture(const QImage& picture) override { view_->showPicture(picture); }
    void FitPictureWindow() override { view_->fit(); }
    void ClosePictureWindow() override { view_->close(); }
    void ClearPicture() override { view_->clearDrawings(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    PolygonCapture capture() override;
    void showFinishButtons(bool ok, bool cancel) override {
        cmdCancel_->setVisible(cancel);
        cmdOK_->setVisible(ok);
    }
    void setOkEnabled(bool enabled) override { cmdOK_->setEnabled(enabled); }
    void setEditorEnabled(bool enabled) override { setEnabled(enabled); }
    QWidget* dialogParent() override { return this; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Route;
    static std::span<const Route> Routes();
    void buildMenus();
    void saveCommand() { Save(); }
    void saveAsCommand() { SaveFileAs(); }
    void exportCommand() { files_->ExportFile(); }
    void importCommand() { files_->ImportFile(); }
    void quitCommand() { close(); }
    void buildStrips();
    void startUp();
    EditorMode& current() const;
    void connectPicture(PictureWindow* window);
    void historyStepped();
    // Edit Hotspots, button and menu item: offered while idle with hotspots to edit.
    void updateEditOffered();

    Services services_;
    EditorState state_;
    std::unique_ptr<Document> document_;
    std::unique_ptr<ActionRegistry> actions_;
    std::unique_ptr<CommandState> commands_;
    std::unique_ptr<PictureLoader> pictures_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<CaptureStatus> captureStatus_;
    std::unique_ptr<Tools> tools_;

    Toolbar* toolbar_ = nullptr;
    PictureView* view_ = nullptr;
    StatusStrip* statusStrip_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    PanelArea* panelArea_ = nullptr;

    RecentFiles* recent_ = nullptr;
    QSettings* settings_ = nullptr;
    NewOptionsDialog* newOptions_ = nullptr;
    // Every hotspot drawn over the picture: always while editing, on Show Hotspots in Create
    // mode and with no mode, never in Test and Inspect mode, which draw as they always have.
    HotSpotLayer* hotSpotLayer_ = nullptr;
};

}  // namespace hse

#pragma once

#include <QMainWindow>
#include <QPointer>

#include "editing/PolygonCapture.h"
#include "shell/EditorState.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QPushButton;

namespace hse {

class FileDialogs;
class HelpEngine;
class HotSpotListWindow;
class MessageBoxes;
class NewOptionsDialog;
class PictureBox;
class PictureWindow;
class Regions;
class SizeDialog;
class Toolbar;

// The outside services the editor works through; tests hand in scripted ones.
struct Services {
    MessageBoxes& boxes;
    FileDialogs& files;
    HelpEngine& help;
    Regions& regions;
};

// mdiHotSpot: the main window. It holds the editor state, the toolbar strip, the picture
// window, the status strip and the menus, and routes every command.
class MainWindow : public QMainWindow, private CaptureView {
    Q_OBJECT
public:
    static constexpr int TOPIC_CONTENTS = 10;
    static constexpr int TOPIC_CREATE = 130;
    static constexpr int TOPIC_TEST = 100;

    explicit MainWindow(Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    EditorState& state() { return state_; }
    const EditorState& state() const { return state_; }
    Toolbar* toolbar() const { return toolbar_; }
    int helpTopic() const { return helpTopic_; }
    // The picture window while it exists.
    PictureWindow* pictureWindow() const;
    QMdiArea* workspace() const { return mdi_; }
    HotSpotListWindow* listWindow() const;
    NewOptionsDialog* newOptions() const { return newOptions_; }
    SizeDialog* sizeDialog() const;

    // Commands, as the menus and buttons run them.
    void NewFile();
    void OpenHotSpotFile();
    bool Save();
    bool SaveFileAs();
    void LoadImageCommand();
    void LoadImage();
    void StartCreate();
    void StartTest();
    void StartInspect();
    void HelpCommand();
    void AboutCommand();
    void OkCommand();
    void CancelCommand();

    // Shared steps.
    void SetButtonState(bool newState, ToolButton button);
    void SetToolbarState(bool on);
    void EmptyTableReaction();
    void ResetPolygon();
    void FitPictureWindow();
    void ClosePictureWindow();
    void ShowSizeDialog();
    // Clears the picture box's drawings, when there is a picture box.
    void ClearPicture();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildMenus();
    void buildStrips();
    void startUp();
    QLabel* addLabel(const char* name, int left, int top, int width, int height,
                     const QString& caption, const char* description);
    QAction* action(const char* name) const;
    void setMode(const std::string& mode);
    void setCaption(const QString& caption);
    void setInstruction(const QString& text);
    void setImageLabel(const QString& text);
    void showCaptureLabels(bool visible);

    PictureWindow* ensurePictureWindow();
    PictureBox* pictureBox() const;
    QSize pictureBoxSize() const;
    bool saveHotSpotFile();
    bool sizeDialogOk(const QString& heightText, const QString& widthText);
    void connectPicture(PictureWindow* window);
    void pictureMoved(double x, double y);
    void picturePressed(Qt::MouseButton button, double x, double y);
    void pictureKey(int character);
    void hotSpotCreated();
    void finishInspect();
    PolygonCapture capture();

    // CaptureView
    void setStartText(const QString& text) override;
    void setPositionText(const QString& text) override;
    void setPointsText(const QString& text) override;
    void setConnectText(const QString& text) override;
    bool isOkEnabled() const override;
    void setOkEnabled(bool enabled) override;
    void processEvents() override;

    Services services_;
    EditorState state_;
    int helpTopic_ = 0;

    Toolbar* toolbar_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QWidget* statusStrip_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QLabel* lblInstruct_ = nullptr;
    QLabel* lblImage_ = nullptr;
    QLabel* lblHSTitle_ = nullptr;
    QLabel* lblHSName_ = nullptr;
    QLabel* lblTitle1_ = nullptr;
    QLabel* lblTitle2_ = nullptr;
    QLabel* lblTitle3_ = nullptr;
    QLabel* lblStart_ = nullptr;
    QLabel* lblPosition_ = nullptr;
    QLabel* lblPoints_ = nullptr;
    QLabel* lblConnect_ = nullptr;

    QPointer<PictureWindow> picture_;
    QPointer<SizeDialog> size_;
    QPointer<HotSpotListWindow> list_;
    NewOptionsDialog* newOptions_ = nullptr;
};

}  // namespace hse

/*
 * Builds the editor's main window and routes its input. The constructor builds menus and strips
 * first, then the objects that need them (command state, picture loader, file commands, tools,
 * hotspot layer), wires the undo stack and document signals, and sets the starting button and menu
 * state. Menu actions and toolbar clicks both go through one route table. Picture-box events, keys
 * and OK go to the current mode, looked up from state_.CurrentMode on each call. setMode is the
 * one place where modes change.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "editing/Document.h"
#include "platform/HelpEngine.h"
#include "platform/MessageBoxes.h"
#include "shell/AboutDialog.h"
#include "shell/CommandState.h"
#include "shell/EditMode.h"
#include "shell/EditorModes.h"
#include "shell/FileDrops.h"
#include "shell/HistoryWindow.h"
#include "shell/HotSpotListWindow.h"
#include "shell/HotSpotOverlay.h"
#include "shell/HotSpotsPanel.h"
#include "shell/NewOptionsDialog.h"
#include "shell/PanelArea.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/RecentFiles.h"
#include "shell/ScissorsMode.h"
#include "shell/StatusStrip.h"
#include "shell/Toolbar.h"
#include "shell/Tools.h"
#include "shell/WandMode.h"

// The button pictures and the rest of the editor's resources live in this static library;
// naming them here keeps the linker from dropping them.
static void InitEditorResources() {
    // Q_INIT_RESOURCE has to be called outside any namespace, which is why it sits in this
    // file-level function.
    Q_INIT_RESOURCE(resources);
}

namespace hse {

MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services), document_(std::make_unique<Document>()) {
    InitEditorResources();
    setObjectName(QStringLiteral("mdiHotSpot"));
    buildMenus();
    buildStrips();
    // The order matters: commands_ needs the toolbar and the action registry made just above, and
    // files_ needs pictures_.
    commands_ = std::make_unique<CommandState>(*toolbar_, *actions_);
    pictures_ = std::make_unique<PictureLoader>(*this);
    files_ = std::make_unique<FileCommands>(*this, *pictures_);
    tools_ = std::make_unique<Tools>(*this);
    hotSpotLayer_ = new HotSpotLayer(*document_, *action(Action::ShowHotSpots), this);

    QUndoStack* stack = document_->undoStack();
    // One handler serves both index and clean changes, refreshing the Undo, Redo and history items
    // from the stack.
    auto update = [this] { commands_->updateHistoryItems(*document_->undoStack()); };
    connect(stack, &QUndoStack::indexChanged, this, update);
    connect(stack, &QUndoStack::cleanChanged, this, update);
    connect(document_.get(), &Document::historyStepped, this, &MainWindow::historyStepped);
    connect(document_.get(), &Document::tableChanged, this, &MainWindow::updateEditOffered);
    new FileDrops(*this, *files_, *action(Action::OpenFile), *action(Action::LoadImage));
    startUp();
    // Run once by hand so the history items match the empty stack before any signal arrives.
    update();
    updateEditOffered();
    commands_->setPictureShown(false);
    // Tools add their commands last, once the picture loader exists.
    tools_->addCommands(*actions_, *toolbar_, *pictures_);
}

MainWindow::~MainWindow() {
    // The document outlives the window's parts; it must not reach them as it goes.
    document_->disconnect(this);
    // Nulling the pointer makes connectPicture skip the layer if a picture window still appears
    // during teardown.
    delete hotSpotLayer_;
    hotSpotLayer_ = nullptr;
    // The unique_ptr members are destroyed in reverse order, so commands_ goes before document_;
    // an undo-stack signal after this point would reach the lambda that uses commands_.
    document_->undoStack()->disconnect(this);
    // shownChanged also uses commands_, so the view is cut off for the same reason.
    view_->disconnect(this);
    tools_->inspect().closeWindow();
    delete listWindow();
    // The modes and the panels refer to the document; they go first.
    panelArea_->removePanels();
    tools_->remove();
}

HotSpotListWindow* MainWindow::listWindow() const {
    // Gives null while tools_ does not exist yet.
    return tools_ ? tools_->inspect().listWindow() : nullptr;
}
QWidget* MainWindow::historyWindow() const {
    return panelArea_->history();
}
HotSpotsPanel* MainWindow::hotSpotsPanel() const {
    return panelArea_->hotSpots();
}
PropertiesPanel* MainWindow::propertiesPanel() const {
    return panelArea_->properties();
}
void MainWindow::restorePanels() {
    panelArea_->restore(settings_);
}
void MainWindow::rememberPanels() const {
    panelArea_->remember(settings_);
}
NewOptionsDialog* MainWindow::newOptions() {
    // Made on first request, parented to the window, and reused after that.
    if (!newOptions_)
        newOptions_ = new NewOptionsDialog(this);
    return newOptions_;
}

EditorMode& MainWindow::current() const {
    // Because the mode is looked up on every call, handlers connected once keep following later
    // mode changes.
    return tools_->mode(state_.CurrentMode);
}

int MainWindow::helpTopic() const {
    return current().helpTopic();
}

void MainWindow::setMode(Mode mode) {
    // leave runs before CurrentMode changes, so it is the old mode that leaves; enter runs only
    // after the history items and panels are set for the new one.
    current().leave();
    state_.CurrentMode = mode;
    // Steps are taken back only from the idle state and while editing (which follows the
    // table): not during a capture, a test or an inspection, whose drawings and lists show
    // the table as it was when they began.
    const bool history = historyOffered();
    commands_->setHistoryOffered(history, *document_->undoStack());
    panelArea_->setEditable(history);
    current().enter();
    updateEditOffered();
    hotSpotLayer_->followMode(mode);
    tools_->modeChanged();
}

void MainWindow::useSettings(QSettings* settings) {
    // Stored for later placement and panel restore and remember calls; before this call they
    // receive null.
    settings_ = settings;
    recent_->useSettings(settings);
    hotSpotLayer_->useSettings(settings);
    view_->useSettings(settings);
}

void MainWindow::updateEditOffered() {
    // For example, with three hotspots during Create, or with none and no mode, Edit Hotspots is
    // off.
    commands_->setEditOffered(mode() == Mode::None && document_->count() > 0);
}

bool MainWindow::historyOffered() const {
    return mode() == Mode::None || mode() == Mode::Edit;
}

void MainWindow::endModeForNewDocument() {
    // Inspect is kept across a new document; every mode other than None and Inspect is ended.
    if (mode() != Mode::None && mode() != Mode::Inspect)
        setMode(Mode::None);
}

// Each command and the menu item and toolbar button that run it.
struct MainWindow::Route {
    // Empty for commands that have no menu item, such as Wand and Scissors.
    std::optional<Action> action;
    // Empty for commands that have no toolbar button.
    std::optional<ToolButton> button;
    void (MainWindow::*run)();
};

std::span<const MainWindow::Route> MainWindow::Routes() {
    // Static, so each toolbar click walks the same array without rebuilding it.
    static const Route routes[] = {
        {Action::New, {}, &MainWindow::NewFile},
        {Action::OpenFile, ToolButton::OpenFile, &MainWindow::OpenHotSpotFile},
        {Action::SaveFile, ToolButton::SaveFile, &MainWindow::saveCommand},
        {Action::SaveAs, {}, &MainWindow::saveAsCommand},
        {Action::Export, {}, &MainWindow::exportCommand},
        {Action::Import, {}, &MainWindow::importCommand},
        {Action::Quit, {}, &MainWindow::quitCommand},
        {Action::LoadImage, ToolButton::Load, &MainWindow::LoadImageCommand},
        {Action::CreateHotSpot, ToolButton::Create, &MainWindow::StartCreate},
        {Action::TestHotSpots, ToolButton::Test, &MainWindow::StartTest},
        {Action::InspectHotSpots, ToolButton::Inspect, &MainWindow::StartInspect},
        {Action::EditHotSpots, ToolButton::Edit, &MainWindow::StartEdit},
        {{}, ToolButton::Wand, &MainWindow::StartWand},
        {{}, ToolButton::Scissors, &MainWindow::StartScissors},
        {Action::Undo, {}, &MainWindow::UndoCommand},
        {Action::Redo, {}, &MainWindow::RedoCommand},
        {Action::History, {}, &MainWindow::ShowHistory},
        {Action::ZoomIn, {}, &MainWindow::ZoomIn},
        {Action::ZoomOut, {}, &MainWindow::ZoomOut},
        {Action::ActualSize, {}, &MainWindow::ActualSize},
        {Action::FitToWindow, {}, &MainWindow::FitToWindow},
        {Action::Contents, ToolButton::Help, &MainWindow::HelpCommand},
        {Action::About, {}, &MainWindow::AboutCommand},
    };
    return routes;
}

void MainWindow::buildMenus() {
    actions_ = std::make_unique<ActionRegistry>(*menuBar());
    // Only entries that have an action get a menu connection; button-only entries are reached
    // through the toolbar handler.
    for (const auto& [a, button, run] : Routes()) {
        if (a)
            connect(action(*a), &QAction::triggered, this, run);
    }
    recent_ = new RecentFiles(actions_->recentFilesMenu(), this);
    connect(recent_, &RecentFiles::chosen, this,
            [this](const QString& path) { files_->openRecent(path, *recent_); });
    // Recent files can be chosen only while Open File is enabled.
    connect(action(Action::OpenFile), &QAction::enabledChanged, recent_,
            &RecentFiles::setAvailable);
}

void MainWindow::buildStrips() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new Toolbar(state_, central);
    // The lambda reads statusStrip_ only when it is called, so it does not matter that the strip
    // is made further down.
    toolbar_->showInstruction = [this](const QString& text) { statusStrip_->setInstruction(text); };
    connect(toolbar_, &Toolbar::clicked, this, [this](ToolButton b) {
        // An empty optional never equals b. Each button appears at most once in the table, so a
        // click runs at most one command.
        for (const auto& [a, button, run] : Routes())
            if (button == b)
                (this->*run)();
    });
    toolbar_->addFinishButtons();
    cmdOK_ = toolbar_->okButton();
    cmdCancel_ = toolbar_->cancelButton();
    connect(cmdOK_, &QPushButton::clicked, this, &MainWindow::OkCommand);
    connect(cmdCancel_, &QPushButton::clicked, this, &MainWindow::CancelCommand);

    // The view is made after the strip whose labels it sets, and laid out above it.
    statusStrip_ = new StatusStrip(central);
    toolbar_->setFont(statusStrip_->font());
    captureStatus_ = std::make_unique<CaptureStatus>(*statusStrip_, *cmdOK_);
    // The panels dock around the workspace, between the strips that keep the window's width.
    panelArea_ = new PanelArea(*document_, services_, *actions_, central);
    // The view is parented under the panel area, and its workspace becomes the area's central
    // widget.
    view_ = new PictureView(*document_, *statusStrip_, panelArea_);
    view_->useFitOption(action(Action::FitLargePictures));
    panelArea_->setCentralWidget(view_->workspace());
    // Every picture window the view makes gets its box wired to the current mode.
    connect(view_, &PictureView::windowMade, this, &MainWindow::connectPicture);
    connect(view_, &PictureView::shownChanged, this,
            [this](bool shown) { commands_->setPictureShown(shown); });

    layout->addWidget(toolbar_);
    // Stretch 1 gives the panel area all the extra height, so the toolbar and status strip keep
    // their natural height.
    layout->addWidget(panelArea_, 1);
    layout->addWidget(statusStrip_);
    setCentralWidget(central);
    resize(800, 600);
}

void MainWindow::startUp() {
    // Every button starts on; the next lines turn off Save, Test, Inspect and Create along with
    // their menu items, since there is no document yet.
    state_.ButtonState.fill(true);
    document_->setModified(false);
    state_.AppTitle = "Quorvel Hotspot Editor";
    setCaption(QString::fromStdString(state_.AppTitle));
    statusStrip_->setImageLabel(QString());
    QCoreApplication::processEvents();
    SetButtonState(false, ToolButton::SaveFile);
    SetButtonState(false, ToolButton::Test);
    SetButtonState(false, ToolButton::Inspect);
    SetButtonState(false, ToolButton::Create);
    for (Command c :
         {Command::SaveFile, Command::SaveAs, Command::Inspect, Command::Test, Command::Create})
        commands_->setMenuItem(c, false);
    setCaption(QString::fromStdString(state_.AppTitle));
    statusStrip_->setImageLabel(QString());
}

// ---- Toolbar and menu state ----

void MainWindow::SetToolbarState(bool on) {
    commands_->setToolbarState(on, document_->count());
}
void MainWindow::EmptyTableReaction() {
    commands_->emptyTableReaction(listWindow());
}

bool MainWindow::event(QEvent* event) {
    // The toolbar is laid out again each time the window becomes active.
    if (event->type() == QEvent::WindowActivate)
        toolbar_->layOut();
    return QMainWindow::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The mode sees the key first, wherever the focus is in the window.
    if (current().windowKeyPressed({event->key(), event->modifiers(), 0}))
        return;
    if (event->key() == Qt::Key_Escape) {
        // cmdOK is the window's cancel button.
        if (cmdOK_->isVisible() && cmdOK_->isEnabled())
            cmdOK_->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        // Help opens at the current mode's topic.
        services_.help.context(helpTopic());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Undo and redo ----

void MainWindow::UndoCommand() {
    // Menu actions can still fire in Create, Test or Inspect; there the undo stack is left alone.
    if (historyOffered())
        document_->undoStack()->undo();
}

void MainWindow::RedoCommand() {
    if (historyOffered())
        document_->undoStack()->redo();
}

void MainWindow::historyStepped() {
    // A step taken back or again may empty the table or fill it. While editing, the
    // toolbar group is off; leaving the mode sets it from the table.
    if (mode() == Mode::Edit)
        return;
    // With no hotspots left, the empty-table reaction runs; otherwise Test and Inspect are
    // switched back on.
    if (document_->count() == 0) {
        EmptyTableReaction();
    } else {
        commands_->setEnabled(Command::Test, true);
        commands_->setEnabled(Command::Inspect, true);
    }
}

void MainWindow::ShowHistory() {
    panelArea_->history()->bringUp();
}

// ---- Picture window ----

void MainWindow::connectPicture(PictureWindow* window) {
    PictureBox* box = window->pictureBox();
    if (hotSpotLayer_)
        hotSpotLayer_->attach(box);
    connect(box, &PictureBox::pointerMoved, this,
            [this](const PointerInput& p) { current().pointerMoved(p); });
    connect(box, &PictureBox::buttonPressed, this,
            [this](const PointerInput& p) { current().pressed(p); });
    connect(box, &PictureBox::buttonReleased, this,
            [this](const PointerInput& p) { current().released(p); });
    connect(box, &PictureBox::doubleClicked, this,
            [this](const PointerInput& p) { current().doubleClicked(p); });
    connect(box, &PictureBox::pointerLeft, this, [this] { current().pointerLeft(); });
    // The mode's result tells the box whether the key was used.
    box->keyHandler = [this](const KeyInput& k) { return current().keyPressed(k); };
}

PolygonCapture MainWindow::capture() {
    // A new capture is built on each call from the shared state, the view's surface, the capture
    // status and the message boxes.
    return PolygonCapture(state_, view_->surface(), *captureStatus_, services_.boxes);
}

// ---- Creation and testing ----

void MainWindow::StartWand() {
    tools_->wand().start();
}

void MainWindow::StartScissors() {
    tools_->scissors().start();
}

void MainWindow::OkCommand() {
    current().okPressed();
}

// ---- Help and About ----

void MainWindow::HelpCommand() {
    // Unlike F1, which asks the mode for its topic, this uses the Create topic in Create mode and
    // the contents in every other mode.
    if (mode() == Mode::Create)
        services_.help.context(TOPIC_CREATE);
    else
        services_.help.contents();
}

void MainWindow::AboutCommand() {
    AboutDialog about(this);
    about.exec();
}

// ---- File commands ----

// ---- Closing ----

void MainWindow::closeEvent(QCloseEvent* event) {
    // When the file commands refuse (closeRequest returns false), the event is ignored and the
    // window stays open.
    if (!files_->closeRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    // Unload: close the help window this editor opened, the picture window and the rest.
    services_.help.quit();
    ClosePictureWindow();
    tools_->inspect().closeWindow();
    pictures_->closeDialogs();
    QMainWindow::closeEvent(event);
}

}  // namespace hse

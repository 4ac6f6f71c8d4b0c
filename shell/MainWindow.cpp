#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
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
#include "shell/HistoryWindow.h"
#include "shell/HotSpotListWindow.h"
#include "shell/HotSpotOverlay.h"
#include "shell/HotSpotsPanel.h"
#include "shell/NewOptionsDialog.h"
#include "shell/OutlineCommands.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/PropertiesPanel.h"
#include "shell/RecentFiles.h"
#include "shell/StatusStrip.h"
#include "shell/Toolbar.h"
#include "shell/WandMode.h"

// The button pictures and the rest of the editor's resources live in this static library;
// naming them here keeps the linker from dropping them.
static void InitEditorResources() {
    Q_INIT_RESOURCE(resources);
}

namespace hse {

MainWindow::MainWindow(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services), document_(std::make_unique<Document>()) {
    InitEditorResources();
    setObjectName(QStringLiteral("mdiHotSpot"));
    buildMenus();
    buildStrips();
    buildPanels();
    commands_ = std::make_unique<CommandState>(*toolbar_, *actions_);
    pictures_ = std::make_unique<PictureLoader>(*this);
    files_ = std::make_unique<FileCommands>(*this, *pictures_);
    auto add = [this](auto mode) {
        auto* held = mode.get();
        modes_[int(held->mode())] = std::move(mode);
        return held;
    };
    add(std::make_unique<IdleMode>(*this));
    createMode_ = add(std::make_unique<CreateMode>(*this));
    add(std::make_unique<TestMode>(*this));
    inspectMode_ = add(std::make_unique<InspectMode>(*this));
    editMode_ = add(std::make_unique<EditMode>(*this));
    hotSpotLayer_ = new HotSpotLayer(*document_, *action(Action::ShowHotSpots), this);
    wandMode_ = add(std::make_unique<WandMode>(*this));

    QUndoStack* stack = document_->undoStack();
    auto update = [this] { commands_->updateHistoryItems(*document_->undoStack()); };
    connect(stack, &QUndoStack::indexChanged, this, update);
    connect(stack, &QUndoStack::cleanChanged, this, update);
    connect(document_.get(), &Document::historyStepped, this, &MainWindow::historyStepped);
    connect(document_.get(), &Document::tableChanged, this, &MainWindow::updateEditOffered);
    setAcceptDrops(true);
    startUp();
    update();
    updateEditOffered();
    commands_->setPictureShown(false);
    outlines_ = std::make_unique<OutlineCommands>(*this, *wandMode_, *actions_);
}

MainWindow::~MainWindow() {
    // The document outlives the window's parts; it must not reach them as it goes.
    document_->disconnect(this);
    delete hotSpotLayer_;
    hotSpotLayer_ = nullptr;
    document_->undoStack()->disconnect(this);
    view_->disconnect(this);
    inspectMode_->closeWindow();
    delete listWindow();
    // The modes, the panels and the history view refer to the document; they go first.
    delete history_;
    delete hotSpotsPanel_;
    delete propertiesPanel_;
    for (auto& m : modes_)
        m.reset();
}

HotSpotListWindow* MainWindow::listWindow() const {
    return inspectMode_ ? inspectMode_->listWindow() : nullptr;
}
QWidget* MainWindow::historyWindow() const {
    return history_;
}
NewOptionsDialog* MainWindow::newOptions() {
    if (!newOptions_)
        newOptions_ = new NewOptionsDialog(this);
    return newOptions_;
}

EditorMode& MainWindow::current() const {
    return *modes_[int(state_.CurrentMode)];
}

int MainWindow::helpTopic() const {
    return current().helpTopic();
}

void MainWindow::setMode(Mode mode) {
    current().leave();
    state_.CurrentMode = mode;
    // Steps are taken back only from the idle state and while editing (which follows the
    // table): not during a capture, a test or an inspection, whose drawings and lists show
    // the table as it was when they began.
    const bool history = historyOffered();
    commands_->setHistoryOffered(history, *document_->undoStack());
    history_->setEnabled(history);
    hotSpotsPanel_->setEditable(history);
    propertiesPanel_->setEditable(history);
    current().enter();
    updateEditOffered();
    hotSpotLayer_->followMode(mode);
}

void MainWindow::useSettings(QSettings* settings) {
    settings_ = settings;
    recent_->useSettings(settings);
    hotSpotLayer_->useSettings(settings);
    view_->useSettings(settings);
}

void MainWindow::updateEditOffered() {
    commands_->setEditOffered(mode() == Mode::None && document_->count() > 0);
}

bool MainWindow::historyOffered() const {
    return mode() == Mode::None || mode() == Mode::Edit;
}

void MainWindow::endModeForNewDocument() {
    if (mode() != Mode::None && mode() != Mode::Inspect)
        setMode(Mode::None);
}

void MainWindow::buildMenus() {
    actions_ = std::make_unique<ActionRegistry>(*menuBar());
    const std::pair<Action, void (MainWindow::*)()> routes[] = {
        {Action::New, &MainWindow::NewFile},
        {Action::OpenFile, &MainWindow::OpenHotSpotFile},
        {Action::SaveFile, &MainWindow::saveCommand},
        {Action::SaveAs, &MainWindow::saveAsCommand},
        {Action::Export, &MainWindow::exportCommand},
        {Action::Import, &MainWindow::importCommand},
        {Action::Quit, &MainWindow::quitCommand},
        {Action::LoadImage, &MainWindow::LoadImageCommand},
        {Action::CreateHotSpot, &MainWindow::StartCreate},
        {Action::TestHotSpots, &MainWindow::StartTest},
        {Action::InspectHotSpots, &MainWindow::StartInspect},
        {Action::EditHotSpots, &MainWindow::StartEdit},
        {Action::Undo, &MainWindow::UndoCommand},
        {Action::Redo, &MainWindow::RedoCommand},
        {Action::History, &MainWindow::ShowHistory},
        {Action::ZoomIn, &MainWindow::ZoomIn},
        {Action::ZoomOut, &MainWindow::ZoomOut},
        {Action::ActualSize, &MainWindow::ActualSize},
        {Action::FitToWindow, &MainWindow::FitToWindow},
        {Action::Contents, &MainWindow::HelpCommand},
        {Action::About, &MainWindow::AboutCommand},
    };
    for (const auto& [a, run] : routes)
        connect(action(a), &QAction::triggered, this, run);
    recent_ = new RecentFiles(actions_->recentFilesMenu(), this);
    connect(recent_, &RecentFiles::chosen, this,
            [this](const QString& path) { files_->openRecent(path, *recent_); });
    connect(action(Action::OpenFile), &QAction::enabledChanged, recent_,
            &RecentFiles::setAvailable);
}

void MainWindow::buildStrips() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new Toolbar(state_, central);
    toolbar_->showInstruction = [this](const QString& text) { statusStrip_->setInstruction(text); };
    connect(toolbar_, &Toolbar::clicked, this, [this](ToolButton b) {
        const std::pair<ToolButton, void (MainWindow::*)()> routes[] = {
            {ToolButton::OpenFile, &MainWindow::OpenHotSpotFile},
            {ToolButton::Load, &MainWindow::LoadImageCommand},
            {ToolButton::SaveFile, &MainWindow::saveCommand},
            {ToolButton::Create, &MainWindow::StartCreate},
            {ToolButton::Test, &MainWindow::StartTest},
            {ToolButton::Inspect, &MainWindow::StartInspect},
            {ToolButton::Help, &MainWindow::HelpCommand},
            {ToolButton::Edit, &MainWindow::StartEdit},
            {ToolButton::Wand, &MainWindow::StartWand},
        };
        for (const auto& [button, run] : routes)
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
    panelArea_ = new QMainWindow(central);
    panelArea_->setWindowFlags(Qt::Widget);  // a QMainWindow is made a window of its own
    panelArea_->setObjectName(QStringLiteral("panelArea"));
    view_ = new PictureView(*document_, *statusStrip_, panelArea_);
    view_->useFitOption(action(Action::FitLargePictures));
    panelArea_->setCentralWidget(view_->workspace());
    connect(view_, &PictureView::windowMade, this, &MainWindow::connectPicture);
    connect(view_, &PictureView::shownChanged, this,
            [this](bool shown) { commands_->setPictureShown(shown); });

    layout->addWidget(toolbar_);
    layout->addWidget(panelArea_, 1);
    layout->addWidget(statusStrip_);
    setCentralWidget(central);
    resize(800, 600);
}

void MainWindow::buildPanels() {
    // Each panel docks on the right, with its switch in the View menu; the history starts hidden.
    auto dock = [this](QDockWidget* panel, const char* name, const char* text) {
        panelArea_->addDockWidget(Qt::RightDockWidgetArea, panel);
        panel->toggleViewAction()->setObjectName(QLatin1String(name));
        panel->toggleViewAction()->setText(QLatin1String(text));
        actions_->viewMenu()->insertAction(action(Action::FilterHotSpots),
                                           panel->toggleViewAction());
    };
    hotSpotsPanel_ = new HotSpotsPanel(*document_, services_.boxes, services_.help, this);
    dock(hotSpotsPanel_, "mnuHotSpotsPanel", "Hotspots &Panel");
    connect(action(Action::FilterHotSpots), &QAction::triggered, hotSpotsPanel_,
            &HotSpotsPanel::focusFilter);
    propertiesPanel_ = new PropertiesPanel(*document_, services_.boxes, this);
    dock(propertiesPanel_, "mnuPropertiesPanel", "P&roperties Panel");
    history_ = new HistoryWindow(*document_->undoStack(), this);
    dock(history_, "mnuHistoryPanel", "History Pa&nel");
    history_->hide();
}

void MainWindow::startUp() {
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
    if (event->type() == QEvent::WindowActivate)
        toolbar_->layOut();
    return QMainWindow::event(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The wand takes Enter and Escape wherever the focus is in the window.
    if (mode() == Mode::Wand && current().keyPressed({event->key(), event->modifiers(), 0}))
        return;
    if (event->key() == Qt::Key_Escape) {
        // A drag in progress is taken back first, wherever the focus is; the mode goes on.
        if (mode() == Mode::Edit && editMode_->cancelDrag())
            return;
        // cmdOK is the window's cancel button.
        if (cmdOK_->isVisible() && cmdOK_->isEnabled())
            cmdOK_->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        services_.help.context(helpTopic());
        return;
    }
    // Undo takes no step during a capture; its key takes back the last point there.
    if (mode() == Mode::Create && CreateMode::isTakeBackKey(event->key(), event->modifiers())) {
        createMode_->takeBackPoint();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- Undo and redo ----

void MainWindow::UndoCommand() {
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
    if (document_->count() == 0) {
        EmptyTableReaction();
    } else {
        commands_->setEnabled(Command::Test, true);
        commands_->setEnabled(Command::Inspect, true);
    }
}

void MainWindow::ShowHistory() {
    history_->bringUp();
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
    box->keyHandler = [this](const KeyInput& k) { return current().keyPressed(k); };
}

PolygonCapture MainWindow::capture() {
    return PolygonCapture(state_, view_->surface(), *captureStatus_, services_.boxes);
}

// ---- Creation and testing ----

void MainWindow::StartWand() {
    wandMode_->start();
}

void MainWindow::OkCommand() {
    if (mode() == Mode::Test || mode() == Mode::Edit) {
        setMode(Mode::None);
        return;
    }
    if (mode() == Mode::Wand) {
        wandMode_->finish();
        return;
    }
    createMode_->finish();
}

// ---- Help and About ----

void MainWindow::HelpCommand() {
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

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const std::optional<QString> path = FileCommands::droppedFile(event->mimeData());
    if (!path || !isEnabled())
        return;
    // A drop is Open or Load Image, so it is taken only while that command is on.
    const bool image = !FileCommands::isHotSpotPath(*path) && FileCommands::isImagePath(*path);
    if (action(image ? Action::LoadImage : Action::OpenFile)->isEnabled())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> dropped = FileCommands::droppedFile(event->mimeData());
    if (!dropped)
        return;
    event->acceptProposedAction();
    const QString path = *dropped;
    // The drag's source waits for the drop to return; the file opens just after.
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// ---- Closing ----

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!files_->closeRequest()) {
        event->ignore();
        return;
    }
    event->accept();
    // Unload: close the help window this editor opened, the picture window and the rest.
    services_.help.quit();
    ClosePictureWindow();
    inspectMode_->closeWindow();
    pictures_->closeDialogs();
    QMainWindow::closeEvent(event);
}

}  // namespace hse

/*
 * Implements what every editor mode shares and the Idle, Create, Test and Inspect modes. The base
 * class hands pointer and key events to the editor's capture and passes whether the mode is
 * Create, so points are captured only there. addNewHotSpot is the common end of any tool that
 * makes a hotspot. Each mode's enter sets the pointer, finish buttons, toolbar and status strip,
 * and its leave restores them; both run through the host's setMode. Create stores the captured
 * points when it finishes, Test names the hotspot under a press, and Inspect opens a list window
 * that follows the document's signals and records the chosen line in the editor state's
 * SelectedIndex.
 */
#include "shell/EditorModes.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/NumberText.h"
#include "editing/Document.h"
#include "editing/HotSpotTesting.h"
#include "editing/PolygonCapture.h"
#include "platform/MessageBoxes.h"
#include "shell/CommandState.h"
#include "shell/HotSpotDialog.h"
#include "shell/HotSpotListWindow.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

// Used only as the divisor for the list window's fallback left edge: 500 / kTwips is 33 in integer
// division.
constexpr int kTwips = 15;

// The inspector switches the seven buttons from Open File to Help. The tools after them (the
// wand, the scissors) keep the state their commands give them, which the disabled window
// holds meanwhile: switching them on afterwards would offer them where their command is off.
constexpr int kInspectorButtons = int(ToolButton::Help) + 1;

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Any button that is neither right nor middle counts as left, including no button at all.
PolygonCapture::Button CaptureButton(Qt::MouseButton button) {
    return button == Qt::RightButton    ? PolygonCapture::Button::Right
           : button == Qt::MiddleButton ? PolygonCapture::Button::Middle
                                        : PolygonCapture::Button::Left;
}

// A null picture box draws nothing. The count passed is one less than NumPoints, capped at
// MAX_RECORD_POINTS first: a record of 5 points passes 4.
void DrawOutline(PictureBox* box, const HotSpotType& h) {
    if (box)
        DrawPolygon(*box, h.Points.data(), qMin<int>(h.NumPoints, MAX_RECORD_POINTS) - 1, false);
}

}  // namespace

// ---- every mode ----

// The picture box's own handlers run in every mode and capture only in Create mode.
void EditorMode::pointerMoved(const PointerInput& p) {
    // The flag is false outside Create, so the capture still tracks the pointer there but takes no
    // point.
    editor_.capture().pointerMove(p.x, p.y, mode() == Mode::Create);
}

void EditorMode::pressed(const PointerInput& p) {
    editor_.capture().press(CaptureButton(p.button), p.x, p.y, mode() == Mode::Create);
}

// Going to Mode::None makes setMode call this mode's leave.
void EditorMode::okPressed() {
    editor_.setMode(Mode::None);
}

// The dialog gets index -1 because the hotspot is not in the table yet; a cancel stores nothing
// and the tool stays current.
bool EditorMode::addNewHotSpot(std::span<const HSPoint> points, bool close) {
    Document& doc = editor_.document();
    HotSpotDialog dialog(HotSpotDialog::Purpose::Create, doc.data(), -1, editor_.services().boxes,
                         editor_.services().help, editor_.dialogParent());
    const std::optional<HotSpotFields> fields = dialog.run();
    if (!fields)
        return false;
    HotSpotType rec;
    rec.ID = fields->id;
    rec.Priority = fields->priority;
    rec.Enabled = fields->enabled;
    rec.Name = fields->name;
    // With close, at most MAX_POINTS points are copied so that the copy of the first point still
    // fits at index n. Without close, one more point may be copied. For example, close with 4
    // points gives n = 4, Points[4] = points[0] and NumPoints = 5.
    const std::size_t n = std::min(points.size(), std::size_t(close ? MAX_POINTS : MAX_POINTS + 1));
    std::copy_n(points.begin(), n, rec.Points.begin());
    // An empty span stores no closing point, and NumPoints stays 0.
    if (close && n > 0)
        rec.Points[n] = points.front();
    rec.NumPoints = int16_t(close && n > 0 ? n + 1 : n);
    // Stored as one step of the document's history.
    doc.addHotSpot(rec);

    CommandState& commands = editor_.commands();
    commands.setEnabled(Command::Test, true);
    commands.setEnabled(Command::Inspect, true);
    // The mode is left before the limit check, so leave runs while Create is still offered.
    editor_.setMode(Mode::None);
    // Compared with == because each add raises the count by exactly one, so this catches the add
    // that reaches the limit.
    if (doc.count() == CREATE_LIMIT_HOTSPOTS)
        commands.setEnabled(Command::Create, false);
    return true;
}

bool EditorMode::keyPressed(const KeyInput& k) {
    // A key with no character, such as an arrow, goes on to the window.
    if (k.character == 0)
        return false;
    editor_.capture().keyPress(k.character, mode() == Mode::Create);
    return true;
}

int IdleMode::helpTopic() const {
    return HelpTopic::CONTENTS;
}

// ---- Create ----

int CreateMode::helpTopic() const {
    return HelpTopic::CREATE;
}

QString CreateMode::instruction() const {
    return QStringLiteral(
        "Press ESC to delete the previous point.\nPress F1 or click on the HELP "
        "icon for help.\nPress the right mouse button to close the polygon.");
}

void CreateMode::enter() {
    editor_.ResetPolygon();
    editor_.ensurePictureWindow()->pictureBox()->SetPointer(PointerShape::Crosshair);
    editor_.setOkEnabled(false);
    editor_.showFinishButtons(true, true);
    editor_.SetToolbarState(false);
    editor_.statusStrip()->startCapture(instruction());
}

void CreateMode::leave() {
    EditorState& state = editor_.state();
    state.Drawing = false;
    editor_.showFinishButtons(false, false);
    editor_.ClearPicture();
    if (PictureBox* box = editor_.pictureBox())
        box->SetPointer(PointerShape::Default);
    editor_.SetToolbarState(true);
    editor_.statusStrip()->showCaptureLabels(false);
    editor_.statusStrip()->setInstruction(QString());
}

// KeypadModifier is masked off, so the keypad's Z still counts. Any other extra modifier fails the
// test: Ctrl+Shift+Z is not a take-back.
bool CreateMode::isTakeBackKey(int key, Qt::KeyboardModifiers modifiers) {
    return key == Qt::Key_Z &&
           (modifiers & ~Qt::KeypadModifier) == Qt::KeyboardModifiers(Qt::ControlModifier);
}

bool CreateMode::keyPressed(const KeyInput& k) {
    if (isTakeBackKey(k.key, k.modifiers)) {
        takeBackPoint();
        return true;
    }
    return EditorMode::keyPressed(k);
}

bool CreateMode::windowKeyPressed(const KeyInput& k) {
    // Undo takes no step during a capture; its key takes back the last point there.
    if (!isTakeBackKey(k.key, k.modifiers))
        return false;
    takeBackPoint();
    return true;
}

void CreateMode::takeBackPoint() {
    // Sends the capture its Escape key, which removes the previous point. The mode check keeps a
    // late key from reaching the capture after Create has been left.
    if (editor_.mode() == Mode::Create)
        editor_.capture().keyPress(PolygonCapture::KEY_ESCAPE, true);
}

void CreateMode::finish() {
    const EditorState& state = editor_.state();
    // A hotspot is at least a line: without a capture of two points or more there is
    // nothing to store.
    if (editor_.mode() != Mode::Create || state.LastPoint < 1)
        return;
    // LastPoint is the index of the last captured point, so LastPoint + 1 points are stored
    // (LastPoint 2 stores 3). It is capped at MAX_POINTS, and the outline is passed unclosed.
    addNewHotSpot(
        std::span(state.Pts).first(std::size_t(std::min(state.LastPoint, MAX_POINTS) + 1)), false);
}

// ---- Test ----

int TestMode::helpTopic() const {
    return HelpTopic::TEST;
}

QString TestMode::instruction() const {
    return QStringLiteral("Test hotspots by clicking on the image.");
}

void TestMode::enter() {
    editor_.setOkEnabled(true);
    editor_.showFinishButtons(true, false);
    editor_.SetToolbarState(false);
    PictureBox* box = editor_.ensurePictureWindow()->pictureBox();
    box->SetPointer(PointerShape::Default);
    editor_.statusStrip()->setInstruction(instruction());
    editor_.statusStrip()->showTestLabels(true);
    // Every stored outline is drawn once on entry; the test adds no drawing after this.
    for (const HotSpotType& h : editor_.document().hotSpots())
        DrawOutline(box, h);
    hover_.start();
}

void TestMode::pointerMoved(const PointerInput& p) {
    EditorMode::pointerMoved(p);
    hover_.pointerAt(p.x, p.y);
}

void TestMode::pointerLeft() {
    hover_.pointerGone();
}

void TestMode::leave() {
    // The instruction text stays: leaving a test does not clear it, unlike leaving a capture.
    editor_.state().Drawing = false;
    // Hovering stops before the status labels and picture are cleared, so no late hover writes to
    // them.
    hover_.stop();
    editor_.showFinishButtons(false, false);
    editor_.statusStrip()->showTestLabels(false);
    editor_.statusStrip()->setHotSpotName(QString());
    editor_.ClearPicture();
    if (PictureBox* box = editor_.pictureBox())
        box->SetPointer(PointerShape::Default);
    editor_.SetToolbarState(true);
}

void TestMode::pressed(const PointerInput& p) {
    EditorMode::pressed(p);
    const Document& doc = editor_.document();
    // HitTest returns the chosen hotspot's index, or a negative number where none is under the
    // pointer.
    const int best =
        HitTest(doc.hotSpots(), p.x, p.y, editor_.services().regions, editor_.services().boxes);
    editor_.statusStrip()->setHotSpotName(best < 0 ? QStringLiteral("None")
                                                   : Q(doc.hotSpot(best).Name));
}

bool TestMode::keyPressed(const KeyInput& k) {
    // Escape leaves the test from the picture as it does from the main window.
    if (k.character == PolygonCapture::KEY_ESCAPE) {
        editor_.setMode(Mode::None);
        return true;
    }
    return EditorMode::keyPressed(k);
}

// ---- Inspect ----

int InspectMode::helpTopic() const {
    // The list window has a topic of its own; the main window keeps the idle one.
    return HelpTopic::CONTENTS;
}

void InspectMode::enter() {
    EditorState& state = editor_.state();
    Document& doc = editor_.document();
    if (PictureBox* box = editor_.pictureBox())
        box->SetPointer(PointerShape::Default);
    // A list window from an earlier inspection is deleted before a new one is made.
    delete list_;
    list_ = new HotSpotListWindow(editor_.services().help);
    list_->setWindowTitle(QStringLiteral("Hotspot Inspector"));
    list_->fill(doc.hotSpots());
    // Nothing is selected yet, so Change and Delete stay off until lineClicked enables them.
    state.SelectedIndex = -1;
    list_->changeButton()->setEnabled(false);
    list_->deleteButton()->setEnabled(false);
    list_->details()->hide();

    // Beside the picture window, or near the screen's left edge when it would not fit there.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    int right = 0;
    if (PictureWindow* picture = editor_.pictureWindow())
        right = picture->mapToGlobal(QPoint(picture->width(), 0)).x();
    // If the picture window's right edge leaves no room for the whole list, it goes 33 pixels from
    // the left. It is always centred vertically.
    const int left = right > screen.width() - list_->width() ? 500 / kTwips : right;
    list_->move(left, (screen.height() - list_->height()) / 2);

    // The list follows the table line by line: a delete or a change shows at once.
    QObject::connect(&doc, &Document::hotSpotAdded, list_, [this](HotSpotKey key) {
        const Document& doc = editor_.document();
        list_->insertLine(doc.indexOf(key), doc.hotSpot(key).Name);
    });
    QObject::connect(&doc, &Document::hotSpotRemoved, list_,
                     [this](HotSpotKey, int index) { list_->removeLine(index); });
    QObject::connect(&doc, &Document::hotSpotMoved, list_,
                     [this](HotSpotKey, int from, int to) { list_->moveLine(from, to); });
    QObject::connect(&doc, &Document::hotSpotChanged, list_,
                     [this](HotSpotKey key, HotSpotChanges what) {
                         // A change that leaves the name alone does not rewrite the line; it only
                         // clears the current line.
                         if (what & HotSpotChange::Name)
                             list_->setLineText(editor_.document().indexOf(key),
                                                editor_.document().hotSpot(key).Name);
                         else
                             list_->clearCurrentLine();
                     });
    QObject::connect(&doc, &Document::hotSpotsReset, list_,
                     [this] { list_->fill(editor_.document().hotSpots()); });
    QObject::connect(list_, &HotSpotListWindow::lineClicked, list_,
                     [this](int row) { lineClicked(row); });
    QObject::connect(list_, &HotSpotListWindow::lineDoubleClicked, list_,
                     [this](int row) { editor_.state().SelectedIndex = row; });
    QObject::connect(list_, &HotSpotListWindow::deleteClicked, list_, [this] { deleteClicked(); });
    QObject::connect(list_, &HotSpotListWindow::changeClicked, list_, [this] { changeClicked(); });
    QObject::connect(list_, &HotSpotListWindow::okClicked, list_,
                     [this] { editor_.setMode(Mode::None); });

    list_->show();
    // The buttons alone: the menus go with the main window, disabled here.
    // (Edit Hotspots follows the mode on its own.)
    for (int i = 0; i < kInspectorButtons; ++i)
        editor_.commands().setButton(ToolButton(i), false);
    editor_.setEditorEnabled(false);
}

void InspectMode::leave() {
    for (int i = 0; i < kInspectorButtons; ++i)
        editor_.commands().setButton(ToolButton(i), true);
    // The buttons come back before the editor is enabled again, mirroring the order of enter.
    editor_.setEditorEnabled(true);
    editor_.ClearPicture();
    // The list's chosen line is read into the editor state before the window goes.
    editor_.state().SelectedIndex = list_ ? list_->selectedLine() : -1;
    if (list_) {
        list_->hide();
        // deleteLater is used instead of delete because leave can run from inside the list's own
        // OK signal, through setMode.
        list_->deleteLater();
    }
}

void InspectMode::closeWindow() {
    if (list_)
        list_->close();
}

void InspectMode::lineClicked(int row) {
    EditorState& state = editor_.state();
    const Document& doc = editor_.document();
    editor_.ClearPicture();
    state.SelectedIndex = row;
    // An out-of-range row, such as -1 for no line, is still recorded but draws nothing and leaves
    // the buttons as they were.
    if (row < 0 || row >= doc.count())
        return;
    const HotSpotType& h = doc.hotSpot(row);
    DrawOutline(editor_.pictureBox(), h);
    list_->okButton()->setEnabled(true);
    list_->showDetails(Q(PlainText(h.ID)), Q(PlainText(h.Priority)), h.Enabled);
    list_->changeButton()->setEnabled(true);
    list_->deleteButton()->setEnabled(true);
    list_->details()->show();
}

void InspectMode::deleteClicked() {
    EditorState& state = editor_.state();
    Document& doc = editor_.document();
    if (state.SelectedIndex < 0 || state.SelectedIndex >= doc.count())
        return;
    // The name is trimmed only for the question; the table keeps it as stored.
    const QString name = Q(Trim(doc.hotSpot(state.SelectedIndex).Name));
    if (editor_.services().boxes.show(
            QStringLiteral("Are you sure you want to delete ") + name + QLatin1Char('?'),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Warning!")) != MsgResult::Yes)
        return;
    doc.deleteHotSpot(state.SelectedIndex);  // the list refills from the table
    // When the last hotspot is deleted, the editor's empty-table reaction runs before the
    // selection is reset.
    if (doc.count() == 0)
        editor_.EmptyTableReaction();
    state.SelectedIndex = -1;
    list_->changeButton()->setEnabled(false);
    list_->deleteButton()->setEnabled(false);
    list_->details()->hide();
    // The details are blanked but keep the Enabled box's current tick.
    list_->showDetails(QString(), QString(), list_->enabledBox()->isChecked());
    editor_.ClearPicture();
}

void InspectMode::changeClicked() {
    EditorState& state = editor_.state();
    Document& doc = editor_.document();
    const int index = state.SelectedIndex;
    if (index < 0 || index >= doc.count())
        return;
    HotSpotType changed = doc.hotSpot(index);
    std::optional<HotSpotFields> fields;
    {
        HotSpotDialog dialog(HotSpotDialog::Purpose::Change, doc.data(), index,
                             editor_.services().boxes, editor_.services().help, list_);
        dialog.setFields(Q(changed.Name), changed.Enabled, Q(SignedText(changed.Priority)),
                         Q(SignedText(changed.ID)));
        fields = dialog.run();
    }
    // The entry is taken out and put back in name order whether or not the dialog was
    // cancelled, so the empty-table reaction runs for a table of one as the entry leaves,
    // and the document counts as modified either way.
    if (doc.count() == 1)
        editor_.EmptyTableReaction();
    if (fields) {
        changed.Name = fields->name;
        changed.ID = fields->id;
        changed.Priority = fields->priority;
        changed.Enabled = fields->enabled;
        doc.changeHotSpot(index, changed);  // one step; the list refills from the table
    } else {
        doc.setModified(true);
    }
    state.SelectedIndex = -1;
    // The hotspot is found again by ID after the change. If IDs repeat, the last match wins; if
    // none matches, nothing is selected and no details are shown.
    for (int i = 0; i < doc.count(); ++i)
        if (doc.hotSpot(i).ID == changed.ID)
            state.SelectedIndex = i;
    list_->selectLine(state.SelectedIndex);
    if (state.SelectedIndex >= 0) {
        const HotSpotType& h = doc.hotSpot(state.SelectedIndex);
        list_->showDetails(Q(SignedText(h.ID)), Q(SignedText(h.Priority)), h.Enabled);
    }
}

}  // namespace hse

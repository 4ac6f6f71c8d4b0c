/*
 * Runs the edge-following scissors as an editor mode. start checks the preconditions and loads the
 * outline engine once; enter wraps the picture's pixels for an edge follower and builds an edge
 * capture over it; pointer and key input then go to that capture. Two small adapters connect the
 * capture to the rest: Status sends its texts to the status strip and its OK state to the main
 * window, and Course asks the follower for paths. On OK, finish simplifies the traced outline and
 * offers it as a new hotspot, and leave destroys the capture before what it refers to.
 */
#include "shell/ScissorsMode.h"

#include <cmath>

#include <QCoreApplication>

#include "core/NumberText.h"
#include "core/Simplify.h"
#include "editing/Document.h"
#include "platform/MessageBoxes.h"
#include "shell/CommandState.h"
#include "shell/EditorModes.h"
#include "shell/HotSpotListWindow.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

// The view reads the image's bytes in place, using its own row stride, so pixels_ must outlive the
// follower that is built on it.
outline::PixelsView View(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

// A traced path runs along one side of an edge or the other, wavering between the two, so it
// is good to a pixel: the polygon keeps no point that would only follow that wavering.
constexpr double kTracedTolerance = 1.0;

// Any button other than right or middle is taken as the left button.
PolygonCapture::Button CaptureButton(Qt::MouseButton button) {
    return button == Qt::RightButton    ? PolygonCapture::Button::Right
           : button == Qt::MiddleButton ? PolygonCapture::Button::Middle
                                        : PolygonCapture::Button::Left;
}

// Only the Shift modifier matters here; Ctrl or Alt leave the segment following edges.
EdgeCapture::Segment SegmentFor(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::ShiftModifier) ? EdgeCapture::Segment::Straight
                                                 : EdgeCapture::Segment::FollowEdges;
}

}  // namespace

// What the capture shows: the status strip's capture labels and the main window's OK.
class ScissorsMode::Status : public CaptureView {
public:
    explicit Status(ToolHost& host) : host_(host) {}
    void setStartText(const QString& text) override { host_.statusStrip()->setStartPoint(text); }
    void setPositionText(const QString& text) override { host_.statusStrip()->setPosition(text); }
    void setPointsText(const QString& text) override { host_.statusStrip()->setPointCount(text); }
    void setConnectText(const QString& text) override { host_.statusStrip()->setConnection(text); }
    // ok_ remembers the last value handed to the host, so the capture can read it back without
    // asking the host.
    bool isOkEnabled() const override { return ok_; }
    void setOkEnabled(bool enabled) override {
        ok_ = enabled;
        host_.setOkEnabled(enabled);
    }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    ToolHost& host_;
    bool ok_ = false;
};

// The capture's courses, from the outline engine's edge follower.
class ScissorsMode::Course : public EdgeCourse {
public:
    explicit Course(outline::EdgeFollower& follower) : follower_(follower) {}
    void startAt(HSPoint anchor) override { follower_.startAt(anchor); }
    std::vector<HSPoint> courseTo(HSPoint target) override { return follower_.pathTo(target); }

private:
    outline::EdgeFollower& follower_;
};

ScissorsMode::ScissorsMode(ToolHost& editor)
    : EditorMode(editor), loadEngine([] { return LoadOutlineEngine(); }) {}

ScissorsMode::~ScissorsMode() = default;

int ScissorsMode::helpTopic() const {
    return HelpTopic::CREATE;
}

QString ScissorsMode::instruction() const {
    return QStringLiteral(
        "Click along an edge; hold Shift for a straight line.\nPress ESC to delete the "
        "previous point.\nPress the right mouse button to close the polygon.");
}

bool ScissorsMode::hasPicture() const {
    const PictureBox* box = editor_.pictureBox();
    return box && !box->picture().isNull();
}

void ScissorsMode::start() {
    // Nothing happens unless no mode is active, a picture is loaded and Create is offered.
    if (editor_.mode() != Mode::None || !hasPicture() ||
        !editor_.commands().isMenuItemEnabled(Command::Create))
        return;
    // The engine is loaded once and kept. A failed load shows its error and leaves engine_ null,
    // so the next start tries again.
    if (!engine_) {
        const OutlineEngineLoad loaded = loadEngine();
        if (!loaded.engine) {
            editor_.services().boxes.show(loaded.error, MsgButtons::OK, MsgIcon::Exclamation);
            return;
        }
        engine_ = loaded.engine;
    }
    editor_.setMode(Mode::Scissors);
}

void ScissorsMode::enter() {
    PictureBox* box = editor_.ensurePictureWindow()->pictureBox();
    const QImage& picture = box->picture();
    // When the mode is reached without start, the load is tried here without a message, and its
    // error is dropped.
    if (!engine_)
        engine_ = loadEngine().engine;
    // The picture box's own pixels (blue, green, red and a fourth byte each) when it holds
    // them so, as it does after loading; a copy otherwise.
    const QImage::Format format = picture.format();
    // The three 32-bit formats are taken as they are. Any other format, such as an 8-bit indexed
    // picture, is converted to RGB32, so the follower always reads four bytes per pixel.
    pixels_ = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                      format == QImage::Format_ARGB32_Premultiplied
                  ? picture
                  : picture.convertToFormat(QImage::Format_RGB32);
    status_ = std::make_unique<Status>(editor_);
    // Entered other than through start, with no picture or no engine, the mode captures
    // nothing.
    if (engine_ && !pixels_.isNull()) {
        follower_ = engine_->followEdges(View(pixels_), WINDOW);
        course_ = std::make_unique<Course>(*follower_);
        // The capture holds references to the box, status_ and course_, so each of these must
        // outlive capture_.
        capture_ = std::make_unique<EdgeCapture>(*box, *status_, *course_);
    }

    box->SetPointer(PointerShape::Crosshair);
    // OK starts off; the capture enables it once it has points enough.
    status_->setOkEnabled(false);
    editor_.showFinishButtons(true, true);
    editor_.SetToolbarState(false);
    editor_.statusStrip()->startCapture(instruction());
}

void ScissorsMode::leave() {
    // The order matters: the capture uses the course and the status, the course uses the follower,
    // and the follower reads pixels_. Each is released before the things it uses.
    capture_.reset();
    course_.reset();
    status_.reset();
    follower_.reset();
    pixels_ = QImage();
    editor_.showFinishButtons(false, false);
    editor_.ClearPicture();
    if (PictureBox* box = editor_.pictureBox())
        box->SetPointer(PointerShape::Default);
    editor_.SetToolbarState(true);
    editor_.statusStrip()->showCaptureLabels(false);
    editor_.statusStrip()->setInstruction(QString());
}

void ScissorsMode::pointerMoved(const PointerInput& p) {
    EditorState& state = editor_.state();
    // Halves round to even: 2.5 gives 2 and 3.5 gives 4.
    state.MouseX = int(RoundHalfEven(p.x));
    state.MouseY = int(RoundHalfEven(p.y));
    if (capture_)
        capture_->pointerMove(p.x, p.y, SegmentFor(p.modifiers));
}

void ScissorsMode::pressed(const PointerInput& p) {
    if (capture_)
        capture_->press(CaptureButton(p.button), p.x, p.y, SegmentFor(p.modifiers));
    EditorState& state = editor_.state();
    state.MouseX = int(RoundHalfEven(p.x));
    state.MouseY = int(RoundHalfEven(p.y));
}

bool ScissorsMode::keyPressed(const KeyInput& k) {
    if (k.character == PolygonCapture::KEY_ESCAPE ||
        CreateMode::isTakeBackKey(k.key, k.modifiers)) {
        takeBackPoint();
        return true;
    }
    // Other keys that carry a character are consumed; keys without one, such as arrows, are passed
    // on.
    return k.character != 0;
}

bool ScissorsMode::windowKeyPressed(const KeyInput& k) {
    if (!CreateMode::isTakeBackKey(k.key, k.modifiers))
        return false;
    takeBackPoint();
    return true;
}

void ScissorsMode::takeBackPoint() {
    // This does nothing when the mode is not current or was entered without a capture.
    if (editor_.mode() == Mode::Scissors && capture_)
        capture_->takeBack();
}

void ScissorsMode::finish() {
    // As in Create, a hotspot is at least a line: two points or more.
    if (editor_.mode() != Mode::Scissors || !capture_ || capture_->anchorCount() < 2)
        return;
    const bool closed = !capture_->isOpen();
    // simple.error is how far the simplified outline strays from the traced one, and it is shown
    // to one decimal.
    const SimplifiedOutline simple =
        SimplifyOutline(capture_->outline(), MAX_POINTS, kTracedTolerance);
    const int n = int(simple.points.size());
    // Simplifying can leave fewer than two points, and then nothing is offered.
    if (n < 2)
        return;
    StatusStrip* status = editor_.statusStrip();
    // For example, 12 points with an error of 0.43 give "12 points, within 0.4 px".
    const QString made =
        QStringLiteral("%1 points, within %2 px").arg(n).arg(simple.error, 0, 'f', 1);
    status->setInstruction(made);
    // The summary is shown while the dialog is open. If the dialog declines, the instruction comes
    // back; if it succeeds, the summary is set again so that it stays shown.
    if (!addNewHotSpot(simple.points, closed)) {
        status->setInstruction(instruction());
        return;
    }
    status->setInstruction(made);
}

}  // namespace hse

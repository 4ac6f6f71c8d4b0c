/*
 * Runs the magic-wand tool. start loads the outline engine once and switches to Wand mode, and
 * enter puts the picture in a 32-bit image and prepares a wand over it. A press records the seed
 * and combine rule and draws a preview of reduced size, dragging changes the tolerance, and
 * release floods the selection at full size. A plain click finishes at once; Shift and Alt clicks
 * gather in selection_ until Enter or OK runs finish, which simplifies the outer boundary and adds
 * it as a hotspot.
 */
#include "shell/WandMode.h"

#include <algorithm>
#include <cmath>

#include <QAction>

#include "core/Simplify.h"
#include "editing/Document.h"
#include "editing/HotSpotTesting.h"
#include "platform/MessageBoxes.h"
#include "shell/PictureBox.h"
#include "shell/PictureWindow.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

// The live outline is found on a copy of at most this many pixels, so that each step of a
// drag stays quick on large pictures; the polygon itself is made at full size.
constexpr std::size_t kPreviewPixels = 1'500'000;

// The view points into the image's own memory with its row stride. pixels_ is kept as long as
// wand_, and leave drops wand_ before pixels_.
outline::PixelsView View(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

// Whether any pixel is chosen. Written here, not taken from the engine's library, which the
// editor reaches only through the loaded module.
bool AnyChosen(const outline::Selection& selection) {
    // A chosen pixel is stored as 1; a selection with no such byte, including an empty one, counts
    // as nothing chosen.
    return std::find(selection.bits.begin(), selection.bits.end(), std::uint8_t(1)) !=
           selection.bits.end();
}

}  // namespace

WandMode::WandMode(ToolHost& editor)
    : EditorMode(editor), loadEngine([] { return LoadOutlineEngine(); }) {}

WandMode::~WandMode() = default;

int WandMode::helpTopic() const {
    return HelpTopic::CREATE;
}

QString WandMode::instruction() const {
    return QStringLiteral(
        "Click a region; drag to set the tolerance.\nShift+click adds, Alt+click takes "
        "away.\nEnter makes the polygon, ESC starts again.");
}

outline::Connectivity WandMode::connectivity() const {
    return diagonal_ && diagonal_->isChecked() ? outline::Connectivity::Eight
                                               : outline::Connectivity::Four;
}

bool WandMode::hasPicture() const {
    const PictureBox* box = editor_.pictureBox();
    return box && !box->picture().isNull();
}

// Loads the engine only once. On failure the error is shown and engine_ stays null, so the next
// call tries to load it again.
const outline::Engine* WandMode::acquireEngine() {
    if (!engine_) {
        const OutlineEngineLoad loaded = loadEngine();
        if (!loaded.engine) {
            editor_.services().boxes.show(loaded.error, MsgButtons::OK, MsgIcon::Exclamation);
            return nullptr;
        }
        engine_ = loaded.engine;
    }
    return engine_;
}

// Starts only from no mode and with a picture loaded, and switches mode only after the engine is
// held, so enter on this path finds engine_ set.
void WandMode::start() {
    if (editor_.mode() != Mode::None || !hasPicture())
        return;
    if (acquireEngine())
        editor_.setMode(Mode::Wand);
}

void WandMode::enter() {
    PictureBox* box = editor_.ensurePictureWindow()->pictureBox();
    const QImage& picture = box->picture();
    // Keeps the alpha channel when the picture has one; either way the engine is given 32-bit
    // pixels.
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // The picture's own pixels when they are in a format the engine reads; a copy otherwise.
    pixels_ = picture.format() == format ? picture : picture.convertToFormat(format);
    wand_ = engine_->prepareWand(View(pixels_));
    // Each entry starts with no selection and no combination in progress, but the tolerance
    // carries over from the last use.
    selection_ = {};
    chosen_ = {};
    combining_ = false;
    dragging_ = false;
    box->SetPointer(PointerShape::Crosshair);
    editor_.setOkEnabled(false);
    editor_.showFinishButtons(true, true);
    editor_.SetToolbarState(false);
    editor_.statusStrip()->setInstruction(instruction());
}

void WandMode::leave() {
    dragging_ = false;
    combining_ = false;
    wand_.reset();
    pixels_ = QImage();
    selection_ = {};
    chosen_ = {};
    editor_.showFinishButtons(false, false);
    editor_.ClearPicture();
    if (PictureBox* box = editor_.pictureBox())
        box->SetPointer(PointerShape::Default);
    editor_.SetToolbarState(true);
}

void WandMode::drawOutlines(const outline::Boundary* live) {
    editor_.ClearPicture();
    PictureBox* box = editor_.pictureBox();
    if (!box)
        return;
    for (const outline::Boundary* b : {static_cast<const outline::Boundary*>(&chosen_), live})
        if (b && b->points.size() > 1)
            DrawPolygon(*box, b->points.data(), int(b->points.size()) - 1, true);
}

void WandMode::showTolerance() {
    editor_.statusStrip()->setInstruction(QStringLiteral("Tolerance %1").arg(tolerance_));
}

// floor maps a position inside a pixel to that pixel, including negative fractions: -0.5 gives -1,
// which is rejected here, where truncation would give 0. Shift wins when both Shift and Alt are
// held. The drag measures from pressTolerance_, so each drag starts from the tolerance used last.
void WandMode::pressed(const PointerInput& p) {
    if (p.button != Qt::LeftButton || !wand_)
        return;
    const HSPoint seed{int32_t(std::floor(p.x)), int32_t(std::floor(p.y))};
    if (seed.X < 0 || seed.Y < 0 || seed.X >= wand_->width() || seed.Y >= wand_->height())
        return;
    combine_ = p.modifiers.testFlag(Qt::ShiftModifier) ? outline::Combine::Add
               : p.modifiers.testFlag(Qt::AltModifier) ? outline::Combine::Subtract
                                                       : outline::Combine::Replace;
    seed_ = seed;
    pressedAt_ = p.widget;
    pressTolerance_ = tolerance_;
    dragging_ = true;
    const outline::Boundary live =
        wand_->preview(seed_, tolerance_, connectivity(), kPreviewPixels);
    drawOutlines(&live);
    showTolerance();
}

void WandMode::pointerMoved(const PointerInput& p) {
    EditorMode::pointerMoved(p);
    if (!dragging_)
        return;
    // Half a tolerance step a screen pixel, to the right and down raising it.
    const QPointF d = p.widget - pressedAt_;
    // Example: pressed at tolerance 32, then moved 10 right and 6 down gives (10+6)/2 = 8, so the
    // tolerance becomes 40. Moving 100 left gives 32-50 = -18, which is clamped to 0.
    const int tolerance =
        std::clamp(pressTolerance_ + int(std::lround((d.x() + d.y()) / 2)), 0, 255);
    // An unchanged tolerance skips recomputing the preview.
    if (tolerance == tolerance_)
        return;
    tolerance_ = tolerance;
    const outline::Boundary live =
        wand_->preview(seed_, tolerance_, connectivity(), kPreviewPixels);
    drawOutlines(&live);
    showTolerance();
}

void WandMode::released(const PointerInput& p) {
    if (p.button != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    // The flood works at full size into selection_, using the combine rule chosen at the press.
    wand_->flood(seed_, tolerance_, connectivity(), combine_, selection_);
    // A plain click finishes only when no combination is under way. Once a Shift or Alt click has
    // started one, a later plain click replaces the selection inside it and waits for Enter.
    if (combine_ == outline::Combine::Replace && !combining_) {
        finish();
        return;
    }
    // A combination waits for Enter or OK; what is chosen so far stays outlined.
    combining_ = true;
    // The outer boundary is asked for only when something is chosen; an empty Boundary clears the
    // outline.
    chosen_ = !AnyChosen(selection_) ? outline::Boundary{} : engine_->outerBoundary(selection_);
    drawOutlines(nullptr);
    editor_.setOkEnabled(!!AnyChosen(selection_));
    editor_.statusStrip()->setInstruction(instruction());
}

bool WandMode::keyPressed(const KeyInput& k) {
    if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) {
        finish();
        return true;
    }
    // Escape clears the selection but stays in Wand mode with the same tolerance. Keys other than
    // Enter and Escape return false and are passed on.
    if (k.key == Qt::Key_Escape) {
        dragging_ = false;
        combining_ = false;
        selection_ = {};
        chosen_ = {};
        drawOutlines(nullptr);
        editor_.setOkEnabled(false);
        editor_.statusStrip()->setInstruction(instruction());
        return true;
    }
    return false;
}

void WandMode::finish() {
    // Does nothing outside Wand mode or when nothing is chosen, so Enter on an empty selection is
    // ignored.
    if (editor_.mode() != Mode::Wand || !AnyChosen(selection_))
        return;
    const outline::Boundary boundary = engine_->outerBoundary(selection_);
    const SimplifiedOutline simple = SimplifyOutline(boundary.points);
    // The selection is cleared before the polygon is made, so a result that is too small or not
    // added leaves the next click to start afresh.
    combining_ = false;
    selection_ = {};
    chosen_ = {};
    // A region of one or two pixels has no area to be a polygon of.
    if (simple.points.size() < std::size_t(MIN_AREA_POINTS)) {
        drawOutlines(nullptr);
        editor_.setOkEnabled(false);
        editor_.statusStrip()->setInstruction(
            QStringLiteral("The region is too small to outline."));
        return;
    }
    // chosen_ holds the simplified polygon only so that it stays drawn while addNewHotSpot runs.
    chosen_.points = simple.points;
    drawOutlines(nullptr);
    // For example, "12 points, within 0.8 px": the point count and the simplification error to one
    // decimal.
    editor_.statusStrip()->setInstruction(QStringLiteral("%1 points, within %2 px")
                                              .arg(simple.points.size())
                                              .arg(simple.error, 0, 'f', 1));
    const bool added = addNewHotSpot(simple.points, true);
    chosen_ = {};
    // When no hotspot was added, the outline is wiped and OK is turned off.
    if (!added) {
        drawOutlines(nullptr);
        editor_.setOkEnabled(false);
    }
}

}  // namespace hse

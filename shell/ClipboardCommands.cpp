/*
 * Connects Edit's Cut, Copy, Paste and Paste in Place to the document and the system clipboard.
 * The constructor ties each action to its command. It also ties selection changes, the History
 * item's enabled state and clipboard changes to updateOffered, which enables the four actions from
 * the mode, the selection and the cached pasteable_ flag. Copy puts the selected hotspots in table
 * order before HotSpotsMimeData builds the clipboard data. Cut copies and then deletes. Paste
 * reads the clipboard, may ask about simplification, checks the table limit, places the records
 * and adds them as one step that becomes the selection. After a cut or a paste, tableSizeChanged
 * resets Test, Inspect and Create when no mode is active.
 */
#include "shell/ClipboardCommands.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMimeData>
#include <QRect>
#include <QRegion>
#include <QString>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "editing/Document.h"
#include "editing/HotSpotClipboard.h"
#include "platform/MessageBoxes.h"
#include "shell/Actions.h"
#include "shell/CommandState.h"
#include "shell/PictureBox.h"
#include "shell/ToolHost.h"

namespace hse {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Exactly one gets the singular, so a refusal reads "1 hotspot" but "3 hotspots".
QString HotSpotCount(int n) {
    return n == 1 ? QStringLiteral("1 hotspot") : QStringLiteral("%1 hotspots").arg(n);
}

// The pixel of the area nearest to a picture position.
HSPoint PixelIn(QPointF at, AreaSize area) {
    // Each coordinate is floored and clamped to -1..40000 before the int conversion, so huge
    // values cannot overflow, and ClampToArea then brings it inside the area. For example, (12.7,
    // -3.2) becomes (12, -1) before ClampToArea.
    return ClampToArea({int(std::clamp(std::floor(at.x()), -1.0, 40000.0)),
                        int(std::clamp(std::floor(at.y()), -1.0, 40000.0))},
                       area.width, area.height);
}

}  // namespace

ClipboardCommands::ClipboardCommands(ToolHost& host, const ActionRegistry& actions)
    : host_(host),
      cut_(actions.action(Action::Cut)),
      copy_(actions.action(Action::Copy)),
      paste_(actions.action(Action::Paste)),
      pasteInPlace_(actions.action(Action::PasteInPlace)) {
    // Every connection uses context_ as its receiver, so it is dropped when this object goes, and
    // the lambdas that capture this are never called after that.
    QObject::connect(cut_, &QAction::triggered, &context_, [this] { cut(); });
    QObject::connect(copy_, &QAction::triggered, &context_, [this] { copy(); });
    QObject::connect(paste_, &QAction::triggered, &context_,
                     [this] { paste(Placement::UnderPointer); });
    QObject::connect(pasteInPlace_, &QAction::triggered, &context_,
                     [this] { paste(Placement::InPlace); });
    auto update = [this] { updateOffered(); };
    QObject::connect(&host_.document(), &Document::selectionChanged, &context_, update);
    // The History item is offered exactly where the history is: it follows the mode.
    QObject::connect(actions.action(Action::History), &QAction::enabledChanged, &context_, update);
    // The clipboard is only asked again when it reports a change, and pasteable_ keeps the answer
    // between changes.
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto look = [this, clipboard] {
        pasteable_ = ContentOf(clipboard->mimeData()) != ClipboardContent::None;
        updateOffered();
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, &context_, look);
    // This first call sets the paste items right from the start, before any change is reported.
    look();
}

bool ClipboardCommands::offered() const {
    return host_.mode() == Mode::None || host_.mode() == Mode::Edit;
}

// This runs for every trigger source. Cut and Copy need a non-empty selection, the two pastes need
// only pasteable_, and all four are off in any mode other than None and Edit.
void ClipboardCommands::updateOffered() {
    const bool on = offered();
    const bool selection = !host_.document().selection().isEmpty();
    cut_->setEnabled(on && selection);
    copy_->setEnabled(on && selection);
    paste_->setEnabled(on && pasteable_);
    pasteInPlace_->setEnabled(on && pasteable_);
}

void ClipboardCommands::refuse(const QString& text) {
    host_.services().boxes.show(text, MsgButtons::OK, MsgIcon::Exclamation,
                                QStringLiteral("Paste"));
}

bool ClipboardCommands::copy() {
    const Document& doc = host_.document();
    // This guard also covers direct calls, such as the one from cut, made while the action would
    // be disabled.
    if (!offered() || doc.selection().isEmpty())
        return false;
    // In table order, whatever order the selection was made in.
    std::vector<int> indices;
    for (HotSpotKey key : doc.selection())
        indices.push_back(doc.indexOf(key));
    std::sort(indices.begin(), indices.end());
    std::string refusal;
    // When this returns null, refusal holds the reason, and the user is shown it.
    std::unique_ptr<QMimeData> data = HotSpotsMimeData(doc.data(), indices, &refusal);
    if (!data) {
        host_.services().boxes.show(QStringLiteral("Cannot copy: ") + Q(refusal), MsgButtons::OK,
                                    MsgIcon::Exclamation, QStringLiteral("Copy"));
        return false;
    }
    // The clipboard takes ownership of the released mime data.
    QGuiApplication::clipboard()->setMimeData(data.release());
    // The clipboard says so too, but not on every platform at once.
    pasteable_ = true;
    updateOffered();
    return true;
}

void ClipboardCommands::cut() {
    Document& doc = host_.document();
    // Nothing is deleted unless the copy succeeded, so a refused copy leaves the table as it was.
    if (!copy())
        return;
    const HotSpotKeys keys = doc.selection();
    // The step names the one hotspot cut, or counts them: three selected hotspots give "Cut 3
    // Hotspots".
    const QString step = keys.size() == 1 ? doc.stepText("Cut", doc.hotSpot(*keys.cbegin()).Name)
                                          : QStringLiteral("Cut %1 Hotspots").arg(keys.size());
    // The merge is ended before the change, as in paste, so the cut is recorded as a step of its
    // own.
    doc.endMerge();
    doc.deleteHotSpots(keys, step);
    // The toolbar and menu commands follow the table's new size only outside any mode.
    tableSizeChanged();
}

void ClipboardCommands::paste(Placement placement) {
    Document& doc = host_.document();
    if (!offered())
        return;
    // When clip.read is false the clipboard's text was refused, and clip.refusal says why.
    ClipboardHotSpots clip = ReadClipboard(QGuiApplication::clipboard()->mimeData());
    if (!clip.read)
        return refuse(QStringLiteral("Cannot paste the clipboard: ") + Q(clip.refusal));
    // As Import: polygons of more points than a record holds come in simplified only if the
    // user agrees.
    if (!clip.simplification.empty() &&
        host_.services().boxes.show(
            QStringLiteral("Simplify ") + Q(clip.simplification) + QLatin1Char('?'),
            MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Paste")) != MsgResult::Yes)
        return refuse(QStringLiteral("Cannot paste the clipboard: ") +
                      Q(clip.simplificationRefusal));
    // The count is taken after the simplification question, so an empty clipboard is refused only
    // once that question is answered.
    const int n = clip.content.NumHotSpots();
    if (n == 0)
        return refuse(QStringLiteral("Cannot paste the clipboard: it holds no hotspots."));
    // All of them or none: a paste is never cut short.
    if (doc.count() + n > CREATE_LIMIT_HOTSPOTS)
        return refuse(QStringLiteral("Cannot paste %1: the table holds %2 of the %3 hotspots "
                                     "it can hold.")
                          .arg(HotSpotCount(n))
                          .arg(doc.count())
                          .arg(CREATE_LIMIT_HOTSPOTS));
    // The centre is left empty for Paste in Place, and the hotspots keep their positions.
    std::optional<HSPoint> centre;
    if (placement == Placement::UnderPointer)
        centre = pasteCentre();
    const std::vector<HotSpotType> recs =
        PlacePastedHotSpots(doc.data(), std::move(clip.content.HotSpots), centre);
    const QString step = n == 1 ? doc.stepText("Paste", recs.front().Name)
                                : QStringLiteral("Paste %1 Hotspots").arg(n);
    doc.endMerge();
    const std::vector<HotSpotKey> keys = doc.addHotSpots(recs, step);
    // The new rows' keys replace the previous selection.
    doc.setSelection(HotSpotKeys(keys.begin(), keys.end()));
    tableSizeChanged();
}

HSPoint ClipboardCommands::pasteCentre() const {
    const AreaSize area = host_.document().area();
    const PictureBox* box = host_.pictureBox();
    // This is the bounding box of the part of the box seen on screen. It is empty when the box is
    // absent, hidden or wholly covered.
    const QRect visible = box && box->isVisible() ? box->visibleRegion().boundingRect() : QRect();
    if (visible.isEmpty())
        return PixelIn({area.width / 2.0, area.height / 2.0}, area);
    // The pointer, when it is over the box where the box is seen and over the area's pixels.
    const QPoint global = QCursor::pos();
    const QPoint local = box->mapFromGlobal(global);
    // widgetAt makes sure no other widget or window covers the pointer at that spot.
    if (QApplication::widgetAt(global) == box && visible.contains(local)) {
        // Adding half a pixel maps the centre of the screen pixel under the pointer rather than
        // its corner.
        const QPointF at = box->toPicture(QPointF(local) + QPointF(0.5, 0.5));
        if (at.x() >= 0 && at.y() >= 0 && at.x() < area.width && at.y() < area.height)
            return PixelIn(at, area);
    }
    // Else the middle of the part of the area that is seen.
    const QPointF from = box->toPicture(QPointF(visible.topLeft()));
    // QRect's bottomRight is inclusive, so one is added to reach the far edge of the visible part.
    const QPointF to = box->toPicture(QPointF(visible.bottomRight() + QPoint(1, 1)));
    // The visible span is clipped to the area, so margins around a small picture do not pull the
    // centre off it. For example, a span of -50..700 over a width of 640 gives 0..640 and a middle
    // of 320.
    const double left = std::max(0.0, from.x()), top = std::max(0.0, from.y());
    const double right = std::min(double(area.width), to.x());
    const double bottom = std::min(double(area.height), to.y());
    return PixelIn({(left + right) / 2, (top + bottom) / 2}, area);
}

void ClipboardCommands::tableSizeChanged() {
    if (host_.mode() != Mode::None)
        return;
    const int count = host_.document().count();
    // An empty table, as after every hotspot is cut, gets the host's empty-table reaction instead.
    if (count == 0) {
        host_.EmptyTableReaction();
        return;
    }
    CommandState& commands = host_.commands();
    commands.setEnabled(Command::Test, true);
    commands.setEnabled(Command::Inspect, true);
    // At or above the limit Create is switched off; below it, Create is left as it is.
    if (count >= CREATE_LIMIT_HOTSPOTS)
        commands.setEnabled(Command::Create, false);
}

}  // namespace hse

#include "editing/HotSpotCommands.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"

namespace hse {

QString StepText(const char* verb, const std::string& name) {
    return QString::fromLatin1(verb) + QStringLiteral(" Hotspot \u201C") +
           QString::fromStdString(Trim(name)) + QStringLiteral("\u201D");
}

AddHotSpotCommand::AddHotSpotCommand(Document& doc, HotSpotType rec, Document::Addition addition)
    : QUndoCommand(doc.stepText(addition == Document::Addition::Duplicate ? "Duplicate" : "Create",
                                rec.Name)),
      doc_(doc),
      rec_(std::move(rec)) {}

void AddHotSpotCommand::redo() {
    if (index_ < 0) {
        index_ = AddHotSpot(doc_.table(), rec_);
        rec_ = HotSpotType();
    } else {
        RestoreHotSpot(doc_.table(), index_, std::move(rec_));
    }
    doc_.notifyTableChanged();
}

void AddHotSpotCommand::undo() {
    if (std::optional<HotSpotType> removed = DeleteHotSpot(doc_.table(), index_))
        rec_ = std::move(*removed);
    doc_.notifyTableChanged();
}

const char* ChangeVerb(const HotSpotType& before, const HotSpotType& after) {
    if (before.Name != after.Name || before.ID != after.ID || before.Priority != after.Priority ||
        before.Enabled != after.Enabled || before.NumPoints != after.NumPoints)
        return "Change";
    const int n = std::clamp<int>(after.NumPoints, 0, MAX_RECORD_POINTS);
    if (n == 0)
        return "Change";
    const int dx = after.Points[0].X - before.Points[0].X;
    const int dy = after.Points[0].Y - before.Points[0].Y;
    for (int i = 0; i < n; ++i)
        if (after.Points[i].X - before.Points[i].X != dx ||
            after.Points[i].Y - before.Points[i].Y != dy)
            return "Reshape";
    return dx != 0 || dy != 0 ? "Move" : "Change";
}

ChangeHotSpotCommand::ChangeHotSpotCommand(Document& doc, int index, HotSpotType rec,
                                           Document::Merge merge)
    : QUndoCommand(doc.stepText(ChangeVerb(doc.hotSpot(index), rec), rec.Name)),
      doc_(doc),
      other_(std::move(rec)),
      oldId_(doc.hotSpot(index).ID),
      newId_(other_.ID),
      oldIndex_(index),
      merge_(merge) {}

void ChangeHotSpotCommand::redo() {
    HotSpotDocument& table = doc_.table();
    if (newIndex_ < 0) {
        // The first time, the name decides the place.
        HotSpotType before = table.HotSpots[std::size_t(oldIndex_)];
        newIndex_ = ChangeHotSpot(table, oldIndex_, other_);
        other_ = std::move(before);
    } else {
        other_ = MoveHotSpot(table, oldIndex_, newIndex_, std::move(other_));
    }
    doc_.notifyTableChanged();
}

void ChangeHotSpotCommand::undo() {
    other_ = MoveHotSpot(doc_.table(), newIndex_, oldIndex_, std::move(other_));
    doc_.notifyTableChanged();
}

int ChangeHotSpotCommand::id() const {
    switch (merge_) {
        case Document::Merge::Drag:
            return ID_DRAG;
        case Document::Merge::Nudge:
            return ID_NUDGE;
        case Document::Merge::Never:
            break;
    }
    return -1;
}

bool ChangeHotSpotCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ChangeHotSpotCommand*>(other);
    // The next change must start from the entry this one left, and be of the same hotspot.
    // Both are done: this one keeps the entry from before it, the table has the latest.
    if (next->oldIndex_ != newIndex_ || next->oldId_ != newId_)
        return false;
    newIndex_ = next->newIndex_;
    newId_ = next->newId_;
    setText(next->text());
    // The stack removes an obsolete step once merged; the table is then as before this one.
    if (next->cancels_)
        setObsolete(true);
    return true;
}

DeleteHotSpotCommand::DeleteHotSpotCommand(Document& doc, int index)
    : QUndoCommand(doc.stepText("Delete", doc.hotSpot(index).Name)), doc_(doc), index_(index) {}

void DeleteHotSpotCommand::redo() {
    // While done, the command holds the removed entry; while undone, the table does.
    if (std::optional<HotSpotType> removed = DeleteHotSpot(doc_.table(), index_))
        rec_ = std::move(*removed);
    doc_.notifyTableChanged();
}

void DeleteHotSpotCommand::undo() {
    RestoreHotSpot(doc_.table(), index_, std::move(rec_));
    doc_.notifyTableChanged();
}

ClearHotSpotsCommand::ClearHotSpotsCommand(Document& doc)
    : QUndoCommand(QStringLiteral("Remove All Hotspots")), doc_(doc) {}

void ClearHotSpotsCommand::redo() {
    removed_ = TakeHotSpots(doc_.table());
    doc_.notifyTableChanged();
}

void ClearHotSpotsCommand::undo() {
    doc_.table().HotSpots = std::move(removed_);
    removed_.clear();
    doc_.notifyTableChanged();
}

LoadImageStep::LoadImageStep(Document& doc, QImage previous, Side after, bool clearTable)
    : QUndoCommand(QStringLiteral("Load Image")),
      doc_(doc),
      before_{std::move(previous), doc.area(), doc.imagePath()},
      after_(std::move(after)),
      clearTable_(clearTable) {}

void LoadImageStep::show(const Side& side) {
    doc_.setImagePath(side.imagePath);
    doc_.setArea(side.area);
    doc_.notifyPictureReplaced(side.picture);
}

void LoadImageStep::redo() {
    if (clearTable_) {
        removed_ = TakeHotSpots(doc_.table());
        doc_.notifyTableChanged();
    }
    show(after_);
}

void LoadImageStep::undo() {
    // The old picture first, so the hotspots come back over it.
    show(before_);
    if (clearTable_) {
        doc_.table().HotSpots = std::move(removed_);
        removed_.clear();
        doc_.notifyTableChanged();
    }
}

}  // namespace hse

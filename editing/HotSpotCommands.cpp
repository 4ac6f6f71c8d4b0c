#include "editing/HotSpotCommands.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/PolygonEdit.h"

namespace hse {

namespace {

// The undo stack's merge id of a change step: a drag merges with the drag before it and a run of
// nudges with its nudges, each kind of step with its own kind only.
int MergeId(Document::Merge merge, int drag, int nudge) {
    switch (merge) {
        case Document::Merge::Drag:
            return drag;
        case Document::Merge::Nudge:
            return nudge;
        case Document::Merge::Never:
            break;
    }
    return -1;
}

}  // namespace

QString StepText(const char* verb, const std::string& name) {
    return QString::fromLatin1(verb) + QStringLiteral(" Hotspot \u201C") +
           QString::fromStdString(Trim(name)) + QStringLiteral("\u201D");
}

DocumentStep::DocumentStep(Document& doc, const QString& text)
    : QUndoCommand(text), doc_(doc), before_(doc.selection()) {}

void DocumentStep::redo() {
    redoChange();
    if (done_)
        doc_.setSelection(after_);
    done_ = true;
}

void DocumentStep::undo() {
    after_ = doc_.selection();
    undoChange();
    doc_.setSelection(before_);
}

AddHotSpotCommand::AddHotSpotCommand(Document& doc, HotSpotKey key, HotSpotType rec,
                                     Document::Addition addition)
    : DocumentStep(doc,
                   doc.stepText(addition == Document::Addition::Duplicate ? "Duplicate" : "Create",
                                rec.Name)),
      key_(key),
      rec_(std::move(rec)) {}

void AddHotSpotCommand::redoChange() {
    if (index_ < 0) {
        index_ = doc_.insertEntry(key_, rec_);
        rec_ = HotSpotType();
    } else {
        doc_.putBackEntry(index_, key_, std::move(rec_));
    }
}

void AddHotSpotCommand::undoChange() {
    int index = -1;
    rec_ = doc_.takeEntry(key_, &index);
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

QString ChangeText(Document& doc, const HotSpotType& before, const HotSpotType& after) {
    const std::string oldName = Trim(before.Name), newName = Trim(after.Name);
    if (oldName != newName)
        return QStringLiteral("Rename Hotspot \u201C") + QString::fromStdString(oldName) +
               QStringLiteral("\u201D to \u201C") + QString::fromStdString(newName) +
               QStringLiteral("\u201D");
    return doc.stepText(ChangeVerb(before, after), after.Name);
}

ChangeHotSpotCommand::ChangeHotSpotCommand(Document& doc, HotSpotKey key, HotSpotType rec,
                                           Document::Merge merge)
    : DocumentStep(doc, ChangeText(doc, doc.hotSpot(key), rec)),
      key_(key),
      other_(std::move(rec)),
      oldIndex_(doc.indexOf(key)),
      merge_(merge) {}

void ChangeHotSpotCommand::redoChange() {
    if (newIndex_ < 0) {
        // The first time, the name decides the place.
        HotSpotType before;
        newIndex_ = doc_.changeEntry(key_, other_, &before);
        other_ = std::move(before);
    } else {
        other_ = doc_.moveEntry(key_, newIndex_, std::move(other_));
    }
}

void ChangeHotSpotCommand::undoChange() {
    other_ = doc_.moveEntry(key_, oldIndex_, std::move(other_));
}

int ChangeHotSpotCommand::id() const {
    return MergeId(merge_, ID_DRAG, ID_NUDGE);
}

bool ChangeHotSpotCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ChangeHotSpotCommand*>(other);
    // The next change must be of the same hotspot. Both are done: this one keeps the entry
    // from before it, the table has the latest.
    if (next->key_ != key_)
        return false;
    newIndex_ = next->newIndex_;
    setText(next->text());
    // The stack removes an obsolete step once merged; the table is then as before this one.
    if (next->cancels_)
        setObsolete(true);
    return true;
}

ChangeHotSpotsCommand::ChangeHotSpotsCommand(Document& doc, std::vector<Document::Change> changes,
                                             const QString& text, Document::Merge merge)
    : DocumentStep(doc, text), merge_(merge) {
    entries_.reserve(changes.size());
    for (Document::Change& c : changes)
        entries_.push_back({c.key, std::move(c.rec), -1, -1});
}

void ChangeHotSpotsCommand::redoChange() {
    doc_.holdTableChanged();
    for (Entry& e : entries_) {
        if (e.newIndex < 0) {
            // The place each has when its turn comes, so undo, the other way round, puts each
            // back where it was when it changed.
            e.oldIndex = doc_.indexOf(e.key);
            if (Trim(doc_.hotSpot(e.key).Name) == Trim(e.other.Name)) {
                // A move or a switch keeps each hotspot where it is: the names, and so the
                // order, stay.
                e.newIndex = e.oldIndex;
                e.other = doc_.moveEntry(e.key, e.newIndex, std::move(e.other));
                continue;
            }
            HotSpotType before;
            e.newIndex = doc_.changeEntry(e.key, e.other, &before);
            e.other = std::move(before);
        } else {
            e.other = doc_.moveEntry(e.key, e.newIndex, std::move(e.other));
        }
    }
    doc_.releaseTableChanged();
}

void ChangeHotSpotsCommand::undoChange() {
    // The other way round, so entries that moved in name order go back to their places.
    doc_.holdTableChanged();
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        e->other = doc_.moveEntry(e->key, e->oldIndex, std::move(e->other));
    doc_.releaseTableChanged();
}

int ChangeHotSpotsCommand::id() const {
    return MergeId(merge_, ID_DRAG, ID_NUDGE);
}

bool ChangeHotSpotsCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const ChangeHotSpotsCommand*>(other);
    if (next->entries_.size() != entries_.size())
        return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (next->entries_[i].key != entries_[i].key)
            return false;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        entries_[i].newIndex = next->entries_[i].newIndex;
    if (next->cancels_)
        setObsolete(true);
    return true;
}

DeleteHotSpotCommand::DeleteHotSpotCommand(Document& doc, HotSpotKey key)
    : DocumentStep(doc, doc.stepText("Delete", doc.hotSpot(key).Name)), key_(key) {}

void DeleteHotSpotCommand::redoChange() {
    // While done, the command holds the removed entry; while undone, the table does.
    rec_ = doc_.takeEntry(key_, &index_);
}

void DeleteHotSpotCommand::undoChange() {
    // Back at exactly its place, so equal names keep their order, and under its key.
    doc_.putBackEntry(index_, key_, std::move(rec_));
}

ClearHotSpotsCommand::ClearHotSpotsCommand(Document& doc)
    : DocumentStep(doc, QStringLiteral("Remove All Hotspots")) {}

void ClearHotSpotsCommand::redoChange() {
    removed_ = doc_.takeAll(&keys_);
}

void ClearHotSpotsCommand::undoChange() {
    doc_.putBackAll(std::move(removed_), std::move(keys_));
    removed_.clear();
    keys_.clear();
}

LoadImageStep::LoadImageStep(Document& doc, QImage previous, Side after, bool clearTable)
    : DocumentStep(doc, QStringLiteral("Load Image")),
      before_{std::move(previous), doc.area(), doc.imagePath()},
      after_(std::move(after)),
      clearTable_(clearTable) {}

void LoadImageStep::show(const Side& side) {
    doc_.setImagePath(side.imagePath);
    doc_.setArea(side.area);
    doc_.notifyPictureReplaced(side.picture);
}

void LoadImageStep::redoChange() {
    if (clearTable_)
        removed_ = doc_.takeAll(&keys_);
    show(after_);
}

void LoadImageStep::undoChange() {
    // The old picture first, so the hotspots come back over it.
    show(before_);
    if (clearTable_) {
        doc_.putBackAll(std::move(removed_), std::move(keys_));
        removed_.clear();
        keys_.clear();
    }
}

}  // namespace hse

/*
 * Keeps the editable hotspot table, its keys, the selection and the undo history together. Public
 * edits push commands on the QUndoStack. The commands call back into the private entry functions,
 * which run one core change function on data_, then bring keys_ and places_ into line with
 * data_.HotSpots and emit the signal for that hotspot followed by tableChanged. keys_ holds each
 * entry's key in table order and places_ maps each key back to its index, so every index a change
 * shifts must be reindexed. Replacing the whole document hands out fresh keys and empties the
 * selection. Modified is recomputed after pushes and history changes and announced only when it
 * flips.
 */
#include "editing/Document.h"

#include <algorithm>
#include <utility>

#include "core/HotSpotTypes.h"
#include "editing/HotSpotCommands.h"

namespace hse {

Document::Document(QObject* parent) : QObject(parent) {
    // The area has the design size until something is loaded; a change in the stack's clean state
    // rechecks Modified.
    SetArea(data_, DESIGN_AREA);
    connect(&undo_, &QUndoStack::cleanChanged, this, &Document::updateModified);
    // indexChanged also fires on pushes; pushing_ is set around them, so historyStepped follows
    // only undo, redo or a jump in the history.
    connect(&undo_, &QUndoStack::indexChanged, this, [this] {
        if (!pushing_)
            emit historyStepped();
    });
}

Document::~Document() {
    // The commands refer to this document; they go before its table does.
    undo_.clear();
}

void Document::push(QUndoCommand* command) {
    // QUndoStack::push runs the command's redo at once, so the table has already changed when push
    // returns.
    pushing_ = true;
    undo_.push(command);
    pushing_ = false;
    updateModified();
}

HotSpotKey Document::keyAt(int index) const {
    if (index < 0 || index >= int(keys_.size()))
        return HotSpotKey::NoHotSpot;
    return keys_[std::size_t(index)];
}

int Document::indexOf(HotSpotKey key) const {
    const auto found = places_.find(key);
    return found == places_.end() ? -1 : found->second;
}

HotSpotKey Document::addHotSpot(const HotSpotType& rec, Addition addition) {
    // The key is made before the push because the push runs the command's redo immediately, and
    // that redo inserts the record under this key.
    const HotSpotKey key = newKey();
    push(new AddHotSpotCommand(*this, key, rec, addition));
    return key;
}

void Document::addHotSpots(const std::vector<HotSpotType>& recs, const QString& text) {
    // An empty list opens no macro, so no empty step enters the history.
    if (recs.empty())
        return;
    undo_.beginMacro(text);
    for (const HotSpotType& rec : recs)
        addHotSpot(rec);
    undo_.endMacro();
}

void Document::changeHotSpot(HotSpotKey key, const HotSpotType& rec, Merge merge) {
    if (!contains(key))
        return;
    push(new ChangeHotSpotCommand(*this, key, rec, merge));
}

void Document::changeHotSpots(const std::vector<std::pair<HotSpotKey, HotSpotType>>& changes,
                              const QString& text) {
    // Pointers into changes avoid copying the records; only changes whose key is in the table are
    // kept.
    std::vector<const std::pair<HotSpotKey, HotSpotType>*> kept;
    for (const auto& change : changes)
        if (contains(change.first))
            kept.push_back(&change);
    // Nothing kept pushes nothing; a single kept change goes through changeHotSpot as an ordinary
    // step.
    if (kept.size() <= 1) {
        if (!kept.empty())
            changeHotSpot(kept.front()->first, kept.front()->second);
        return;
    }
    // pushing_ covers the whole macro, so neither the inner pushes nor endMacro raises
    // historyStepped; each change inside is its own Merge::Never command.
    pushing_ = true;
    undo_.beginMacro(text);
    for (const auto* change : kept)
        undo_.push(new ChangeHotSpotCommand(*this, change->first, change->second, Merge::Never));
    undo_.endMacro();
    pushing_ = false;
    updateModified();
}

void Document::deleteHotSpot(HotSpotKey key) {
    if (!contains(key))
        return;
    push(new DeleteHotSpotCommand(*this, key));
}

void Document::deleteHotSpots(const HotSpotKeys& keys) {
    std::vector<HotSpotKey> kept;
    for (HotSpotKey key : keys)
        if (contains(key))
            kept.push_back(key);
    if (kept.size() <= 1) {
        if (!kept.empty())
            deleteHotSpot(kept.front());
        return;
    }
    // In table order, so the step's text and its undo do not depend on the set's order.
    std::sort(kept.begin(), kept.end(),
              [this](HotSpotKey a, HotSpotKey b) { return indexOf(a) < indexOf(b); });
    pushing_ = true;
    // Three kept keys, for example, give "Delete 3 Hotspots".
    undo_.beginMacro(QStringLiteral("Delete %1 Hotspots").arg(kept.size()));
    for (HotSpotKey key : kept)
        undo_.push(new DeleteHotSpotCommand(*this, key));
    undo_.endMacro();
    pushing_ = false;
    updateModified();
}

// ---- the keyed table ----

void Document::reindex(int from, int to) {
    // Either order works, and indices below 0 or past the end are skipped: reindex(0, -1) on an
    // empty table swaps to -1..0 and the loop runs no times.
    if (from > to)
        std::swap(from, to);
    for (int i = std::max(from, 0); i <= to && i < int(keys_.size()); ++i)
        places_[keys_[std::size_t(i)]] = i;
}

// Every entry gets a new key, so keys held from before the replacement match nothing and the
// selection is emptied.
void Document::rekeyAll() {
    keys_.clear();
    places_.clear();
    keys_.reserve(data_.HotSpots.size());
    places_.reserve(data_.HotSpots.size());
    for (int i = 0; i < count(); ++i) {
        keys_.push_back(newKey());
        places_.emplace(keys_.back(), i);
    }
    setSelection({});
}

int Document::insertEntry(HotSpotKey key, const HotSpotType& rec) {
    // AddHotSpot returns the place core chose in name order; the key goes into the same place and
    // every later entry moves down one. Inserting at 2 into 5 entries reindexes 2..5.
    const int index = AddHotSpot(data_, rec);
    keys_.insert(keys_.begin() + index, key);
    reindex(index, count() - 1);
    emit hotSpotAdded(key);
    emit tableChanged();
    return index;
}

void Document::putBackEntry(int index, HotSpotKey key, HotSpotType rec) {
    // The entry goes back at exactly index, not at a place found by name, so an undo restores the
    // order as it was.
    RestoreHotSpot(data_, index, std::move(rec));
    keys_.insert(keys_.begin() + index, key);
    reindex(index, count() - 1);
    emit hotSpotAdded(key);
    emit tableChanged();
}

HotSpotType Document::takeEntry(HotSpotKey key, int* index) {
    const int at = indexOf(key);
    *index = at;
    HotSpotType rec;
    // When core's DeleteHotSpot returns nothing, the keys, places and selection are left unchanged
    // and an empty record is returned.
    if (std::optional<HotSpotType> removed = DeleteHotSpot(data_, at))
        rec = std::move(*removed);
    else
        return rec;
    keys_.erase(keys_.begin() + at);
    // The key leaves places_ before the reindex, which then rewrites only the entries that moved
    // up by one.
    places_.erase(key);
    reindex(at, count() - 1);
    dropFromSelection(key);
    emit hotSpotRemoved(key, at);
    emit tableChanged();
    return rec;
}

int Document::changeEntry(HotSpotKey key, const HotSpotType& rec, HotSpotType* before) {
    const int from = indexOf(key);
    *before = data_.HotSpots[std::size_t(from)];
    const int to = ChangeHotSpot(data_, from, rec);
    announceChange(key, *before, from, to);
    return to;
}

HotSpotType Document::moveEntry(HotSpotKey key, int to, HotSpotType rec) {
    const int from = indexOf(key);
    HotSpotType before = MoveHotSpot(data_, from, to, std::move(rec));
    announceChange(key, before, from, to);
    return before;
}

void Document::announceChange(HotSpotKey key, const HotSpotType& before, int from, int to) {
    HotSpotChanges what;
    if (from != to) {
        // The entries between the two places each moved by one towards `from`.
        if (from < to)
            std::rotate(keys_.begin() + from, keys_.begin() + from + 1, keys_.begin() + to + 1);
        else
            std::rotate(keys_.begin() + to, keys_.begin() + from, keys_.begin() + from + 1);
        reindex(from, to);
        what |= HotSpotChange::Place;
        emit hotSpotMoved(key, from, to);
    }
    // The entry is read at `to` because it is there now; a record with no field changed still
    // emits hotSpotChanged, with no flags set.
    const HotSpotType& after = data_.HotSpots[std::size_t(to)];
    if (after.Name != before.Name)
        what |= HotSpotChange::Name;
    if (after.ID != before.ID)
        what |= HotSpotChange::Id;
    if (after.Priority != before.Priority)
        what |= HotSpotChange::Priority;
    if (after.Enabled != before.Enabled)
        what |= HotSpotChange::Enabled;
    if (after.NumPoints != before.NumPoints || after.Points != before.Points)
        what |= HotSpotChange::Points;
    emit hotSpotChanged(key, what);
    emit tableChanged();
}

std::vector<HotSpotType> Document::takeAll(std::vector<HotSpotKey>* keys) {
    std::vector<HotSpotType> entries = TakeHotSpots(data_);
    *keys = std::move(keys_);
    keys_.clear();
    places_.clear();
    setSelection({});
    emit hotSpotsReset();
    emit tableChanged();
    return entries;
}

void Document::putBackAll(std::vector<HotSpotType> entries, std::vector<HotSpotKey> keys) {
    data_.HotSpots = std::move(entries);
    keys_ = std::move(keys);
    // places_ is rebuilt from scratch over every index of the restored table.
    places_.clear();
    reindex(0, count() - 1);
    emit hotSpotsReset();
    emit tableChanged();
}

// ---- the selection ----

void Document::setSelection(const HotSpotKeys& keys) {
    HotSpotKeys kept;
    for (HotSpotKey key : keys)
        if (contains(key))
            kept.insert(key);
    // Keys outside the table are dropped first; the signal fires only when the kept set differs,
    // so setting the same selection again emits nothing.
    if (kept == selection_)
        return;
    selection_ = std::move(kept);
    emit selectionChanged(selection_);
}

void Document::dropFromSelection(HotSpotKey key) {
    // QSet::remove returns true only when the key was present, so a key that was not selected
    // raises no signal.
    if (selection_.remove(key))
        emit selectionChanged(selection_);
}

void Document::endMerge() {
    // undo_.index() - 1 is the command done last; at index 0 nothing has been done and there is no
    // run to end.
    const int top = undo_.index() - 1;
    if (top < 0)
        return;
    // Only change steps merge; the stack holds nothing else that could take a change in.
    if (auto* change =
            dynamic_cast<ChangeHotSpotCommand*>(const_cast<QUndoCommand*>(undo_.command(top))))
        change->endMerge();
}

void Document::cancelDrag(HotSpotKey key, const HotSpotType& start) {
    if (!contains(key))
        return;
    // The change back merges into the drag's step, which then changes nothing and is dropped.
    // Should there be no drag step to merge into, it stays a step of its own.
    auto* back = new ChangeHotSpotCommand(*this, key, start, Merge::Drag);
    back->cancelsMerge();
    push(back);
}

void Document::clearHotSpots() {
    push(new ClearHotSpotsCommand(*this));
}

void Document::loadImage(const QImage& previous, const QImage& picture, AreaSize area,
                         const std::string& imagePath, TableOnLoad table) {
    // TableOnLoad::Clear tells the step to empty the table as well.
    push(new LoadImageStep(*this, previous, {picture, area, imagePath},
                           table == TableOnLoad::Clear));
}

void Document::setArea(AreaSize size) {
    if (SetArea(data_, size) != size)
        emit areaChanged(size);
}

void Document::setImagePath(const std::string& path) {
    if (data_.ImagePath == path)
        return;
    data_.ImagePath = path;
    emit imagePathChanged(path);
}

void Document::setFilePath(const std::string& path) {
    if (filePath_ == path)
        return;
    filePath_ = path;
    emit filePathChanged(path);
}

void Document::setModified(bool modified) {
    // false also makes the current stack index the clean one, so undoing past it makes the
    // document modified again; true sets only the flag, which holds until setModified(false).
    modifiedFlag_ = modified;
    if (!modified)
        undo_.setClean();
    updateModified();
}

QString Document::stepText(const char* verb, const std::string& name) {
    // A text seen before returns the stored copy, so equal texts share one implicitly shared
    // QString buffer.
    const QString text = StepText(verb, name);
    const auto known = texts_.constFind(text);
    if (known != texts_.constEnd())
        return *known;
    texts_.insert(text);
    return text;
}

void Document::resetHistory() {
    // The flag takes over the current Modified before the clear, since a cleared stack is clean
    // and would otherwise drop unsaved changes; texts_ empties because no step uses its texts any
    // more.
    modifiedFlag_ = isModified();
    undo_.clear();
    texts_.clear();
    updateModified();
}

void Document::clearWithoutHistory() {
    // An empty table emits nothing; otherwise takeAll empties it with its signals, and the taken
    // entries and keys are dropped.
    if (count() == 0)
        return;
    std::vector<HotSpotKey> keys;
    takeAll(&keys);
}

void Document::updateModified() {
    const bool now = isModified();
    // lastModified_ holds the value last announced, so modifiedChanged fires only on a flip.
    if (now != lastModified_) {
        lastModified_ = now;
        emit modifiedChanged(now);
    }
}

int Document::read(const std::string& path) {
    // The history is reset and announceReplaced runs whatever the read returns, so the keys are
    // new even when the read fails.
    resetHistory();
    const AreaSize area = this->area();
    const std::string image = data_.ImagePath;
    const int error = ReadHotSpotFile(data_, path);
    announceReplaced(area, image);
    return error;
}

void Document::replaceContent(HotSpotDocument data) {
    resetHistory();
    const AreaSize area = this->area();
    const std::string image = data_.ImagePath;
    data_ = std::move(data);
    announceReplaced(area, image);
}

void Document::restore(const HotSpotDocument& data, const std::string& filePath) {
    // setModified(true) comes after replaceContent, so a restored document counts as unsaved
    // though its history is new.
    replaceContent(data);
    setFilePath(filePath);
    setModified(true);
}

void Document::announceReplaced(AreaSize oldArea, const std::string& oldImage) {
    // New keys are made before any signal, so listeners of hotSpotsReset see them; areaChanged and
    // imagePathChanged fire only for what differs from before.
    rekeyAll();
    emit hotSpotsReset();
    emit tableChanged();
    if (area() != oldArea)
        emit areaChanged(area());
    if (data_.ImagePath != oldImage)
        emit imagePathChanged(data_.ImagePath);
}

SaveOutcome Document::save() {
    if (data_.ImagePath.empty())
        data_.ImagePath = std::string(IMAGE_PATH_CHARS, ' ');
    const AreaSize area = this->area();
    SaveOutcome outcome = SaveHotSpotFile(data_, filePath_, area.width, area.height);
    // Only a complete write with no errors marks the document saved; otherwise Modified stays as
    // it was.
    if (outcome.written && outcome.errors.empty())
        setModified(false);
    return outcome;
}

}  // namespace hse

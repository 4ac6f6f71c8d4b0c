#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUndoStack>

#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"
#include "core/Shapes.h"
#include "editing/HotSpotKey.h"

namespace hse {

// The open document: the hotspot table, the drawing area's size, the image path, the file
// path, whether there are unsaved changes, and the selection. It is the only code that
// changes them. Every change to the table is a command on its undo stack (addHotSpot,
// changeHotSpot, deleteHotSpot, clearHotSpots); each command runs one change function of core,
// keeps only the records it changes and refers to hotspots by key. The windows follow the
// signals instead of being told.
//
// Each entry has a key (HotSpotKey.h) that stays with it while the document lives; the
// table's order is the name order, so an index names a place, not a hotspot. Steps and
// windows hold keys and ask indexOf() for the place when they need it.
//
// The signals say what changed. For one hotspot: hotSpotAdded, hotSpotChanged (with what
// changed; a change of place also raises hotSpotMoved first) and hotSpotRemoved. When the
// whole table is replaced or emptied (a file read, an import, Remove All): hotSpotsReset.
// After each of these, tableChanged, for listeners that only need to know that the table
// changed. The area, the image path and the file path have a signal each.
//
// The selection is a set of keys. Undo and redo give back the selection each step had: undo
// the one from before the step, redo the one the step left.
//
// Modified is the stack's clean state or-ed with a flag of the document's own: a few steps
// change the document outside the table (a new picture, a new area size) and a new history
// keeps whatever Modified was. Saving sets both back: clean stack, flag off.
class Document : public QObject {
    Q_OBJECT
public:
    // How a change may join the change pushed just before it, so a drag or a run of nudges
    // is one step: changes of the same kind on the same entry merge.
    enum class Merge { Never, Drag, Nudge };

    // The size the area has before anything is loaded: the picture box's design size.
    static constexpr AreaSize DESIGN_AREA{85, 32};

    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    const HotSpotDocument& data() const { return data_; }
    const std::vector<HotSpotType>& hotSpots() const { return data_.HotSpots; }
    int count() const { return data_.NumHotSpots(); }
    const HotSpotType& hotSpot(int index) const { return data_.HotSpots.at(std::size_t(index)); }
    // The entry with this key; the key must be in the table.
    const HotSpotType& hotSpot(HotSpotKey key) const { return hotSpot(indexOf(key)); }
    // The key of the entry at index, NoHotSpot for an index outside the table.
    HotSpotKey keyAt(int index) const;
    // Where the entry with this key is in the table, -1 when it is not there.
    int indexOf(HotSpotKey key) const;
    bool contains(HotSpotKey key) const { return indexOf(key) >= 0; }
    AreaSize area() const { return {data_.AreaWidth, data_.AreaHeight}; }
    // IMAGE_PATH_CHARS characters, blank-padded; empty until first assigned.
    const std::string& imagePath() const { return data_.ImagePath; }
    const std::string& filePath() const { return filePath_; }
    bool isModified() const { return modifiedFlag_ || !undo_.isClean(); }

    QUndoStack* undoStack() { return &undo_; }

    // Undoable steps. Each is one command pushed on the stack.
    // How a hotspot comes into the table, for the step's text.
    enum class Addition { Create, Duplicate };
    // Returns the new entry's key.
    HotSpotKey addHotSpot(const HotSpotType& rec, Addition addition = Addition::Create);
    // Several new hotspots as one step named `text` (the outlines of a picture's areas, a
    // paste, the copies of a selection). Returns their keys, in the order of recs.
    std::vector<HotSpotKey> addHotSpots(const std::vector<HotSpotType>& recs, const QString& text,
                                        Addition addition = Addition::Create);
    void changeHotSpot(HotSpotKey key, const HotSpotType& rec, Merge merge = Merge::Never);
    // The same, as a step named `text` ("Add Corner to Hotspot “Cup”").
    void changeHotSpot(HotSpotKey key, const HotSpotType& rec, const QString& text);
    // New fields for several hotspots as one step named `text` ("Move 3 Hotspots"). Changes
    // of the same kind to the same hotspots merge, as for one. Keys not in the table are left
    // out; a single change is the step changeHotSpot makes.
    struct Change {
        HotSpotKey key;
        HotSpotType rec;
    };
    void changeHotSpots(const std::vector<Change>& changes, const QString& text,
                        Merge merge = Merge::Never);
    void deleteHotSpot(HotSpotKey key);
    // Deletes every hotspot of the set that is in the table, as one step (one hotspot: the
    // same step as deleteHotSpot).
    void deleteHotSpots(const HotSpotKeys& keys);
    // The same as one step named `text`, however many hotspots it deletes (Cut).
    void deleteHotSpots(const HotSpotKeys& keys, const QString& text);
    // The same for the entry at a place in the table; an index outside it changes nothing.
    void changeHotSpot(int index, const HotSpotType& rec, Merge merge = Merge::Never) {
        changeHotSpot(keyAt(index), rec, merge);
    }
    void deleteHotSpot(int index) { deleteHotSpot(keyAt(index)); }
    void clearHotSpots();
    // Load Image as one step: the table emptied when `table` says so, then the image path,
    // the area and the picture replaced. The picture itself is the view's; the step keeps
    // it and `previous` (the one shown until now) and hands each back through
    // pictureReplaced, so undo and redo bring the picture, the area and the table together.
    enum class TableOnLoad { Keep, Clear };
    void loadImage(const QImage& previous, const QImage& picture, AreaSize area,
                   const std::string& imagePath, TableOnLoad table);
    // Transform Hotspots as one step: each hotspot of `keys` scaled and moved by `t`, rounded
    // once and clamped into `area`, which becomes the area in the same step; the other
    // hotspots only clamped into it. Named "Transform Hotspot “Cup”" for one hotspot of
    // `keys`, "Transform 12 Hotspots" for more. No step when nothing would change; returns
    // whether there was one. When the area changes, the step hands `shown` (the picture
    // shown, which stays) back through pictureReplaced as Load Image's does, so the view fits
    // the area on either side.
    bool transformHotSpots(const HotSpotKeys& keys, const PointTransform& t, AreaSize area,
                           const QImage& shown = QImage());
    // Replace Picture as one step: the picture, its area and image path as Load Image's step
    // has them, and every hotspot kept, transformed by `t` into the new area (scaled from the
    // old size to the new one, or only clamped into it).
    void replacePicture(const QImage& previous, const QImage& picture, AreaSize area,
                        const std::string& imagePath, const PointTransform& t);
    // Takes back the drag in progress on the hotspot (its merging step is the last pushed):
    // the entry is `start` again and the drag's step leaves the history.
    void cancelDrag(HotSpotKey key, const HotSpotType& start);
    // The same for a drag of several hotspots: each entry is its `start` again.
    void cancelDrag(const std::vector<Change>& start);
    // Ends the merging run: the step pushed last takes no further changes into it, so the
    // next drag or run of nudges, even of the same hotspot, is a step of its own.
    void endMerge();

    // The selected hotspots. Setting it keeps only keys in the table; a hotspot that leaves the
    // table leaves the selection. It is not part of what is saved and changes nothing else.
    const HotSpotKeys& selection() const { return selection_; }
    void setSelection(const HotSpotKeys& keys);
    void clearSelection() { setSelection({}); }

    // Changes outside the history.
    void setArea(AreaSize size);
    void setImagePath(const std::string& path);
    void setFilePath(const std::string& path);
    // true: there are unsaved changes, though the table may be as saved. false: the document
    // is as saved, now; undoing past this point makes it modified again.
    void setModified(bool modified);
    // Starts a new history; Modified keeps its value.
    void resetHistory();
    // Empties the table outside the history, as File New does before a new history.
    void clearWithoutHistory();

    // Reads the file into the document and starts a new history (Modified keeps its value).
    // Returns 0 or the reader's error number; a file that cannot be opened changes nothing.
    int read(const std::string& path);
    // Takes in a document kept elsewhere (a recovery file) in place of this one: its table,
    // area and image path, and filePath. Starts a new history; the document is Modified.
    void restore(const HotSpotDocument& data, const std::string& filePath);
    // Takes table, area and image path from a document read elsewhere (an import) and starts
    // a new history; Modified keeps its value.
    void replaceContent(HotSpotDocument data);
    // Writes the document to the file path, with the area as its size. Marks the document
    // as saved when every byte was written without an error.
    SaveOutcome save();

    // Used by the Load Image step: the picture it hands back.
    void notifyPictureReplaced(const QImage& picture) { emit pictureReplaced(picture); }
    // The text of a step ("Create Hotspot “Cup”"). Steps with the same text share it, so a
    // long history of changes to a few hotspots holds each text once.
    QString stepText(const char* verb, const std::string& name);

signals:
    // A hotspot came into the table (a new one, or one put back by undo).
    void hotSpotAdded(HotSpotKey key);
    // A hotspot's fields changed; `what` says which.
    void hotSpotChanged(HotSpotKey key, HotSpotChanges what);
    // A change moved a hotspot from one place in the table to another (before hotSpotChanged).
    void hotSpotMoved(HotSpotKey key, int from, int to);
    // A hotspot left the table; `index` is the place it had.
    void hotSpotRemoved(HotSpotKey key, int index);
    // The whole table was replaced or emptied; every key before it is gone.
    void hotSpotsReset();
    // After every change to the table, once, following the signals above.
    void tableChanged();
    void selectionChanged(const HotSpotKeys& selection);
    void areaChanged(AreaSize size);
    void imagePathChanged(const std::string& path);
    // A Load Image step was done, undone or redone: this picture is to be shown, over the
    // area and image path the document has now.
    void pictureReplaced(const QImage& picture);
    void filePathChanged(const std::string& path);
    void modifiedChanged(bool modified);
    // An undo, a redo or a jump in the history view moved the document to another step
    // (a push does not raise it).
    void historyStepped();

private:
    // The steps change the table through the functions below only.
    friend class AddHotSpotCommand;
    friend class ChangeHotSpotCommand;
    friend class ChangeHotSpotsCommand;
    friend class DeleteHotSpotCommand;
    friend class ClearHotSpotsCommand;
    friend class LoadImageStep;
    friend class RefitStep;

    // Each runs one change function of core, keeps the keys with their entries and
    // announces the change.
    // Puts rec at its place in name order under key; returns the place.
    int insertEntry(HotSpotKey key, const HotSpotType& rec);
    // Puts rec back at exactly index under key, as it was before it was taken out.
    void putBackEntry(int index, HotSpotKey key, HotSpotType rec);
    // Takes the entry out; *index gets the place it had.
    HotSpotType takeEntry(HotSpotKey key, int* index);
    // New fields for the entry, which moves to its place in name order; returns the new
    // place and hands the entry from before the change to *before.
    int changeEntry(HotSpotKey key, const HotSpotType& rec, HotSpotType* before);
    // New fields for the entry and the place `to`, without looking at names; returns the
    // entry it replaced.
    HotSpotType moveEntry(HotSpotKey key, int to, HotSpotType rec);
    // Empties the table, handing back the entries and their keys in order.
    std::vector<HotSpotType> takeAll(std::vector<HotSpotKey>* keys);
    // Gives an empty table back the entries takeAll took.
    void putBackAll(std::vector<HotSpotType> entries, std::vector<HotSpotKey> keys);
    HotSpotKey newKey() { return HotSpotKey(++lastKey_); }
    // Updates the places of the entries at indices from..to (either order).
    void reindex(int from, int to);
    // Fresh keys for a table read in as a whole.
    void rekeyAll();
    void announceChange(HotSpotKey key, const HotSpotType& before, int from, int to);
    // While held, tableChanged waits: a step that changes many entries raises it once, when
    // the hold is released.
    void holdTableChanged() { ++holdTable_; }
    void releaseTableChanged();
    void dropFromSelection(HotSpotKey key);

    void push(QUndoCommand* command);
    // The records of a refit: those of `keys` transformed by `t`, the rest only clamped
    // when the area changes, each into `area`; only the ones that change.
    void refitRecords(const HotSpotKeys& keys, const PointTransform& t, AreaSize area,
                      std::vector<HotSpotKey>* changedKeys, std::vector<HotSpotType>* records,
                      int* chosen) const;
    void updateModified();
    // After the whole document was read in: the signals of what changed.
    void announceReplaced(AreaSize oldArea, const std::string& oldImage);

    HotSpotDocument data_;
    // The key of each entry of data_.HotSpots, in the same order, and the place of each key.
    std::vector<HotSpotKey> keys_;
    std::unordered_map<HotSpotKey, int> places_;
    std::uint32_t lastKey_ = 0;
    HotSpotKeys selection_;
    std::string filePath_;
    QUndoStack undo_;
    QSet<QString> texts_;
    bool modifiedFlag_ = false;
    bool lastModified_ = false;
    bool pushing_ = false;
    int holdTable_ = 0;
    bool tableChangedHeld_ = false;
};

}  // namespace hse

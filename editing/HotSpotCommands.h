#pragma once

#include <vector>

#include <QImage>
#include <QUndoCommand>

#include "core/HotSpotTable.h"
#include "editing/Document.h"

namespace hse {

// The undo commands of a document's table. Each wraps one change function of core, keeps
// only the records it changes, never a copy of the table, and names its hotspot by key. Each
// is also a step of the selection: undo gives back the selection from before the step, redo
// the one the step left (what was selected when it was undone).

// The text a step shows: "Create Hotspot “Cup”", with the name blank-trimmed.
QString StepText(const char* verb, const std::string& name);

// What a change did, for its step's text: "Move" when every point moved by the same amount
// and nothing else changed, "Reshape" when only points changed, "Change" otherwise.
const char* ChangeVerb(const HotSpotType& before, const HotSpotType& after);

// The text of a change of one hotspot: "Rename Hotspot “Old” to “New”" when its name
// changes, otherwise ChangeVerb's verb with the name ("Move Hotspot “Cup”").
QString ChangeText(Document& doc, const HotSpotType& before, const HotSpotType& after);

// What the steps below share: the selection before and after.
class DocumentStep : public QUndoCommand {
public:
    void redo() final;
    void undo() final;

protected:
    DocumentStep(Document& doc, const QString& text);
    virtual void redoChange() = 0;
    virtual void undoChange() = 0;

    Document& doc_;

private:
    HotSpotKeys before_;
    HotSpotKeys after_;
    bool done_ = false;  // redone at least once
};

// A new hotspot at its place in name order. While undone the command holds the record;
// while done the table does.
class AddHotSpotCommand : public DocumentStep {
public:
    AddHotSpotCommand(Document& doc, HotSpotKey key, HotSpotType rec, Document::Addition addition);

private:
    void redoChange() override;
    void undoChange() override;

    HotSpotKey key_;
    HotSpotType rec_;
    int index_ = -1;  // where the first redo put it
};

// New fields for one hotspot, moving it to its new place in name order. The command holds
// the one record the table does not: the entry before the change while done, after it while
// undone; each undo or redo swaps the two. Changes of the same kind (a drag, a run of
// nudges) on the same hotspot merge into one step.
class ChangeHotSpotCommand : public DocumentStep {
public:
    static constexpr int ID_DRAG = 0x4853'0001;
    static constexpr int ID_NUDGE = 0x4853'0002;

    ChangeHotSpotCommand(Document& doc, HotSpotKey key, HotSpotType rec, Document::Merge merge);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    // From now on the step takes no further change into it.
    void endMerge() { merge_ = Document::Merge::Never; }
    // This change takes back the step it merges into: merged, that step is dropped.
    void cancelsMerge() { cancels_ = true; }

private:
    void redoChange() override;
    void undoChange() override;

    HotSpotKey key_;
    HotSpotType other_;
    int oldIndex_;
    int newIndex_ = -1;
    Document::Merge merge_;
    bool cancels_ = false;
};

// New fields for several hotspots as one step ("Move 3 Hotspots"), each entry as one
// ChangeHotSpotCommand keeps it: the record the table does not hold. The table announces each
// entry's change and then the table's change once. Steps of the same kind on the same
// hotspots merge, as a drag or a run of nudges of a selection does.
class ChangeHotSpotsCommand : public DocumentStep {
public:
    static constexpr int ID_DRAG = 0x4853'0011;
    static constexpr int ID_NUDGE = 0x4853'0012;

    ChangeHotSpotsCommand(Document& doc, std::vector<Document::Change> changes, const QString& text,
                          Document::Merge merge);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void endMerge() { merge_ = Document::Merge::Never; }
    void cancelsMerge() { cancels_ = true; }

private:
    void redoChange() override;
    void undoChange() override;

    struct Entry {
        HotSpotKey key;
        HotSpotType other;
        int oldIndex = -1;
        int newIndex = -1;
    };
    std::vector<Entry> entries_;
    Document::Merge merge_;
    bool cancels_ = false;
};

// One hotspot removed; undo puts it back at exactly its place, so equal names keep their order.
class DeleteHotSpotCommand : public DocumentStep {
public:
    DeleteHotSpotCommand(Document& doc, HotSpotKey key);

private:
    void redoChange() override;
    void undoChange() override;

    HotSpotKey key_;
    HotSpotType rec_;
    int index_ = -1;  // the place it had
};

// Every hotspot removed; the command holds the removed entries while it is done.
class ClearHotSpotsCommand : public DocumentStep {
public:
    explicit ClearHotSpotsCommand(Document& doc);

private:
    void redoChange() override;
    void undoChange() override;

    std::vector<HotSpotType> removed_;
    std::vector<HotSpotKey> keys_;
};

// Load Image: a new picture with its area and image path, and the table emptied when the
// user chose so. The step holds the picture, area and path of both sides (pictures are
// shared, not copied) and, while done, the removed entries.
class LoadImageStep : public DocumentStep {
public:
    struct Side {
        QImage picture;
        AreaSize area;
        std::string imagePath;
    };
    // `previous` is the picture shown until now; the area and path are the document's.
    LoadImageStep(Document& doc, QImage previous, Side after, bool clearTable);

private:
    void redoChange() override;
    void undoChange() override;
    void show(const Side& side);

    Side before_;
    Side after_;
    bool clearTable_;
    std::vector<HotSpotType> removed_;
    std::vector<HotSpotKey> keys_;
};

}  // namespace hse

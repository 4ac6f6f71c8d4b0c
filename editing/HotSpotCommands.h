#pragma once

#include <vector>

#include <QImage>
#include <QUndoCommand>

#include "core/HotSpotTable.h"
#include "editing/Document.h"

namespace hse {

// The undo commands of a document's table. Each wraps one change function of core and keeps
// only the records it changes, never a copy of the table.

// The text a step shows: "Create Hotspot “Cup”", with the name blank-trimmed.
QString StepText(const char* verb, const std::string& name);

// What a change did, for its step's text: "Move" when every point moved by the same amount
// and nothing else changed, "Reshape" when only points changed, "Change" otherwise.
const char* ChangeVerb(const HotSpotType& before, const HotSpotType& after);

// A new hotspot at its place in name order. While undone the command holds the record;
// while done the table does.
class AddHotSpotCommand : public QUndoCommand {
public:
    AddHotSpotCommand(Document& doc, HotSpotType rec, Document::Addition addition);
    void redo() override;
    void undo() override;

private:
    Document& doc_;
    HotSpotType rec_;
    int index_ = -1;  // where the first redo put it
};

// New fields for one hotspot, moving it to its new place in name order. The command holds
// the one record the table does not: the entry before the change while done, after it while
// undone; each undo or redo swaps the two. Changes of the same kind (a drag, a run of
// nudges) on the same hotspot merge into one step.
class ChangeHotSpotCommand : public QUndoCommand {
public:
    static constexpr int ID_DRAG = 0x4853'0001;
    static constexpr int ID_NUDGE = 0x4853'0002;

    ChangeHotSpotCommand(Document& doc, int index, HotSpotType rec, Document::Merge merge);
    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    // From now on the step takes no further change into it.
    void endMerge() { merge_ = Document::Merge::Never; }
    // This change takes back the step it merges into: merged, that step is dropped.
    void cancelsMerge() { cancels_ = true; }

private:
    Document& doc_;
    HotSpotType other_;
    // The hotspot's ID before and after the change, to tell merging steps apart.
    int16_t oldId_;
    int16_t newId_;
    int oldIndex_;
    int newIndex_ = -1;
    Document::Merge merge_;
    bool cancels_ = false;
};

// One hotspot removed; undo puts it back at exactly its place, so equal names keep their order.
class DeleteHotSpotCommand : public QUndoCommand {
public:
    DeleteHotSpotCommand(Document& doc, int index);
    void redo() override;
    void undo() override;

private:
    Document& doc_;
    HotSpotType rec_;
    int index_;
};

// Every hotspot removed; the command holds the removed entries while it is done.
class ClearHotSpotsCommand : public QUndoCommand {
public:
    explicit ClearHotSpotsCommand(Document& doc);
    void redo() override;
    void undo() override;

private:
    Document& doc_;
    std::vector<HotSpotType> removed_;
};

// Load Image: a new picture with its area and image path, and the table emptied when the
// user chose so. The step holds the picture, area and path of both sides (pictures are
// shared, not copied) and, while done, the removed entries.
class LoadImageStep : public QUndoCommand {
public:
    struct Side {
        QImage picture;
        AreaSize area;
        std::string imagePath;
    };
    // `previous` is the picture shown until now; the area and path are the document's.
    LoadImageStep(Document& doc, QImage previous, Side after, bool clearTable);
    void redo() override;
    void undo() override;

private:
    void show(const Side& side);

    Document& doc_;
    Side before_;
    Side after_;
    bool clearTable_;
    std::vector<HotSpotType> removed_;
};

}  // namespace hse

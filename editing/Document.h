#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUndoStack>

#include "core/HotSpotFile.h"
#include "core/HotSpotTable.h"

namespace hse {

// The open document: the hotspot table, the drawing area's size, the image path, the file
// path and whether there are unsaved changes. It is the only code that changes them. Every
// change to the table is a command on its undo stack (addHotSpot, changeHotSpot,
// deleteHotSpot, clearHotSpots); each command runs one change function of core and keeps
// only the records it changes. The windows follow the signals instead of being told.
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
    AreaSize area() const { return {data_.AreaWidth, data_.AreaHeight}; }
    // IMAGE_PATH_CHARS characters, blank-padded; empty until first assigned.
    const std::string& imagePath() const { return data_.ImagePath; }
    const std::string& filePath() const { return filePath_; }
    bool isModified() const { return modifiedFlag_ || !undo_.isClean(); }

    QUndoStack* undoStack() { return &undo_; }

    // Undoable steps. Each is one command pushed on the stack.
    // How a hotspot comes into the table, for the step's text.
    enum class Addition { Create, Duplicate };
    void addHotSpot(const HotSpotType& rec, Addition addition = Addition::Create);
    void changeHotSpot(int index, const HotSpotType& rec, Merge merge = Merge::Never);
    void deleteHotSpot(int index);
    void clearHotSpots();
    // Load Image as one step: the table emptied when `table` says so, then the image path,
    // the area and the picture replaced. The picture itself is the view's; the step keeps
    // it and `previous` (the one shown until now) and hands each back through
    // pictureReplaced, so undo and redo bring the picture, the area and the table together.
    enum class TableOnLoad { Keep, Clear };
    void loadImage(const QImage& previous, const QImage& picture, AreaSize area,
                   const std::string& imagePath, TableOnLoad table);
    // Takes back the drag in progress on entry index (its merging step is the last pushed):
    // the entry is `start` again and the drag's step leaves the history.
    void cancelDrag(int index, const HotSpotType& start);
    // Ends the merging run: the step pushed last takes no further changes into it, so the
    // next drag or run of nudges, even of the same hotspot, is a step of its own.
    void endMerge();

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

    // Used by the commands: the table, changed only through core's change functions.
    HotSpotDocument& table() { return data_; }
    // Run by a command after each change.
    void notifyTableChanged() { emit tableChanged(); }
    void notifyPictureReplaced(const QImage& picture) { emit pictureReplaced(picture); }
    // The text of a step ("Create Hotspot “Cup”"). Steps with the same text share it, so a
    // long history of changes to a few hotspots holds each text once.
    QString stepText(const char* verb, const std::string& name);

signals:
    void tableChanged();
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
    void push(QUndoCommand* command);
    void updateModified();
    // After the whole document was read in: the signals of what changed.
    void announceReplaced(AreaSize oldArea, const std::string& oldImage);

    HotSpotDocument data_;
    std::string filePath_;
    QUndoStack undo_;
    QSet<QString> texts_;
    bool modifiedFlag_ = false;
    bool lastModified_ = false;
    bool pushing_ = false;
};

}  // namespace hse

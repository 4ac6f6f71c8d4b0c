#pragma once

#include <optional>

#include <QString>

#include "core/RecoveryFile.h"

class QCloseEvent;
class QMimeData;

namespace hse {

class PictureLoader;
class RecentFiles;
class ToolHost;

// The document-level commands of the File menu and the toolbar: New (with its options
// dialog), Open, Save and Save As, Export and Import of the exchange formats, and the close
// request's question. They decide when to
// ask about unsaved changes, which path to use and how the windows look afterwards; the
// document reads and writes the bytes.
class FileCommands {
public:
    FileCommands(ToolHost& editor, PictureLoader& pictures)
        : editor_(editor), pictures_(pictures) {}

    void NewFile();
    void OpenHotSpotFile();
    // Open without the file dialog: the command line, recent files and drops name the file.
    void OpenHotSpotPath(const QString& path);
    // A file chosen from the recent files; one that is no longer there leaves the list.
    void openRecent(const QString& path, RecentFiles& recent);
    // Opens a hotspot file or loads an image, by the file's type: a hotspot file by its
    // extension or its signature, an image by the editor's image types. Anything else goes to
    // Open, which reports what it cannot read.
    void openPath(const QString& path);
    static bool isHotSpotPath(const QString& path);
    // The one local file a drag carries, if it carries that.
    static std::optional<QString> droppedFile(const QMimeData* data);
    static bool isImagePath(const QString& path);
    bool Save();
    bool SaveFileAs();
    // Writes the document as an HTML image map, JSON or SVG, chosen by the file's extension;
    // the document stays as it is.
    void ExportFile();
    // Reads an HTML image map, JSON or labelme file into a new, unsaved document.
    void ImportFile();
    // The close request: false when the close must not go ahead (a save did not happen).
    bool closeRequest();
    // Opens a document kept in a recovery file, as Open opens a file (its picture too), with
    // unsaved changes.
    void openRecovered(const RecoverySnapshot& snapshot);

    static constexpr const char* UNKNOWN_FILE = "Unknown.hsp";

private:
    bool saveHotSpotFile();
    void reloadImage();
    // The question about unsaved changes before another document takes this one's place.
    // False when the user cancelled or the save did not happen; clearFirst tells whether the
    // table must be emptied before the new document comes in.
    bool askToSaveChanges(bool& clearFirst);
    // The windows and commands for a document that has just come in from a file.
    void showOpenedDocument();
    void openHotSpot(std::optional<QString> given);

    ToolHost& editor_;
    PictureLoader& pictures_;
};

}  // namespace hse

#pragma once

class QCloseEvent;

namespace hse {

class MainWindow;

// The document-level commands of the File menu and the toolbar: New (with its options
// dialog), Open, Save and Save As, Export and Import of the exchange formats, and the close
// request's question. They decide when to
// ask about unsaved changes, which path to use and how the windows look afterwards; the
// document reads and writes the bytes.
class FileCommands {
public:
    explicit FileCommands(MainWindow& editor) : editor_(editor) {}

    void NewFile();
    void OpenHotSpotFile();
    bool Save();
    bool SaveFileAs();
    // Writes the document as an HTML image map, JSON or SVG, chosen by the file's extension;
    // the document stays as it is.
    void ExportFile();
    // Reads an HTML image map, JSON or labelme file into a new, unsaved document.
    void ImportFile();
    // The close request: false when the close must not go ahead (a save did not happen).
    bool closeRequest();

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

    MainWindow& editor_;
};

}  // namespace hse

#pragma once

#include "core/RecoveryFile.h"

class QCloseEvent;

namespace hse {

class MainWindow;

// The document-level commands of the File menu and the toolbar: New (with its options
// dialog), Open, Save and Save As, and the close request's question. They decide when to
// ask about unsaved changes, which path to use and how the windows look afterwards; the
// document reads and writes the bytes.
class FileCommands {
public:
    explicit FileCommands(MainWindow& editor) : editor_(editor) {}

    void NewFile();
    void OpenHotSpotFile();
    bool Save();
    bool SaveFileAs();
    // The close request: false when the close must not go ahead (a save did not happen).
    bool closeRequest();
    // Opens a document kept in a recovery file, as Open opens a file (its picture too), with
    // unsaved changes.
    void openRecovered(const RecoverySnapshot& snapshot);

    static constexpr const char* UNKNOWN_FILE = "Unknown.hsp";

private:
    bool saveHotSpotFile();
    void reloadImage();
    void showOpenedDocument();

    MainWindow& editor_;
};

}  // namespace hse

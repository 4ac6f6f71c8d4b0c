#pragma once

#include <QString>
#include <QStringList>

namespace hse {

// What the program's arguments ask for: `hotspot-editor [FILE]`, --help and --version.
struct CommandLine {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    // With Exit: the status to leave with, and the text for standard output (status 0) or
    // standard error.
    int exitStatus = 0;
    QString output;
    // With Run: the file to open or load once the window is shown; empty for none.
    QString file;
};

// Reads the arguments (the program's name first). Two files, or an unknown option, exit with
// status 2 and a message.
CommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace hse

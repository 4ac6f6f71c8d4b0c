#pragma once

#include <QString>

namespace hse {

// Where the program finds the files it ships with (the help file, the font map for metafile
// text). An installed program sits in <prefix>/bin and its data in
// <prefix>/share/hotspot-editor; the build tree mirrors that layout (build/bin beside
// build/share/hotspot-editor), so one path relative to the program serves both, wherever the
// tree was installed or unpacked.

// The folder of the running program: QCoreApplication::applicationDirPath(), or the folder of
// /proc/self/exe before an application object exists.
QString programFolder();

// The data folder that belongs to a program in programFolder.
QString dataFolderFor(const QString& programFolder);

// The data folder of the running program.
QString dataFolder();

// The full path of the shipped file `name` in the data folder of the running program. The
// path is returned whether or not the file exists, so a missing file is reported by the path
// where it belongs.
QString dataFilePath(const QString& name);

}  // namespace hse

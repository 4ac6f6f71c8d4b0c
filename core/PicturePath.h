#pragma once

#include <string>

namespace hse {

// A picture's path as a hotspot file or an exchange file names it. A relative path names the
// picture beside the file that holds it, so it still finds the picture when the folder is
// moved, sent or published; the bytes given are kept as they are, and these functions say
// where to read the picture and how another file should name it.

// Where to read the picture: an absolute path as it is; a relative one in namingFolder (the
// folder of the file that names it) when a file is there, else as it is, from the current
// folder. An empty namingFolder stands for the current folder.
std::string PictureLocation(const std::string& path, const std::string& namingFolder);

// How a file written into folder names the same picture: relative to that folder when the
// picture is found where PictureLocation looks; the path unchanged when it is not found (a
// path the editor cannot follow is passed on as it was given) or empty.
std::string PicturePathFrom(const std::string& folder, const std::string& path,
                            const std::string& namingFolder);

}  // namespace hse

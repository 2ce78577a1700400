#pragma once
// Replaces a file so that every reader sees either the old contents or the new, whole: the new text goes
// to a unique temporary file in the same folder, reaches the disk, and is renamed over the old one.
// Several processes may replace the same file at once; the last rename wins and no file is ever partial.
#include <string>
#include <sys/types.h>

namespace Ondrel3Files {

// Creates the missing folders of an absolute path with `mode`; true when the whole path is a folder.
bool makeDirectories(const std::string& path, mode_t mode);

// False on any failure; the temporary file is removed then and the old file is left untouched (a failed
// flush of the folder after the rename is reported too, as the new file may not survive a crash).
bool replaceFileAtomically(const std::string& path, const std::string& contents);

} // namespace Ondrel3Files

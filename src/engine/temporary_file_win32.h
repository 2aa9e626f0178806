// The temporary file an item is decoded into, and renaming it while it is
// still open.
#pragma once

#include "common/file_ops.h"

namespace tarnix {

enum class Creation { kNewOnly, kAlways };

// Creates the temporary file for writing, without sharing: only where no
// file of that name exists, or always anew. Where the system can rename an
// open file, the handle also carries the right to do so.
FileHandle CreateTemporaryFile(const char* path, Creation creation);
// Gives the open file the new name, which must not exist yet. False when
// the system cannot rename an open file or the rename fails; the file then
// keeps its name.
bool RenameOpenFile(FileHandle file, const char* new_path);

}  // namespace tarnix

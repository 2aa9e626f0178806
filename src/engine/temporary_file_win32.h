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

enum class Creating { kCreated, kFailed, kTaken, kNoFolder };
// Creates the temporary file beside `target` for writing, named in `name`
// (kPathCapacity): target.$$A, or the next letter while a file of that name
// exists. Each name is tried as a new file, so that one call does the
// look-up and the creation, and a file that exists is never overwritten.
// kNoFolder: the target's folder is missing; kTaken: every name up to .$$~
// exists. Safe on any thread.
Creating CreateFileBeside(const char* target, char* name, FileHandle* out);
// Whether RenameOpenFile can work here. Its first call looks the function
// up: made on the main thread before any worker creates a file.
bool CanRenameOpenFile();
// Gives the open file the new name, which must not exist yet. False when
// the system cannot rename an open file or the rename fails; the file then
// keeps its name.
bool RenameOpenFile(FileHandle file, const char* new_path);

}  // namespace tarnix

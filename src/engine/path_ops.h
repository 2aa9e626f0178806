// Operations on paths held in fixed buffers.
#pragma once

#include <cstddef>

namespace tarnix {

// Appends a backslash unless the text is empty or already ends with one.
void AddTrailingBackslash(char* path, size_t capacity);
// Removes a final backslash when the text is longer than 3 characters, so
// that a drive root such as C:\ keeps it. Returns 0.
int RemoveTrailingBackslash(char* path);
// Replaces the extension of the last component by ext (with its dot), or
// appends ext when the last component has none. False when the result had
// to be cut to fit.
bool ReplaceExtension(char* path, size_t capacity, const char* ext);

}  // namespace tarnix

#include "package/default_folder.h"

#include <cstring>

#include "common/path_names.h"
#include "common/path_variables.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

// Keeps found only when it names an existing folder, or a file in one (then
// cut to that folder).
void KeepExistingFolder(Host* host, char* found) {
  if (host->SetCurrentFolder(found)) return;
  char* slash = LastSeparator(found);
  if (slash != nullptr && std::strchr(slash + 1, '.') != nullptr) {
    *slash = '\0';
    if (host->SetCurrentFolder(found)) return;
  }
  found[0] = '\0';
}

}  // namespace

void ComputeDefaultFolder(SetupState& state, ByteView block) {
  Host* host = state.host;
  char found[kPathCapacity] = {};
  bool parent_mode = false;

  if (const char* folder = LanguageField(block, language::kDefaultFolder)) {
    if (EqualsNoCase(folder, "#parent#"))
      parent_mode = true;
    else
      CopyText(state.install_folder, kPathCapacity, folder);
  }
  const char* key = LanguageField(block, language::kRegistryKey);
  if (key && host)
    host->ReadRegistryText(block.U32Or0(language::kRootIndex), key,
                           LanguageField(block, language::kRegistryValue), found, sizeof found);
  const char* ini = LanguageField(block, language::kIniFile);
  const char* section = LanguageField(block, language::kIniSection);
  const char* ini_key = LanguageField(block, language::kIniKey);
  if (found[0] == '\0' && ini && section && ini_key && host)
    host->ReadIniText(ini, section, ini_key, found, sizeof found);

  if (found[0] != '\0' && host) KeepExistingFolder(host, found);
  if (found[0] != '\0') {
    if (parent_mode)
      if (char* slash = LastSeparator(found)) *slash = '\0';
    CopyText(state.install_folder, kPathCapacity, found);
    if (state.install_folder[0] != '\0')
      NormalizePathSpelling(state, state.install_folder, kPathCapacity);
  }
  ExpandPathVariables(state, state.install_folder, state.install_folder, kPathCapacity);
}

void NormalizePathSpelling(SetupState& state, char* path, size_t capacity) {
  if (state.host == nullptr) return;
  char rebuilt[kPathCapacity] = {};
  const char* rest = path;
  if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':') {
    CopyTextN(rebuilt, sizeof rebuilt, path, 2);
    rest = path + 2;
  }
  while (*rest == '\\') ++rest;

  char remaining[kPathCapacity];
  CopyText(remaining, sizeof remaining, rest);
  size_t n = std::strlen(remaining);
  if (EndsWithSeparator(remaining, n)) remaining[n - 1] = '\0';

  // A bare drive root has nothing to look up and stays as it is.
  if (remaining[0] == '\0') return;
  char* component = remaining;
  while (*component != '\0') {
    char* end = FirstSeparator(component);
    if (end) *end = '\0';
    size_t mark = std::strlen(rebuilt);
    if (!AppendText(rebuilt, sizeof rebuilt, "\\") || !AppendText(rebuilt, sizeof rebuilt, component))
      return;
    char stored[kPathCapacity];
    if (!state.host->FindFileName(rebuilt, stored, sizeof stored)) return;
    rebuilt[mark + 1] = '\0';
    if (!AppendText(rebuilt, sizeof rebuilt, stored)) return;
    if (!end) break;
    component = end + 1;
    while (*component == '\\') ++component;
  }
  CopyText(path, capacity, rebuilt);
}

}  // namespace tarnix

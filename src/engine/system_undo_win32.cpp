// Undoing recorded registry values and environment entries: each change goes
// only as far as it is still the setup's own.
#include <windows.h>

#include <cstring>

#include "common/path_names.h"
#include "common/system_entries.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "common/win32_host.h"
#include "engine/path_list.h"
#include "engine/system_changes_win32.h"
#include "engine/system_registry_win32.h"

namespace tarnix {

namespace {

using namespace system_entry;

struct Undo {
  bool ok = true;
  bool association_changed = false;
  bool environment_changed = false;
};

bool ToText(CountedBytes c, char* out, size_t capacity) {
  return CopyTextN(out, capacity, reinterpret_cast<const char*>(c.data), c.size) &&
         std::memchr(c.data, 0, c.size) == nullptr;
}

int Components(const char* key) {
  int n = 1;
  for (const char* p = key; *p; p = NextChar(p))
    if (*p == '\\') ++n;
  return n;
}

// Names between single separators, read character by character.
bool PlausibleKey(const char* key) {
  if (*key == '\0' || *key == '\\') return false;
  for (const char* p = key; *p; p = NextChar(p))
    if (*p == '\\' && (p[1] == '\\' || p[1] == '\0')) return false;
  return true;
}

// Opens a key to change its values. A key that is not there holds nothing
// to undo; one that cannot be opened (no rights) leaves the change in place.
bool OpenForChange(HKEY root, const char* key, REGSAM view, UniqueKey& k, Undo& u) {
  LONG r = RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | view, k.put());
  if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) u.ok = false;
  return r == ERROR_SUCCESS;
}

void UndoRegistryValue(const SystemEntry& e, Undo& u) {
  char key[kPathCapacity], name[kPathCapacity];
  if (!ToText(e.key, key, sizeof key) || !ToText(e.name, name, sizeof name)) {
    u.ok = false;
    return;
  }
  HKEY root = RegistryRoot(e.root);
  REGSAM view = ViewAccess(e.view);
  if (e.flags & kAssociation) u.association_changed = true;
  if (e.flags & kKeyIsOurs) {
    if (!DeleteKeyWithSubkeys(root, key, view)) u.ok = false;
    if (char* slash = LastSeparator(key)) {
      *slash = '\0';
      RemoveEmptyKeys(root, key, e.depth, view);
    }
    return;
  }
  {
    UniqueKey k;
    if (!OpenForChange(root, key, view, k, u)) return;
    MemSlot now;
    DWORD type = 0, size = 0;
    // A value gone already (a later installation's record took it) leaves
    // its keys to be tidied.
    if (QueryValue(k.get(), name, &type, &now, &size)) {
      if ((e.flags & kOnlyWhileUnchanged) &&
          (type != e.type || size != e.data.size || (size && std::memcmp(now.data(), e.data.data, size) != 0)))
        return;  // someone else's now
      if (RegDeleteValueA(k.get(), name) != ERROR_SUCCESS) u.ok = false;
    }
  }
  RemoveEmptyKeys(root, key, e.depth, view);
}

// The value a registry value replaced comes back where the removal of that
// one left none; a value someone wrote since stays.
void GiveBackReplacedValue(const SystemEntry& e, Undo& u) {
  char key[kPathCapacity], name[kPathCapacity];
  if (!ToText(e.key, key, sizeof key) || !ToText(e.name, name, sizeof name)) {
    u.ok = false;
    return;
  }
  UniqueKey k;
  if (!OpenForChange(RegistryRoot(e.root), key, ViewAccess(e.view), k, u)) return;
  if (RegQueryValueExA(k.get(), name, nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND) return;
  if (RegSetValueExA(k.get(), name, 0, e.type, e.data.data, e.data.size) != ERROR_SUCCESS) u.ok = false;
  if (e.flags & kAssociation) u.association_changed = true;
}

void UndoEnvironmentEntry(const SystemEntry& e, Undo& u) {
  char variable[kPathCapacity];
  MemSlot entry;
  if (!ToText(e.variable, variable, sizeof variable) || !entry.Alloc(size_t{e.data.size} + 1)) {
    u.ok = false;
    return;
  }
  if (e.data.size) std::memcpy(entry.data(), e.data.data, e.data.size);
  UniqueKey k;
  if (!OpenForChange(EnvironmentRoot(e.scope), EnvironmentKey(e.scope), 0, k, u)) return;
  MemSlot current;
  DWORD type = 0, size = 0;
  if (!QueryValue(k.get(), variable, &type, &current, &size) || (type != REG_SZ && type != REG_EXPAND_SZ)) return;
  LONG r = ERROR_SUCCESS;
  if (e.operation == kSet) {
    if (std::strcmp(current.text(), entry.text()) != 0) return;  // changed since
    if (e.flags & kHadPrevious) {
      MemSlot previous;
      if (!previous.Alloc(size_t{e.previous.size} + 1)) {
        u.ok = false;
        return;
      }
      if (e.previous.size) std::memcpy(previous.data(), e.previous.data, e.previous.size);
      r = RegSetValueExA(k.get(), variable, 0, type, previous.data(), static_cast<DWORD>(e.previous.size + 1u));
    } else {
      r = RegDeleteValueA(k.get(), variable);
    }
  } else {
    MemSlot rest;
    if (!rest.Alloc(std::strlen(current.text()) + 1)) {
      u.ok = false;
      return;
    }
    if (!RemovePathListEntry(current.text(), entry.text(), rest.text(), rest.size())) {
      // A later installation's record took the entry and left the variable
      // empty: one the setup created goes all the same.
      if (!(e.flags & kCreatedVariable) || current.text()[0] != '\0') return;
      r = RegDeleteValueA(k.get(), variable);
    } else if (rest.text()[0] == '\0' && (e.flags & kCreatedVariable)) {
      r = RegDeleteValueA(k.get(), variable);
    } else {
      r = RegSetValueExA(k.get(), variable, 0, type, rest.data(), static_cast<DWORD>(std::strlen(rest.text()) + 1));
    }
  }
  if (r != ERROR_SUCCESS) u.ok = false;
  u.environment_changed = true;
}

}  // namespace

bool SystemChangesArePlausible(ByteView body) {
  SystemEntryWalk walk(body);
  SystemEntry e;
  char text[kPathCapacity];
  while (walk.Next(&e)) {
    if (e.kind == kRegistryValue || e.kind == kReplacedValue) {
      if (!ToText(e.key, text, sizeof text) || !PlausibleKey(text)) return false;
      // A whole key goes only two levels or more below its root.
      if ((e.flags & kKeyIsOurs) && Components(text) < 2) return false;
    } else if (e.kind == kEnvironment) {
      if (!ToText(e.variable, text, sizeof text) || std::strpbrk(text, "\\=") != nullptr) return false;
    }
  }
  return true;
}

bool UndoSystemChanges(ByteView body) {
  uint32_t count = 0;
  if (!body.U32(0, &count)) return false;
  MemSlot offsets;
  if (count > body.size / kRecordHeadSize || !offsets.Alloc(size_t{count} * 4 + 4)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    PutU32(offsets.data() + size_t{i} * 4, static_cast<uint32_t>(pos));
    SystemEntry e;
    if (!ReadSystemEntry(body, &pos, &e)) return false;
  }
  Undo u;
  for (uint32_t i = count; i-- > 0;) {
    size_t at = GetU32(offsets.data() + size_t{i} * 4);
    SystemEntry e;
    if (!ReadSystemEntry(body, &at, &e)) return false;
    if (e.kind == kRegistryValue) UndoRegistryValue(e, u);
    if (e.kind == kReplacedValue) GiveBackReplacedValue(e, u);
    if (e.kind == kEnvironment) UndoEnvironmentEntry(e, u);
  }
  if (u.association_changed) NotifyAssociationChange();
  if (u.environment_changed) BroadcastEnvironmentChange();
  return u.ok;
}

}  // namespace tarnix

// Writing the Package's registry values and environment entries, each with
// a record of exactly what changed for the uninstaller.
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/path_names.h"
#include "common/path_variables.h"
#include "common/system_entries.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "common/win32_host.h"
#include "engine/choice_rules.h"
#include "engine/path_list.h"
#include "engine/system_changes_win32.h"
#include "engine/system_registry_win32.h"
#include "engine/uninstall_data.h"

namespace tarnix {

namespace {

using namespace system_entry;

struct Recorder {
  FileHandle file = kNoFile;
  uint32_t count = 0;
  bool association_changed = false;
  bool environment_changed = false;
};

bool ToText(CountedBytes c, MemSlot* out) {
  if (!out->Alloc(size_t{c.size} + 1)) return false;
  if (c.size) std::memcpy(out->data(), c.data, c.size);
  return true;
}

CountedBytes Counted(const MemSlot& slot, size_t size) {
  return CountedBytes{slot.data(), static_cast<uint16_t>(size > 0xFFFF ? 0xFFFF : size)};
}

void Record(Recorder& r, const SystemEntry& e) {
  if (r.file == kNoFile) return;
  MemSlot bytes;
  size_t size = EncodedSystemEntrySize(e);
  if (!bytes.Alloc(size) || EncodeSystemEntry(e, bytes.data(), size) != size) return;
  if (WriteExact(r.file, bytes.data(), size) == 0) ++r.count;
}

// A recorded change goes into the journal as well, with what the value held
// before: a run whose uninstall data is cut before the record takes it back.
void JournalValue(SetupState& state, const Recorder& r, uint32_t place, const char* key, const char* name,
                  bool existed, DWORD type, const MemSlot& before, size_t size) {
  if (r.file == kNoFile) return;
  size_t n = existed ? size + 4 : 0;
  MemSlot c;
  if (c.Alloc(n + 4)) {
    PutU32(c.data(), static_cast<uint32_t>(n));
    PutU32(c.data() + 4, type);
    if (n) std::memcpy(c.data() + 8, before.data(), size);
  }
  state.install.journal.Add(Change::kValueWritten, key, name, c.text(), place, n + 4);
}

// A folder inside the install folder, or the install folder itself.
bool NamesInstallFolder(const SetupState& state, const char* text) {
  size_t n = std::strlen(state.install_folder);
  while (n > 3 && EndsWithSeparator(state.install_folder, n)) --n;
  return n > 0 && EqualsNoCaseN(text, state.install_folder, n) && (text[n] == '\0' || text[n] == '\\');
}

bool IsText(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// The data as it is written: texts with their path variables expanded and
// their terminating zeros.
bool PrepareData(SetupState& state, const SystemEntry& e, MemSlot* out, size_t* size) {
  bool expand = (e.flags & kExpand) != 0;
  if (IsText(e.type)) {
    MemSlot text;
    if (!ToText(e.data, &text)) return false;
    if (expand) {
      ExpandIntoSlot(state, text.text(), out);
      if (out->empty()) return false;
    } else {
      *out = static_cast<MemSlot&&>(text);
    }
    *size = std::strlen(out->text()) + 1;
    return true;
  }
  if (e.type == REG_MULTI_SZ) {
    // Pieces separated by zeros in the Package; each is expanded, and the
    // list ends with an empty one.
    MemSlot pieces;
    if (!ToText(e.data, &pieces)) return false;
    size_t total = 1;
    for (size_t at = 0; at < e.data.size; at += std::strlen(pieces.text() + at) + 1)
      total += static_cast<size_t>(ExpandPathVariables(state, nullptr, pieces.text() + at, kExpansionWorkSize)) + 1;
    if (!out->Alloc(total + 1)) return false;
    size_t used = 0;
    for (size_t at = 0; at < e.data.size; at += std::strlen(pieces.text() + at) + 1)
      used += static_cast<size_t>(ExpandPathVariables(state, out->text() + used, pieces.text() + at, total - used)) + 1;
    *size = used + 1;
    return true;
  }
  if (!out->Alloc(size_t{e.data.size} + 1)) return false;
  if (e.data.size) std::memcpy(out->data(), e.data.data, e.data.size);
  *size = e.data.size;
  return true;
}

void LogValue(const SetupState& state, unsigned root, const char* key, const char* name, uint32_t type,
              const MemSlot& data, size_t size, const char* outcome) {
  LogLine line(state, "registry");
  if (!line.active()) return;
  line.Text(RegistryRootName(root)).Text("\\").Text(key).Text("\\").Text(*name ? name : "(default)").Text(" = ");
  if (IsText(type) || type == REG_MULTI_SZ)
    line.Quoted(data.text());
  else if (type == REG_DWORD && size == 4)
    line.Number(static_cast<long>(GetU32(data.data())));
  else
    line.Number(static_cast<long>(size)).Text(" bytes");
  line.Text(": ").Text(outcome);
}

void ApplyRegistryValue(SetupState& state, const SystemEntry& e, Recorder& r) {
  MemSlot key, name, data;
  size_t size = 0;
  if (!ToText(e.key, &key) || !ToText(e.name, &name) || !PrepareData(state, e, &data, &size)) return;
  HKEY root = RegistryRoot(e.root);
  REGSAM view = ViewAccess(e.view);
  int existing = ExistingDepth(root, key.text(), view);
  UniqueKey k;
  DWORD disposition = 0;
  if (RegCreateKeyExA(root, key.text(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | view, nullptr, k.put(),
                      &disposition) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text(RegistryRootName(e.root)).Text("\\").Text(key.text()).Text(": cannot be created");
    return;
  }
  if ((e.flags & kOnlyIfAbsent) &&
      RegQueryValueExA(k.get(), name.text(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
    LogValue(state, e.root, key.text(), name.text(), e.type, data, size, "kept, one is there");
    return;
  }
  // A value that is there already is recorded before the one written over
  // it, so that the uninstaller gives it back (an association another
  // program had, for instance). A kept value stays, a key of ours goes whole.
  MemSlot before;
  DWORD before_type = 0, before_size = 0;
  bool replaces = !(e.flags & (kKeep | kKeyIsOurs)) &&
                  QueryValue(k.get(), name.text(), &before_type, &before, &before_size);
  // Only a value that is not there is absent: one that could not be read
  // (no memory, or it grew between the two reads) would be lost.
  if (!replaces && !(e.flags & (kKeep | kKeyIsOurs)) &&
      RegQueryValueExA(k.get(), name.text(), nullptr, nullptr, nullptr, nullptr) != ERROR_FILE_NOT_FOUND) {
    LogValue(state, e.root, key.text(), name.text(), e.type, data, size, "failed, the value cannot be read");
    return;
  }
  bool written = RegSetValueExA(k.get(), name.text(), 0, e.type, data.data(), static_cast<DWORD>(size)) ==
                 ERROR_SUCCESS;
  LogValue(state, e.root, key.text(), name.text(), e.type, data, size, written ? "written" : "failed");
  if (!written) {
    k.reset();
    RemoveEmptyKeys(root, key.text(), existing, view);
    return;
  }
  if (e.flags & kAssociation) r.association_changed = true;
  if ((e.flags & kKeep) && !(e.flags & kKeyIsOurs)) return;
  SystemEntry record = e;
  record.depth = static_cast<uint8_t>(existing > 255 ? 255 : existing);
  if (replaces) {
    SystemEntry replaced = record;
    replaced.kind = kReplacedValue;
    replaced.type = before_type;
    replaced.data = Counted(before, before_size);
    Record(r, replaced);
  }
  record.data = Counted(data, size);
  Record(r, record);
  JournalValue(state, r, e.root | e.view << 4 | uint32_t{record.depth} << 8, key.text(), name.text(), replaces,
               before_type, before, before_size);
}

void ApplyEnvironmentEntry(SetupState& state, const SystemEntry& e, Recorder& r) {
  MemSlot variable, value;
  if (!ToText(e.variable, &variable) || !ToText(e.data, &value)) return;
  MemSlot expanded;
  ExpandIntoSlot(state, value.text(), &expanded);
  if (expanded.empty()) return;
  LogLine line(state, "environment");
  line.Text(e.scope == kSystemScope ? "system " : "user ").Text(variable.text()).Text(" ");
  line.Text(e.operation == kSet ? "= " : e.operation == kPrepend ? "starts with " : "ends with ");
  line.Quoted(expanded.text()).Text(": ");
  // Windows 95, 98 and Me take their environment from AUTOEXEC.BAT, which
  // the setup does not edit.
  if (!state.nt) {
    line.Text("not on this Windows");
    return;
  }
  UniqueKey k;
  if (RegCreateKeyExA(EnvironmentRoot(e.scope), EnvironmentKey(e.scope), 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, k.put(), nullptr) != ERROR_SUCCESS) {
    line.Text("failed");
    return;
  }
  MemSlot current;
  DWORD type = 0, current_size = 0;
  bool existed = QueryValue(k.get(), variable.text(), &type, &current, &current_size);
  // Only a variable that is not there is absent: one that could not be read
  // (no memory, or it grew between the two reads) would be written over.
  if (!existed && RegQueryValueExA(k.get(), variable.text(), nullptr, nullptr, nullptr, nullptr) !=
                      ERROR_FILE_NOT_FOUND) {
    line.Text("failed, the variable cannot be read");
    return;
  }
  if (existed && !IsText(type)) {
    line.Text("failed, the variable is no text");
    return;
  }
  const char* before = existed ? current.text() : "";
  MemSlot after;
  SystemEntry record = e;
  record.data = Counted(expanded, std::strlen(expanded.text()));
  if (e.operation == kSet) {
    if (existed && std::strcmp(before, expanded.text()) == 0) {
      line.Text("already so");
      return;
    }
    after = static_cast<MemSlot&&>(expanded);
    expanded = MemSlot();
    record.data = Counted(after, std::strlen(after.text()));
    if (existed) {
      record.flags |= kHadPrevious;
      record.previous = Counted(current, std::strlen(before));
    }
  } else {
    if (PathListHas(before, expanded.text())) {
      // An entry in the product's own folder is the product's, from an
      // earlier installation whose record this one replaces.
      line.Text("already there");
      if (NamesInstallFolder(state, expanded.text())) Record(r, record);
      return;
    }
    size_t capacity = std::strlen(before) + std::strlen(expanded.text()) + 2;
    if (!after.Alloc(capacity) ||
        AddPathListEntry(before, expanded.text(), e.operation == kPrepend, after.text(), capacity) == 0)
      return;
  }
  if (!existed) {
    record.flags |= kCreatedVariable;
    type = e.operation == kSet && !std::strchr(after.text(), '%') ? REG_SZ : REG_EXPAND_SZ;
  }
  bool written = RegSetValueExA(k.get(), variable.text(), 0, type, after.data(),
                                static_cast<DWORD>(std::strlen(after.text()) + 1)) == ERROR_SUCCESS;
  line.Text(written ? "written" : "failed");
  if (!written) return;
  r.environment_changed = true;
  Record(r, record);
  // A value of the environment's key, which stays.
  JournalValue(state, r, (e.scope == kSystemScope ? 2u : 1u) | 255u << 8, EnvironmentKey(e.scope), variable.text(),
               existed, type, current, current_size);
}

}  // namespace

void ApplySystemEntries(SetupState& state, FileHandle uninstall_file) {
  const MemSlot& entries = state.package.system_entries;
  const InstallState& in = state.install;
  bool inherited = !in.inherited_system_changes.empty() && in.inherited_system_change_count > 0;
  if ((entries.empty() && !inherited) || state.package.preview_mode) return;
  Recorder r;
  int64_t start = uninstall_file == kNoFile ? -1 : GetFilePos(uninstall_file);
  if (start >= 0) {
    r.file = uninstall_file;
    uint8_t count[4] = {};
    WriteSectionHead(uninstall_file, kSection, 0, 0);
    WriteExact(uninstall_file, count, 4);
    // The replaced version's records first: they are undone last.
    if (inherited &&
        WriteExact(uninstall_file, in.inherited_system_changes.data(), in.inherited_system_changes_used) == 0)
      r.count = in.inherited_system_change_count;
  }
  SystemEntryWalk walk(entries.view());
  SystemEntry e;
  for (uint32_t index = 0; walk.Next(&e); ++index) {
    if (!SystemEntryChosen(state, index)) {
      LogLine(state, e.kind == kRegistryValue ? "registry" : "environment").Text("an entry passed over (not chosen)");
      continue;
    }
    if (e.kind == kRegistryValue) ApplyRegistryValue(state, e, r);
    if (e.kind == kEnvironment) ApplyEnvironmentEntry(state, e, r);
  }
  if (start >= 0) {
    int64_t end = GetFilePos(uninstall_file);
    uint8_t count[4];
    PutU32(count, r.count);
    SeekFromStart(uninstall_file, start);
    WriteSectionHead(uninstall_file, kSection, 0, static_cast<uint32_t>(end - start - uninstall::kSectionHeadSize));
    WriteExact(uninstall_file, count, 4);
    SeekFromStart(uninstall_file, end);
  }
  if (r.association_changed) NotifyAssociationChange();
  if (r.environment_changed) BroadcastEnvironmentChange();
}

}  // namespace tarnix

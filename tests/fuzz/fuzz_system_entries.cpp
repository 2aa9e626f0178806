// Registry values and environment entries of a Package, and the records of
// the uninstall data in the same layout: whatever the bytes, the check and
// the walk stay inside them, and an accepted record encodes back to itself.
// The rest of the input, split at its first zero, edits a ';'-list.
#include <cstdint>
#include <cstring>

#include "engine/path_list.h"
#include "common/system_entries.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteView body{data, size};
  if (CheckSystemEntries(body)) {
    size_t pos = 4;
    uint32_t count = body.U32Or0(0);
    for (uint32_t i = 0; i < count; ++i) {
      size_t start = pos;
      SystemEntry e;
      if (!ReadSystemEntry(body, &pos, &e)) __builtin_trap();
      bool registry = e.kind == system_entry::kRegistryValue || e.kind == system_entry::kReplacedValue;
      if (!registry && e.kind != system_entry::kEnvironment) continue;
      uint8_t out[70000];
      size_t n = EncodeSystemEntry(e, out, sizeof out);
      // Reserved bytes of an environment body are written as zero.
      if (n != pos - start || (registry && std::memcmp(out, data + start, n) != 0)) __builtin_trap();
    }
  }
  static char list[4096], entry[512], out[4700];
  size_t split = 0;
  while (split < size && data[split] != 0) ++split;
  size_t ln = split < sizeof list - 1 ? split : sizeof list - 1;
  std::memcpy(list, data, ln);
  list[ln] = '\0';
  size_t rest = size > split + 1 ? size - split - 1 : 0;
  size_t en = rest < sizeof entry - 1 ? rest : sizeof entry - 1;
  std::memcpy(entry, data + size - rest, en);
  entry[en] = '\0';
  if (std::memchr(entry, 0, en) != nullptr) return 0;
  bool had = PathListHas(list, entry);
  if (AddPathListEntry(list, entry, (size & 1) != 0, out, sizeof out) == 0) return 0;
  if (*entry && std::strchr(entry, ';') == nullptr && std::strspn(entry, "\\") != std::strlen(entry)) {
    if (!PathListHas(out, entry)) __builtin_trap();
    char back[4700];
    if (!RemovePathListEntry(out, entry, back, sizeof back)) __builtin_trap();
    // An entry that was not there leaves the list exactly as it was.
    if (!had && (PathListHas(back, entry) || std::strcmp(back, list) != 0)) __builtin_trap();
  }
  return 0;
}

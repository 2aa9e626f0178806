#include "common/system_entries.h"

#include <cstring>

namespace tarnix {

namespace {

using namespace system_entry;

bool ReadCounted(ByteView b, size_t* pos, CountedBytes* out) {
  uint16_t n;
  if (!b.U16(*pos, &n) || !b.Has(*pos + 2, n)) return false;
  out->data = b.data + *pos + 2;
  out->size = n;
  *pos += 2 + size_t{n};
  return true;
}

bool ReadRegistryBody(ByteView b, size_t pos, SystemEntry* e) {
  if (!b.U8(pos, &e->root) || !b.U8(pos + 1, &e->view) || !b.U8(pos + 2, &e->flags) ||
      !b.U8(pos + 3, &e->depth) || !b.U32(pos + 4, &e->type))
    return false;
  pos += 8;
  return ReadCounted(b, &pos, &e->key) && ReadCounted(b, &pos, &e->name) && ReadCounted(b, &pos, &e->data) &&
         pos == b.size;
}

bool ReadEnvironmentBody(ByteView b, size_t pos, SystemEntry* e) {
  if (!b.U8(pos, &e->scope) || !b.U8(pos + 1, &e->operation) || !b.U8(pos + 2, &e->flags) || !b.Has(pos, 4))
    return false;
  pos += 4;
  return ReadCounted(b, &pos, &e->variable) && ReadCounted(b, &pos, &e->data) &&
         ReadCounted(b, &pos, &e->previous) && pos == b.size;
}

bool IsRegistryKind(uint8_t kind) { return kind == kRegistryValue || kind == kReplacedValue; }

bool KnownPlaces(const SystemEntry& e) {
  if (IsRegistryKind(e.kind)) return e.root <= kMaxRoot && e.view <= k32BitView && e.key.size > 0;
  if (e.kind == kEnvironment) return e.scope <= kSystemScope && e.operation <= kSet && e.variable.size > 0;
  return true;
}

void PutCounted(uint8_t*& p, CountedBytes c) {
  PutU16(p, c.size);
  if (c.size) std::memcpy(p + 2, c.data, c.size);
  p += 2 + size_t{c.size};
}

}  // namespace

bool ReadSystemEntry(ByteView body, size_t* pos, SystemEntry* out) {
  *out = SystemEntry{};
  uint16_t length;
  if (!body.U8(*pos, &out->kind) || !body.U16(*pos + 1, &length) || !body.Has(*pos + kRecordHeadSize, length))
    return false;
  ByteView record{body.data + *pos + kRecordHeadSize, length};
  *pos += kRecordHeadSize + size_t{length};
  if (IsRegistryKind(out->kind)) return ReadRegistryBody(record, 0, out);
  if (out->kind == kEnvironment) return ReadEnvironmentBody(record, 0, out);
  return true;
}

bool CheckSystemEntries(ByteView body) {
  uint32_t count;
  if (!body.U32(0, &count)) return false;
  // Every record takes at least its head: a count beyond that is a lie.
  if (count > body.size / kRecordHeadSize) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    SystemEntry e;
    if (!ReadSystemEntry(body, &pos, &e) || !KnownPlaces(e)) return false;
  }
  return pos == body.size;
}

SystemEntryWalk::SystemEntryWalk(ByteView body) : body_(body) {
  if (!body_.U32(0, &left_)) left_ = 0;
}

bool SystemEntryWalk::Next(SystemEntry* out) {
  if (left_ == 0) return false;
  --left_;
  if (!ReadSystemEntry(body_, &pos_, out)) {
    left_ = 0;
    return false;
  }
  return true;
}

size_t EncodedSystemEntrySize(const SystemEntry& e) {
  if (IsRegistryKind(e.kind)) return kRecordHeadSize + 8 + 6 + size_t{e.key.size} + e.name.size + e.data.size;
  if (e.kind == kEnvironment) return kRecordHeadSize + 4 + 6 + size_t{e.variable.size} + e.data.size + e.previous.size;
  return 0;
}

size_t EncodeSystemEntry(const SystemEntry& e, uint8_t* out, size_t capacity) {
  size_t size = EncodedSystemEntrySize(e);
  if (size == 0 || size > capacity || size - kRecordHeadSize > 0xFFFF) return 0;
  uint8_t* p = out;
  p[0] = e.kind;
  PutU16(p + 1, static_cast<uint16_t>(size - kRecordHeadSize));
  p += kRecordHeadSize;
  if (IsRegistryKind(e.kind)) {
    p[0] = e.root;
    p[1] = e.view;
    p[2] = e.flags;
    p[3] = e.depth;
    PutU32(p + 4, e.type);
    p += 8;
    PutCounted(p, e.key);
    PutCounted(p, e.name);
    PutCounted(p, e.data);
  } else {
    p[0] = e.scope;
    p[1] = e.operation;
    p[2] = e.flags;
    p[3] = 0;
    p += 4;
    PutCounted(p, e.variable);
    PutCounted(p, e.data);
    PutCounted(p, e.previous);
  }
  return size;
}

}  // namespace tarnix

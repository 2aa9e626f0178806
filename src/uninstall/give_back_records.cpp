#include "uninstall/give_back_records.h"

#include "common/path_names.h"
#include "engine/uninstall_data.h"
#include "uninstall/removal_paths.h"

namespace tarnix {

namespace {

bool ReadCounted(ByteView b, size_t* pos, TextSpan* out) {
  uint16_t n;
  if (!b.U16(*pos, &n) || !b.Has(*pos + 2, n)) return false;
  out->data = b.TextAt(*pos + 2);
  out->size = n;
  *pos += 2 + size_t{n};
  return true;
}

bool HasZero(TextSpan t) {
  for (uint16_t i = 0; i < t.size; ++i)
    if (t.data[i] == '\0') return true;
  return false;
}

// An absolute path (drive or share) whose components are plain names.
bool IsPlainAbsolutePath(TextSpan t) {
  if (t.size < 4 || HasZero(t)) return false;
  return t.data[1] == ':' && t.data[2] == '\\' && ArePlainComponents(t.data + 3, t.size - 3u);
}

bool IsAcceptable(const GiveBackRecord& r) {
  switch (r.kind) {
    case uninstall::kGiveBackValue: {
      RegistryKeyRecord key{r.root, r.a};
      return IsPlainKeyPath(key) && !HasZero(r.b);
    }
    case uninstall::kGiveBackIni:
      return IsPlainAbsolutePath(r.a) && r.b.size > 0 && r.c.size > 0 && !HasZero(r.b) && !HasZero(r.c);
    case uninstall::kGiveBackFont:
      return r.a.size > 0 && !HasZero(r.a) && IsPlainName(r.b.data, r.b.size);
  }
  return false;
}

}  // namespace

bool ReadGiveBackRecord(ByteView body, size_t* pos, GiveBackRecord* out) {
  *out = GiveBackRecord{};
  if (!body.U8((*pos)++, &out->kind)) return false;
  switch (out->kind) {
    case uninstall::kGiveBackValue:
      if (!body.U32(*pos, &out->root)) return false;
      *pos += 4;
      return ReadCounted(body, pos, &out->a) && ReadCounted(body, pos, &out->b) && body.U8((*pos)++, &out->flags);
    case uninstall::kGiveBackIni:
      return ReadCounted(body, pos, &out->a) && ReadCounted(body, pos, &out->b) && ReadCounted(body, pos, &out->c) &&
             body.U8((*pos)++, &out->flags);
    case uninstall::kGiveBackFont:
      return ReadCounted(body, pos, &out->a) && ReadCounted(body, pos, &out->b);
  }
  return false;
}

bool ReadLinkGiveBack(ByteView body, size_t* pos, LinkGiveBack* out) {
  *out = LinkGiveBack{};
  TextSpan path;
  uint32_t n;
  if (!ReadCounted(body, pos, &path) || !body.U32(*pos, &n) || !body.Has(*pos + 4, n)) return false;
  // The folder and the name, split at the last separator.
  size_t slash = 0;  // after it
  for (size_t i = NextSeparator(path.data, 0, path.size); i < path.size; i = NextSeparator(path.data, i + 1, path.size))
    slash = i + 1;
  if (slash == 0) return false;
  out->link.folder = TextSpan{path.data, static_cast<uint16_t>(slash - 1)};
  out->link.name = TextSpan{path.data + slash, static_cast<uint16_t>(path.size - slash)};
  out->bytes = ByteView{body.data + *pos + 4, n};
  *pos += 4 + size_t{n};
  return true;
}

bool CheckGiveBackSection(ByteView body) {
  uint32_t count;
  if (!body.U32(0, &count)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    GiveBackRecord r;
    if (!ReadGiveBackRecord(body, &pos, &r) || !IsAcceptable(r)) return false;
  }
  return pos == body.size;
}

}  // namespace tarnix

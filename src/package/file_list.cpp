#include "package/file_list.h"

#include <cstring>

#include "package/language_texts.h"

namespace tarnix {

uint64_t FileItem::file_time(int t) const {
  uint32_t at = item::kHeadSize + (has_version_block() ? item::kVersionBlockSize : 0) + 8u * t;
  return view().U32Or0(at) | (static_cast<uint64_t>(view().U32Or0(at + 4)) << 32);
}

bool CheckFileList(ByteView list) {
  uint32_t count = 0;
  if (!list.U32(0, &count)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0, flags = 0;
    if (!list.U32(pos + item::kRecordSize, &size) || !list.U32(pos + item::kFlags, &flags))
      return false;
    if (!list.Has(pos, size)) return false;
    FileItem probe(const_cast<uint8_t*>(list.data + pos), size);
    if (size < probe.strings_offset()) return false;
    pos += size;
  }
  return true;
}

FileItem FirstFileItem(SetupState& state) {
  if (state.current_items == nullptr || state.item_count == 0) return {};
  return FileItem(state.current_items, state.current_items_size);
}

FileItem NextFileItem(const FileItem& it) {
  uint32_t step = it.record_size();
  if (!it.valid() || step == 0 || step >= it.available()) return {};
  return FileItem(it.base() + step, it.available() - step);
}

const char* FileItemString(const FileItem& it, int index) {
  ByteView v = it.view();
  size_t pos = it.strings_offset();
  for (int i = 0; i < index; ++i) {
    ptrdiff_t n = v.TextLength(pos);
    if (n < 0) return kEmptyText;
    pos += static_cast<size_t>(n) + 1;
  }
  return v.TextLength(pos) < 0 ? kEmptyText : v.TextAt(pos);
}

}  // namespace tarnix

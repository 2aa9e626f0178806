#include "common/change_journal.h"

#include <cstring>

#include "common/byte_reader.h"

namespace tarnix {

namespace {
constexpr size_t kFirstCapacity = 4096;
constexpr size_t kTextLimit = 1024;  // longer than any path or value the setup writes
constexpr size_t kDataLimit = 1 << 20;  // a registry value's data before the run
constexpr size_t kHead = 5;          // u8 kind, u32 number
}  // namespace

bool ChangeJournal::Reserve(size_t more) {
  size_t need_offsets = (static_cast<size_t>(count_) + 1) * 4;
  if (offsets_.size() < need_offsets) {
    MemSlot grown;
    if (!grown.Alloc(offsets_.size() < 256 ? 1024 : offsets_.size() * 2)) return false;
    if (!offsets_.empty()) std::memcpy(grown.data(), offsets_.data(), static_cast<size_t>(count_) * 4);
    offsets_ = static_cast<MemSlot&&>(grown);
  }
  if (bytes_.size() - used_ >= more) return true;
  size_t capacity = bytes_.size() < kFirstCapacity ? kFirstCapacity : bytes_.size();
  while (capacity - used_ < more) capacity *= 2;
  MemSlot grown;
  if (!grown.Alloc(capacity)) return false;
  if (used_ > 0) std::memcpy(grown.data(), bytes_.data(), used_);
  bytes_ = static_cast<MemSlot&&>(grown);
  return true;
}

bool ChangeJournal::Add(Change kind, const char* a, const char* b, const char* c, uint32_t number,
                       size_t c_size) {
  const char* texts[3] = {a ? a : "", b ? b : "", c_size != kText ? c : c ? c : ""};
  size_t lengths[3];
  size_t more = kHead;
  for (int i = 0; i < 3; ++i) {
    bool data = i == 2 && c_size != kText;
    lengths[i] = data ? c_size : std::strlen(texts[i]);
    if (lengths[i] > (data ? kDataLimit : kTextLimit) || texts[i] == nullptr) {
      complete_ = false;
      return false;
    }
    more += lengths[i] + 1;
  }
  if (!Reserve(more)) {
    complete_ = false;
    return false;
  }
  uint8_t* p = bytes_.data() + used_;
  PutU32(offsets_.data() + 4u * count_, static_cast<uint32_t>(used_));
  p[0] = static_cast<uint8_t>(kind);
  PutU32(p + 1, number);
  p += kHead;
  for (int i = 0; i < 3; ++i) {
    if (lengths[i]) std::memcpy(p, texts[i], lengths[i]);
    p[lengths[i]] = 0;
    p += lengths[i] + 1;
  }
  used_ += more;
  ++count_;
  return true;
}

ChangeRecord ChangeJournal::At(uint32_t index) const {
  ChangeRecord r;
  if (index >= count_) return r;
  const uint8_t* p = bytes_.data() + GetU32(offsets_.data() + 4u * index);
  r.kind = static_cast<Change>(p[0]);
  r.number = GetU32(p + 1);
  const char* text = reinterpret_cast<const char*>(p + kHead);
  r.a = text;
  r.b = r.a + std::strlen(r.a) + 1;
  r.c = r.b + std::strlen(r.b) + 1;
  return r;
}

void ChangeJournal::Clear() {
  bytes_.Free();
  offsets_.Free();
  used_ = 0;
  count_ = 0;
  complete_ = true;
}

}  // namespace tarnix

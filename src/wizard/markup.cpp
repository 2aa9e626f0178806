#include "wizard/markup.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

namespace {

constexpr uint32_t kNotOpen = 0xFFFFFFFF;
// Texts longer than this are not parsed (positions stay far from the end marker).
constexpr size_t kLongestText = 0x3FFFFFFF;

// The tag text at p, compared without regard to case; remaining is the
// number of characters left from p.
bool TagAt(const char* p, size_t remaining, const char* tag, size_t* length) {
  size_t n = std::strlen(tag);
  if (n > remaining || !EqualsNoCaseN(p, tag, n)) return false;
  *length = n;
  return true;
}

// The end of a tag argument: the next ">" or the end of the text.
const char* ArgumentEnd(const char* p, const char* end) {
  const void* gt = std::memchr(p, '>', static_cast<size_t>(end - p));
  return gt ? static_cast<const char*>(gt) : end;
}

size_t LinkRecordSize(size_t target_length) { return 4 + ((target_length + 4) & ~size_t{3}); }

}  // namespace

MemSlot ParsedMarkup::TakeLinkTable() {
  MemSlot taken = static_cast<MemSlot&&>(links_);
  link_bytes_ = 0;
  link_count_ = 0;
  return taken;
}

bool ParseMarkup(const char* text, ParsedMarkup* out, ByteView literal) {
  *out = ParsedMarkup{};
  if (text == nullptr) text = "";
  size_t length = std::strlen(text);
  if (length > kLongestText) return false;

  // Every run but those left open needs a closing tag of at least 4
  // characters; every link record needs "<link=", ">" and "</link>" around a
  // target and is at most 8 bytes longer than the target.
  uint32_t run_capacity = static_cast<uint32_t>(length / 4 + kMarkupTagCount);
  if (!out->text_.Alloc(length + 1) || !out->runs_.Alloc(run_capacity * sizeof(MarkupRun)) ||
      !out->links_.Alloc(length + 8)) {
    *out = ParsedMarkup{};
    return false;
  }
  out->run_capacity_ = run_capacity;

  char* plain = out->text_.text();
  uint32_t written = 0;
  uint8_t* links = out->links_.data();
  size_t link_bytes = 0;
  uint32_t open_at[kMarkupTagCount];
  for (uint32_t& o : open_at) o = kNotOpen;
  uint32_t size_value = 0;
  const char* pending_target = nullptr;
  size_t pending_length = 0;

  auto add_run = [&](int tag, uint32_t end) {
    if (out->run_count_ == out->run_capacity_) return;  // cannot happen: see run_capacity
    out->runs()[out->run_count_++] = MarkupRun{static_cast<uint8_t>(tag), open_at[tag], end, size_value};
  };

  const char* p = text;
  const char* const end = text + length;
  while (p < end) {
    const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
    if (lt == nullptr) lt = end;
    std::memcpy(plain + written, p, static_cast<size_t>(lt - p));
    written += static_cast<uint32_t>(lt - p);
    p = lt;
    if (p == end) break;

    size_t remaining = static_cast<size_t>(end - p);
    bool consumed = false;
    // A "<" of text put in as it is starts no tag.
    const int tags = IsLiteral(literal, static_cast<size_t>(p - text)) ? 0 : kMarkupTagCount;
    for (int k = 0; k < tags; ++k) {
      size_t n = 0;
      if (TagAt(p, remaining, kMarkupTags[k].open, &n)) {
        if (open_at[k] == kNotOpen) open_at[k] = written;
        p += n;
        if (k == kLinkTag || k == kFontSizeTag) {
          const char* arg_end = ArgumentEnd(p, end);
          if (k == kLinkTag) {
            pending_target = p;
            pending_length = static_cast<size_t>(arg_end - p);
          } else {
            size_value = 0;
            for (const char* d = p; d < arg_end; ++d)
              if (*d >= '0' && *d <= '9') size_value = size_value * 10 + static_cast<uint32_t>(*d - '0');
          }
          p = arg_end == end ? end : arg_end + 1;
        }
        consumed = true;
        break;
      }
      if (TagAt(p, remaining, kMarkupTags[k].close, &n)) {
        if (open_at[k] != kNotOpen) {
          add_run(k, written);
          if (k == kLinkTag && pending_length != 0) {
            PutU32(links + link_bytes, open_at[k]);
            std::memcpy(links + link_bytes + 4, pending_target, pending_length);
            link_bytes += LinkRecordSize(pending_length);
            ++out->link_count_;
            pending_target = nullptr;
            pending_length = 0;
          }
          open_at[k] = kNotOpen;
          p += n;
          consumed = true;
        }
        break;
      }
    }
    if (!consumed) plain[written++] = *p++;  // an ordinary "<"
  }
  plain[written] = '\0';
  out->length_ = written;

  for (int k = 0; k < kMarkupTagCount; ++k)
    if (open_at[k] != kNotOpen) add_run(k, written);

  PutU32(links + link_bytes, kLinkTableEnd);
  out->link_bytes_ = static_cast<uint32_t>(link_bytes + 4);
  return true;
}

const char* FindLinkTarget(ByteView table, uint32_t start) {
  size_t pos = 0;
  uint32_t record_start = 0;
  while (table.U32(pos, &record_start) && record_start != kLinkTableEnd) {
    ptrdiff_t length = table.TextLength(pos + 4);
    if (length < 0) return nullptr;
    if (record_start == start) return table.TextAt(pos + 4);
    size_t next = LinkRecordSize(static_cast<size_t>(length));
    if (next > table.size - pos) return nullptr;
    pos += next;
  }
  return nullptr;
}

bool RichTextPositions::Build(const char* plain, uint32_t length) {
  pairs_.Free();
  count_ = 0;
  uint32_t pairs = 0;
  for (uint32_t i = 0; i + 1 < length; ++i)
    if (plain[i] == '\r' && plain[i + 1] == '\n') ++pairs;
  if (pairs == 0) return true;
  if (!pairs_.Alloc(size_t{pairs} * 4)) return false;
  for (uint32_t i = 0; i + 1 < length; ++i)
    if (plain[i] == '\r' && plain[i + 1] == '\n') PutU32(pairs_.data() + 4 * count_++, i);
  return true;
}

uint32_t RichTextPositions::Map(uint32_t plain_position) const {
  // The number of pairs whose LF lies before the position (cr + 1 < position).
  uint32_t low = 0, high = count_;
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    if (GetU32(pairs_.data() + 4 * mid) + 1 < plain_position)
      low = mid + 1;
    else
      high = mid;
  }
  return plain_position - low;
}

void RichTextPositions::MapLinkTable(MemSlot* table) const {
  if (count_ == 0) return;
  ByteView view = table->view();
  size_t pos = 0;
  uint32_t start = 0;
  while (view.U32(pos, &start) && start != kLinkTableEnd) {
    ptrdiff_t length = view.TextLength(pos + 4);
    if (length < 0) return;
    PutU32(table->data() + pos, Map(start));
    size_t next = LinkRecordSize(static_cast<size_t>(length));
    if (next > view.size - pos) return;
    pos += next;
  }
}

const char* LinkFileType(const char* target) {
  size_t n = target ? std::strlen(target) : 0;
  if (n >= 4 && target[n - 4] == '.') return target + n - 4;
  return ".htm";
}

}  // namespace tarnix

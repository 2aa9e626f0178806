// The markup parser over arbitrary text: the plain text, the runs and the
// link table stay inside the bounds the parser sizes its blocks by.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wizard/markup.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> text(data, data + size);
  text.push_back('\0');
  size_t length = std::strlen(text.data());

  ParsedMarkup m;
  if (!ParseMarkup(text.data(), &m)) return 0;
  if (m.plain_length() > length || std::strlen(m.plain_text()) != m.plain_length()) std::abort();
  if (m.run_count() > length / 4 + kMarkupTagCount) std::abort();
  ByteView table = m.link_table();
  if (table.size > length + 5) std::abort();
  uint32_t links = 0;
  for (uint32_t i = 0; i < m.run_count(); ++i) {
    const MarkupRun& r = m.run(i);
    if (r.tag >= kMarkupTagCount || r.start > r.end || r.end > m.plain_length()) std::abort();
    if (const char* target = FindLinkTarget(table, r.start)) {
      if (*target == '\0') std::abort();  // empty targets make no record
      (void)LinkFileType(target);
      ++links;
    }
  }
  if ((links == 0) != !m.has_links()) std::abort();

  // The control's positions: never past the plain text, never backwards.
  RichTextPositions positions;
  if (!positions.Build(m.plain_text(), m.plain_length())) return 0;
  uint32_t last = 0;
  for (uint32_t p = 0; p <= m.plain_length(); ++p) {
    uint32_t mapped = positions.Map(p);
    if (mapped > p || mapped < last || mapped - last > 1) std::abort();
    last = mapped;
  }
  MemSlot taken = m.TakeLinkTable();
  positions.MapLinkTable(&taken);
  for (uint32_t i = 0; i < m.run_count(); ++i)
    if (m.run(i).tag == kLinkTag) (void)FindLinkTarget(taken.view(), positions.Map(m.run(i).start));
  return 0;
}

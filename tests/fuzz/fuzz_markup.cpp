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
  return 0;
}

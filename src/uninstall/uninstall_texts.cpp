#include "uninstall/uninstall_texts.h"

#include "common/format_text.h"
#include "common/text.h"

namespace tarnix {

void ProductName(const UninstallData& data, char* out, size_t capacity) {
  const TextSpan& t = data.texts[uninstall::kProductName];
  CopyTextN(out, capacity, t.data ? t.data : "", t.size);
}

void UninstallText(const UninstallData& data, uninstall::TextIndex index, const char* argument, char* out,
                   size_t capacity) {
  char pattern[kLongPathCapacity];
  const TextSpan& t = data.texts[index];
  if (t.size > 0)
    CopyTextN(pattern, sizeof pattern, t.data, t.size);
  else
    CopyText(pattern, sizeof pattern, uninstall::kDefaultTexts[index]);
  char product[kPathCapacity];
  ProductName(data, product, sizeof product);
  FormatText(out, capacity, pattern, argument ? argument : product, 0);
}

}  // namespace tarnix

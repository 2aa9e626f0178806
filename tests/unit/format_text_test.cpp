#include <gtest/gtest.h>

#include "common/format_text.h"

namespace tarnix {
namespace {

TEST(FormatText, OnlyKnownPlaceholdersAreFilled) {
  struct Case {
    const char* pattern;
    const char* out;
  } cases[] = {
      {"Insert disk %d.", "Insert disk 3."},
      {"File %s is newer", "File C:\\a.dll is newer"},
      {"100%% %x %n %s%s", "100% %x %n C:\\a.dllC:\\a.dll"},
      {"%", "%"},
      {"", ""},
  };
  for (const Case& c : cases) {
    char out[128];
    FormatText(out, sizeof out, c.pattern, "C:\\a.dll", 3);
    EXPECT_STREQ(out, c.out);
  }
  char small[6];
  FormatText(small, sizeof small, "abc %s", "defgh", 0);
  EXPECT_STREQ(small, "abc d");
}

}  // namespace
}  // namespace tarnix

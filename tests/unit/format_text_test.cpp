#include <gtest/gtest.h>

#include "common/format_text.h"

#include <string>

#include "common/text.h"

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

namespace tarnix {
namespace {

TEST(AppendNumber, DigitsAndPadding) {
  struct Case {
    unsigned long value;
    int digits;
    const char* out;
  } cases[] = {{0, 1, "0"}, {7, 2, "07"}, {100, 2, "100"}, {42, 3, "042"}, {4294967295ul, 1, "4294967295"}};
  for (const Case& c : cases) {
    char buf[32] = "x";
    EXPECT_TRUE(AppendNumber(buf, sizeof buf, c.value, c.digits));
    EXPECT_EQ(std::string(buf), std::string("x") + c.out);
  }
  char small[4] = "ab";
  EXPECT_FALSE(AppendNumber(small, sizeof small, 123));
  EXPECT_STREQ(small, "ab1");
  char neg[16] = "";
  AppendSignedNumber(neg, sizeof neg, -2147483647l - 1);
  EXPECT_STREQ(neg, "-2147483648");
}

}  // namespace
}  // namespace tarnix

#include "wizard/closing_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tarnix {
namespace {

TEST(ClosingText, UnscramblesTheWholeTextAndCutsItToTheBuffer) {
  char text[kClosingTextCapacity];
  ClosingText(text, sizeof text);
  EXPECT_STREQ(text, "Setup has ended. You can close this window now.");

  char small[6];
  ClosingText(small, sizeof small);
  EXPECT_STREQ(small, "Setup");
  ClosingText(small, 1);
  EXPECT_STREQ(small, "");
}

}  // namespace
}  // namespace tarnix

// GoogleTest entry for the tests that run under Wine with its real registry,
// shell folders and file system.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

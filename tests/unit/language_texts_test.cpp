#include <gtest/gtest.h>

#include "fake_host.h"
#include "package/language_texts.h"
#include "package_writer/package_writer.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

TEST(TextLookup, GroupsIndicesAndEmptyTexts) {
  pw::LanguageInput desc;
  desc.groups[0] = std::vector<std::string>{"a", "", "", "d"};
  desc.groups[9] = std::vector<std::string>{};
  std::vector<std::string> messages(33, "m");
  messages[0] = "Title";
  desc.groups[7] = messages;
  pw::Bytes b = pw::BuildLanguageBlock(desc);
  ByteView v{b.data(), b.size()};
  struct Case {
    int g, i;
    const char* text;
  } cases[] = {
      {0, 0, "a"}, {0, 1, ""}, {0, 3, "d"}, {0, 4, ""},   {9, 0, ""},  {7, 0, "Title"},
      {7, 32, "m"}, {7, 40, ""}, {1, 0, ""}, {10, 0, ""}, {-1, 0, ""}, {0, 65536, "a"},
  };
  for (const Case& c : cases) EXPECT_STREQ(TextOfBlock(v, c.g, c.i), c.text) << c.g << "," << c.i;
  EXPECT_STREQ(TextOfBlock(ByteView{}, 7, 0), "");
}

TEST(ConfirmThenInform, QuestionsAndNotices) {
  pw::LanguageInput desc;
  std::vector<std::string> m(20);
  m[0] = "Caption";
  m[13] = "Stop?";
  m[15] = "Stopped.";
  desc.groups[7] = m;
  pw::Bytes b = pw::BuildLanguageBlock(desc);
  testing::FakeHost host;
  SetupState s;
  s.host = &host;
  s.current_block = b.data();
  s.current_block_size = b.size();

  // An empty question counts as yes and shows only the notice.
  EXPECT_TRUE(ConfirmThenInform(s, 14, 15));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Stopped.");
  EXPECT_EQ(host.boxes[0].type, 0x40u);
  EXPECT_EQ(host.boxes[0].caption, "Caption");

  host.boxes.clear();
  host.answers = {kIdNo};
  EXPECT_FALSE(ConfirmThenInform(s, 13, 15));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].type, 0x24u);

  host.boxes.clear();
  host.answers = {0};  // a box that could not be shown is not a yes
  EXPECT_FALSE(ConfirmThenInform(s, 13, 0));
  host.answers = {kIdYes};
  EXPECT_TRUE(ConfirmThenInform(s, 13, 0));
  EXPECT_EQ(host.boxes.size(), 2u);
}

}  // namespace
}  // namespace tarnix

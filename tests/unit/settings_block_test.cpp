#include <gtest/gtest.h>

#include "package/settings_block.h"
#include "package_fixture.h"

namespace tarnix {
namespace {

namespace pw = package_writer;
using testing::BasicChunks;
using testing::LoaderTest;

// A template head of 56 bytes with count body records after it.
pw::Bytes Template(uint16_t count, uint32_t side_width) {
  pw::Bytes t(56, 0);
  pw::Set32(t, 16, side_width);
  t[44] = static_cast<uint8_t>(count);
  pw::Set32(t, 48, 56);
  for (uint16_t i = 0; i < count; ++i) {
    pw::Bytes r(32, 0);
    r[0] = 1;
    r[2] = static_cast<uint8_t>(10 + i);
    t.insert(t.end(), r.begin(), r.end());
  }
  return t;
}

TEST_F(LoaderTest, TemplatesButtonsAndBackgroundSettings) {
  pw::SettingsInput desc;
  desc.flags = 0x0E;
  desc.second_flags = 0x3;
  pw::Bytes buttons(64, 0);  // two button records at 170
  pw::Bytes welcome = Template(2, 120);
  desc.data_area = buttons;
  desc.data_area.insert(desc.data_area.end(), welcome.begin(), welcome.end());
  desc.template_slots[0] = 170 + 64;
  desc.template_slots[10] = 5;  // whatever is stored here is ignored
  pw::Bytes block = pw::BuildSettingsBlock(desc);
  pw::Set32(block, 92, 2);
  pw::Set32(block, 96, 170);
  for (int i = 100; i < 126; ++i) block[i] = 0xA5;  // unread bytes

  auto chunks = BasicChunks();
  chunks[0].content = block;
  chunks[2].content = pw::BuildBackgroundSettings(0x111111, 0x222222, 0x100);
  ASSERT_TRUE(Load(pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(4, 0))));

  EXPECT_EQ(SettingsFlags(state), 0x0Eu);
  EXPECT_EQ(SettingsSecondFlags(state), 0x3u);
  EXPECT_EQ(WizardWidth(state), 480);
  EXPECT_EQ(ButtonBarHeight(state), 40);
  uint32_t count = 0;
  EXPECT_EQ(ButtonRecords(state, &count).data, state.package.settings.data() + 170);
  EXPECT_EQ(count, 2u);
  ByteView page = TemplateFor(state, 0);
  ASSERT_EQ(page.data, state.package.settings.data() + 234);
  EXPECT_EQ(page.U32Or0(page_template::kSideWidth), 120u);
  ByteView records = TemplateRecords(page, false, &count);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(records.U16Or0(32 + 2), 11);
  EXPECT_EQ(TemplateFor(state, 1).data, nullptr);

  ByteView closing = TemplateFor(state, 10);
  EXPECT_EQ(closing.data, BuiltInTemplate().data);
  records = TemplateRecords(closing, false, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(records.U16Or0(0), 15);
  EXPECT_EQ(records.U16Or0(2), 100);
  EXPECT_EQ(records.U32Or0(4), 0x50000844u);
  EXPECT_EQ(records.U32Or0(24), 0xFFFFu);
  EXPECT_EQ(closing.U32Or0(page_template::kBodyColour), 0x00FFFFFFu);

  EXPECT_EQ(TitleShadowColour(state), 0x111111u);
  EXPECT_EQ(TitleColour(state), 0x222222u);
  EXPECT_TRUE(TitleRightAligned(state));
}

TEST_F(LoaderTest, TemplatesThatBreakTheLayoutAreUnreadable) {
  pw::Bytes too_many = Template(3, 0);
  too_many[44] = 9;  // nine records announced, three there
  pw::Bytes short_head(30, 0);
  for (const pw::Bytes& page : {too_many, short_head}) {
    pw::SettingsInput desc;
    desc.data_area = page;
    desc.template_slots[2] = 170;
    auto chunks = BasicChunks();
    chunks[0].content = pw::BuildSettingsBlock(desc);
    EXPECT_FALSE(Load(pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(4, 0))));
  }
  pw::Bytes block = pw::BuildSettingsBlock({});
  pw::Set32(block, 92, 4);  // four button records in a block without them
  pw::Set32(block, 96, 170);
  auto chunks = BasicChunks();
  chunks[0].content = block;
  EXPECT_FALSE(Load(pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(4, 0))));
}

}  // namespace
}  // namespace tarnix

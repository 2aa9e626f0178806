#include "package_writer/page_template_writer.h"

#include <gtest/gtest.h>

#include "package/settings_block.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

TEST(PageTemplateWriter, RecordsAndOffsetsAsTheReaderFindsThem) {
  pw::SettingsInput settings;
  pw::ControlInput button;
  button.type = pw::kPushButton;
  button.id = 1;
  pw::SetButtonBar(settings, {button, button});

  pw::PageTemplateInput page;
  page.flags = 0x900;
  page.header_height = 58;
  pw::ControlInput text;
  text.type = pw::kRichText;
  text.id = 1000;
  text.style = 0x50000844;
  text.extended_style = 0x200;
  text.options = pw::kRichTextEditLook;
  text.left = -3;
  text.top = 8;
  text.right = 0xFFFF;
  text.bottom = 40;
  pw::ControlInput title = text;
  title.id = 1046;
  page.body = {text, text, text};
  page.header = {title};
  pw::SetPageTemplate(settings, 3, page);
  pw::SetPageTemplate(settings, 10, page);  // the program's own slot stays free

  pw::Bytes block = pw::BuildSettingsBlock(settings);
  ByteView b{block.data(), block.size()};
  EXPECT_EQ(b.U32Or0(92), 2u);
  EXPECT_EQ(b.U32Or0(96), 170u);
  ASSERT_EQ(b.U32Or0(126 + 4 * 3), 170u + 64);
  EXPECT_EQ(b.U32Or0(126 + 4 * 10), 0u);
  EXPECT_EQ(block.size(), 170u + 64 + 56 + 4 * 32);

  ByteView t{block.data() + 234, block.size() - 234};
  ASSERT_TRUE(CheckPageTemplate(t));
  EXPECT_EQ(t.U32Or0(page_template::kFlags), 0x900u);
  EXPECT_EQ(t.U32Or0(page_template::kBodyColour), pw::kUnset);
  EXPECT_EQ(t.U32Or0(page_template::kBodyRecords), 56u);
  EXPECT_EQ(t.U32Or0(page_template::kHeaderRecords), 56u + 96);
  uint32_t count = 0;
  ByteView body = TemplateRecords(t, false, &count);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(body.U16Or0(0), 15);
  EXPECT_EQ(body.U16Or0(2), 1000);
  EXPECT_EQ(body.U32Or0(4), 0x50000844u);
  EXPECT_EQ(body.U32Or0(8), 0x200u);
  EXPECT_EQ(body.U32Or0(12), 1u);
  EXPECT_EQ(static_cast<int32_t>(body.U32Or0(16)), -3);
  EXPECT_EQ(body.U32Or0(24), 0xFFFFu);
  ByteView header = TemplateRecords(t, true, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(header.U16Or0(2), 1046);

  // A template without header records stores no header offset.
  page.header.clear();
  pw::Bytes bare = pw::BuildPageTemplate(page);
  EXPECT_EQ(bare.size(), 56u + 96);
  EXPECT_EQ(ByteView({bare.data(), bare.size()}).U32Or0(52), 0u);
}

}  // namespace
}  // namespace tarnix

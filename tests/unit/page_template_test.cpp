#include <gtest/gtest.h>

#include "wizard/page_template.h"

#include "common/display_scale.h"

#include <vector>

#include "package/settings_block.h"

namespace tarnix {
namespace {

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { PutU32(b.data() + at, v); }

std::vector<uint8_t> Record(uint16_t type, uint16_t id, int32_t l, int32_t t, int32_t r, int32_t b) {
  std::vector<uint8_t> rec(32, 0);
  PutU16(rec.data(), type);
  PutU16(rec.data() + 2, id);
  Put32(rec, 4, 0x50010000);
  Put32(rec, 8, 0x200);
  Put32(rec, 12, kEditLook);
  Put32(rec, 16, static_cast<uint32_t>(l));
  Put32(rec, 20, static_cast<uint32_t>(t));
  Put32(rec, 24, static_cast<uint32_t>(r));
  Put32(rec, 28, static_cast<uint32_t>(b));
  return rec;
}

TEST(PageTemplate, ControlRecordsAreReadOnlyWhereTheyFit) {
  std::vector<uint8_t> records = Record(2, 1004, 10, 20, 110, 45);
  std::vector<uint8_t> second = Record(15, 100, -5, 8, 0xFFFF, 0xFFFF);
  records.insert(records.end(), second.begin(), second.end());
  ByteView view{records.data(), records.size()};

  ControlRecord r{};
  ASSERT_TRUE(ReadControlRecord(view, 0, &r));
  EXPECT_EQ(r.type, 2);
  EXPECT_EQ(r.id, 1004);
  EXPECT_EQ(r.style, 0x50010000u);
  EXPECT_EQ(r.ex_style, 0x200u);
  EXPECT_EQ(r.options, kEditLook);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 45);
  ASSERT_TRUE(ReadControlRecord(view, 1, &r));
  EXPECT_EQ(r.left, -5);
  EXPECT_EQ(r.right, kFillPage);

  ControlRecord untouched{};
  untouched.id = 7;
  for (uint32_t index : {2u, 0x08000000u, 0xFFFFFFFFu}) {  // past the end; index * 32 wraps in 32 bits
    EXPECT_FALSE(ReadControlRecord(view, index, &untouched)) << index;
  }
  EXPECT_FALSE(ReadControlRecord(ByteView{records.data(), 63}, 1, &untouched));  // cut short
  EXPECT_FALSE(ReadControlRecord(ByteView{}, 0, &untouched));
  EXPECT_EQ(untouched.id, 7);

  // The built-in closing-page template through the settings block's reader.
  uint32_t count = 0;
  ByteView builtin = TemplateRecords(BuiltInTemplate(), false, &count);
  ASSERT_EQ(count, 1u);
  ASSERT_TRUE(ReadControlRecord(builtin, 0, &r));
  EXPECT_EQ(r.type, control_type::kRichText);
  EXPECT_EQ(r.id, 100);
  EXPECT_EQ(r.style, 0x50000844u);
  PixelRect rect = ControlRectangle(r, 490, 348, 48);
  EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.width, rect.height}), (std::vector<int>{8, 8, 474, 290}));
}

TEST(PageTemplate, ClassesAndRectanglesOfRecords) {
  struct ClassCase {
    uint16_t type;
    const char* rich20;
    const char* rich10;
  } classes[] = {
      {0, nullptr, nullptr},        {1, "STATIC", "STATIC"},  {2, "EDIT", "EDIT"},
      {3, "BUTTON", "BUTTON"},      {4, "BUTTON", "BUTTON"},  {5, "BUTTON", "BUTTON"},
      {6, "BUTTON", "BUTTON"},      {7, nullptr, nullptr},    {11, nullptr, nullptr},
      {12, "msctls_progress32", "msctls_progress32"},         {13, nullptr, nullptr},
      {14, nullptr, nullptr},       {15, "RichEdit20A", "RICHEDIT"},
      {16, "SysTreeView32", "SysTreeView32"}, {17, "LISTBOX", "LISTBOX"}, {18, "COMBOBOX", "COMBOBOX"},
      {19, nullptr, nullptr},
      {0xFFFF, nullptr, nullptr},
  };
  for (const ClassCase& c : classes) {
    const char* a = ControlClassName(c.type, true);
    const char* b = ControlClassName(c.type, false);
    EXPECT_STREQ(a ? a : "(none)", c.rich20 ? c.rich20 : "(none)") << c.type;
    EXPECT_STREQ(b ? b : "(none)", c.rich10 ? c.rich10 : "(none)") << c.type;
  }

  struct RectCase {
    int32_t l, t, r, b;
    int w, h, bar;
    std::vector<int> rect;
  } rects[] = {
      {8, 8, 0xFFFF, 0xFFFF, 490, 348, 48, {8, 8, 474, 290}},   // fills the page whatever its panels
      {120, 70, 0xFFFF, 5, 490, 348, 48, {120, 70, 474, 290}},  // only right decides
      {10, 20, 110, 45, 490, 348, 48, {10, 20, 100, 25}},
      {50, 50, 40, 30, 490, 348, 48, {50, 50, -10, -20}},      // inverted edges give what they give
      {0, 0, 0xFFFE, 0x10000, 0, 0, 0, {0, 0, 0xFFFE, 0x10000}},
      {INT32_MIN, 0, INT32_MAX, 0, 490, 348, 48, {INT32_MIN, 0, -1, 0}},  // wraps, no overflow
  };
  for (const RectCase& c : rects) {
    ControlRecord r{};
    r.left = c.l, r.top = c.t, r.right = c.r, r.bottom = c.b;
    PixelRect p = ControlRectangle(r, c.w, c.h, c.bar);
    EXPECT_EQ((std::vector<int>{p.x, p.y, p.width, p.height}), c.rect) << c.l << "," << c.t;
  }
}

TEST(PageTemplate, HeadAndPanelLayout) {
  std::vector<uint8_t> page(56, 0);
  for (uint32_t i = 0; i < 11; ++i) Put32(page, 4 * i, 0x1000 + i);
  Put32(page, 16, 164);
  Put32(page, 28, static_cast<uint32_t>(-3));
  TemplateHead h{};
  ASSERT_TRUE(ReadTemplateHead(ByteView{page.data(), page.size()}, &h));
  EXPECT_EQ(h.flags, 0x1000u);
  EXPECT_EQ(h.body_colour, 0x1001u);
  EXPECT_EQ(h.body_text_colour, 0x1002u);
  EXPECT_EQ(h.edit_colour, 0x1003u);
  EXPECT_EQ(h.side_width, 164);
  EXPECT_EQ(h.side_colour, 0x1005u);
  EXPECT_EQ(h.side_bitmap, 0x1006u);
  EXPECT_EQ(h.header_height, -3);
  EXPECT_EQ(h.header_colour, 0x1008u);
  EXPECT_EQ(h.header_text_colour, 0x1009u);
  EXPECT_EQ(h.header_bitmap, 0x100Au);
  EXPECT_FALSE(ReadTemplateHead(ByteView{page.data(), 55}, &h));
  EXPECT_FALSE(ReadTemplateHead(ByteView{}, &h));
  ASSERT_TRUE(ReadTemplateHead(BuiltInTemplate(), &h));
  EXPECT_EQ(h.body_colour, 0x00FFFFFFu);
  EXPECT_EQ(h.header_text_colour, kUnsetColour);

  using R = std::vector<int>;
  auto v = [](const PixelRect& p) { return R{p.x, p.y, p.width, p.height}; };
  struct LayoutCase {
    int side, header;
    R bar, side_rect, header_rect, body;
  } layouts[] = {
      {164, 58, {0, 300, 490, 48}, {0, 0, 164, 300}, {164, 0, 326, 58}, {164, 58, 326, 242}},
      {0, 58, {0, 300, 490, 48}, {0, 0, 0, 0}, {0, 0, 490, 58}, {0, 58, 490, 242}},
      {164, 0, {0, 300, 490, 48}, {0, 0, 164, 300}, {0, 0, 0, 0}, {164, 0, 326, 300}},
      {0, 0, {0, 300, 490, 48}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 490, 300}},
  };
  for (const LayoutCase& c : layouts) {
    PanelLayout p = ComputePanelLayout(490, 348, 48, c.side, c.header);
    EXPECT_EQ(v(p.button_bar), c.bar) << c.side << "/" << c.header;
    EXPECT_EQ(v(p.side), c.side_rect) << c.side << "/" << c.header;
    EXPECT_EQ(v(p.header), c.header_rect) << c.side << "/" << c.header;
    EXPECT_EQ(v(p.body), c.body) << c.side << "/" << c.header;
  }
}

TEST(DisplayScale, LengthsAndRectanglesFollowTheDpi) {
  struct Case {
    int v, dpi, want;
  };
  for (const Case& c : std::vector<Case>{{326, 96, 326},
                                         {326, 144, 489},
                                         {401, 144, 602},   // 601.5 rounds up
                                         {-11, 144, -17},   // a font height: halves away from zero
                                         {-11, 120, -14},   // 13.75
                                         {23, 192, 46},
                                         {0, 144, 0},
                                         {0x7FFFFFFF, 960, 0x7FFFFFFF}}) {  // saturates
    EXPECT_EQ(ScalePixels(c.v, c.dpi), c.want) << c.v << " at " << c.dpi;
  }
  EXPECT_EQ(ScaleDpiFor(72), 96);  // never smaller than made
  EXPECT_EQ(ScaleDpiFor(144), 144);
  EXPECT_EQ(ScaleDpiFor(100000), 960);
  // Panels that meet keep meeting: the edges are scaled, not the sizes.
  PanelLayout p = ComputePanelLayout(497, 360, 46, 164, 0);
  PixelRect side = ScaleRect(p.side, 150), body = ScaleRect(p.body, 150), bar = ScaleRect(p.button_bar, 150);
  EXPECT_EQ(side.x + side.width, body.x);
  EXPECT_EQ(body.y + body.height, bar.y);
  EXPECT_EQ(bar.x + bar.width, ScalePixels(497, 150));
  PixelRect next = ScaleRect(PixelRect{326, 326, 75, 23}, 144);
  EXPECT_EQ(next.x, 489);
  EXPECT_EQ(next.width, 113);
  EXPECT_EQ(next.height, 35);
}

}  // namespace
}  // namespace tarnix

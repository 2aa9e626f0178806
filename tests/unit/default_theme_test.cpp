// The default theme as the program reads it: its chunks go through the real
// loader, and the templates, pictures and texts are checked on what loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/install_result.h"
#include "package/language_texts.h"
#include "package/settings_block.h"
#include "package_fixture.h"
#include "package_writer/default_theme.h"
#include "package_writer/page_pictures.h"

namespace tarnix {
namespace {

namespace pw = package_writer;
using testing::LoaderTest;

struct Rect {
  int32_t left, top, right, bottom;
};

struct Record {
  uint16_t type, id;
  uint32_t style, options;
  Rect rect;
};

std::vector<Record> Records(ByteView records, uint32_t count) {
  std::vector<Record> out;
  for (uint32_t i = 0; i < count; ++i) {
    ByteView r{records.data + 32 * i, 32};
    out.push_back({r.U16Or0(0), r.U16Or0(2), r.U32Or0(4), r.U32Or0(12),
                   {static_cast<int32_t>(r.U32Or0(16)), static_cast<int32_t>(r.U32Or0(20)),
                    static_cast<int32_t>(r.U32Or0(24)), static_cast<int32_t>(r.U32Or0(28))}});
  }
  return out;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Width and height of the packed DIB of bitmap number n; false when the
// table or the bitmap does not hold together.
bool BitmapSize(const MemSlot& table, uint32_t n, int32_t* width, int32_t* height) {
  ByteView t{table.data(), table.size()};
  uint32_t count = t.U32Or0(0);
  if (n == 0 || n > count) return false;
  uint32_t at = t.U32Or0(4 * n);
  ByteView dib{t.data + at, at <= t.size ? t.size - at : 0};
  if (dib.U32Or0(0) != 40 || dib.U16Or0(14) != 24) return false;
  *width = static_cast<int32_t>(dib.U32Or0(4));
  *height = static_cast<int32_t>(dib.U32Or0(8));
  size_t stride = (static_cast<size_t>(*width) * 3 + 3) & ~size_t{3};
  return *width > 0 && *height > 0 && dib.Has(40, stride * *height);
}

class ThemeTest : public LoaderTest {
 protected:
  void LoadTheme(const pw::ThemeOptions& options) {
    pw::Theme theme = pw::DefaultTheme(options);
    pw::LanguageInput language;
    language.product_name = "Nimbus Draw";
    language.page_sequence = {0, 1, 2, 3, 4, 5, 6};
    pw::ApplyEnglishTexts(language, "Nimbus Draw");
    std::vector<pw::Chunk> chunks = {
        {5173, pw::BuildSettingsBlock(theme.settings), pw::Packing::kZlib},
        {5174, theme.page_images, pw::Packing::kZlib},
        {5176, theme.title, pw::Packing::kStored},
        {5181, theme.background_settings, pw::Packing::kStored},
        {5182, pw::BuildLanguageBlock(language), pw::Packing::kZlib},
        {5178, pw::BuildFileList({}), pw::Packing::kZlib},
    };
    ASSERT_TRUE(Load(pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(4, 0))));
  }
  std::string Text(int g, int i) { return GetText(state, g, i); }
};

TEST_F(ThemeTest, SettingsFontsAndBackgroundLoad) {
  pw::ThemeOptions options;
  options.title = "Nimbus Draw 3";
  LoadTheme(options);
  EXPECT_EQ(SettingsFlags(state), 0x6u);  // full screen, gradient
  EXPECT_EQ(SettingsSecondFlags(state) & 0x1, 0x1u);
  EXPECT_EQ(BackgroundColour(state), options.top_colour);
  EXPECT_EQ(GradientColour(state), options.bottom_colour);

  ByteView font = DialogFont(state);
  ASSERT_EQ(font.size, 60u);
  EXPECT_EQ(static_cast<int32_t>(font.U32Or0(0)), -11);  // 8 points at 96 DPI
  EXPECT_STREQ(reinterpret_cast<const char*>(font.data + 28), "Tahoma");

  ASSERT_TRUE(HasBackgroundSettings(state));
  EXPECT_EQ(TitleColour(state), options.title_colour);
  EXPECT_EQ(TitleShadowColour(state), options.shadow_colour);
  EXPECT_FALSE(TitleRightAligned(state));
  ByteView title_font = TitleFont(state);
  ASSERT_EQ(title_font.size, 60u);
  EXPECT_EQ(static_cast<int32_t>(title_font.U32Or0(0)), -options.title_height);
  EXPECT_STREQ(reinterpret_cast<const char*>(state.package.title.data()), "Nimbus Draw 3");

  uint32_t count = 0;
  std::vector<Record> buttons = Records(ButtonRecords(state, &count), count);
  ASSERT_EQ(count, 3u);
  std::set<uint16_t> ids;
  for (const Record& b : buttons) {
    ids.insert(b.id);
    EXPECT_EQ(b.type, 3);
    EXPECT_GE(b.rect.top, 2) << "under the etched line";
    EXPECT_LE(b.rect.bottom, ButtonBarHeight(state));
    EXPECT_LE(b.rect.right, WizardWidth(state));
    for (const Record& other : buttons)
      if (&other != &b) EXPECT_FALSE(Overlap(b.rect, other.rect)) << b.id << " " << other.id;
  }
  EXPECT_EQ(ids, (std::set<uint16_t>{1, 2, 1045}));
}

TEST_F(ThemeTest, WindowedThemeHasNoBackdrop) {
  pw::ThemeOptions options;
  options.full_screen = false;
  LoadTheme(options);
  EXPECT_EQ(SettingsFlags(state) & 0x6, 0u);
  EXPECT_EQ(state.package.title.size(), 0u);  // no title chunk without a title
}

// Every page type has a template; every control has a class and lies inside
// its panel without touching another; the fixed ids a page needs are there
// with the right kind of control; the pictures fit their panels and keep
// clear of the header's texts.
TEST_F(ThemeTest, EveryPageIsLaidOutInsideItsPanels) {
  LoadTheme({});
  const int32_t W = WizardWidth(state), H = WizardHeight(state), B = ButtonBarHeight(state);
  struct Expected {
    int page;
    bool outer;  // side panel instead of header
    std::vector<std::pair<uint16_t, uint16_t>> controls;  // id, type
  };
  const Expected pages[] = {
      {0, true, {{1000, 15}, {1001, 1}, {1002, 1}, {1003, 1}}},
      {1, false, {{1000, 1}, {1002, 15}, {1003, 1}}},
      {2, false, {{1000, 1}, {1001, 15}, {1002, 5}, {1003, 5}}},
      {3, false, {{1000, 1}, {1001, 1}, {1004, 2}, {1005, 3}, {1016, 1}, {1017, 1}, {1018, 1}, {1019, 1}}},
      {4, false, {{1000, 1}, {1001, 15}}},
      {5, false, {{1000, 1}, {1008, 1}, {1009, 12}, {1010, 1}}},
      {6, true, {{1000, 15}, {1001, 1}, {1002, 1}, {1014, 3}, {1015, 4}}},
  };
  const std::set<uint16_t> kClasses = {1, 2, 3, 4, 5, 6, 12, 15};
  for (const Expected& e : pages) {
    SCOPED_TRACE("page " + std::to_string(e.page));
    ByteView page = TemplateFor(state, e.page);
    ASSERT_NE(page.data, nullptr);
    ASSERT_TRUE(CheckPageTemplate(page));
    const int32_t S = static_cast<int32_t>(page.U32Or0(page_template::kSideWidth));
    const int32_t D = static_cast<int32_t>(page.U32Or0(page_template::kHeaderHeight));
    EXPECT_EQ(S != 0, e.outer);
    EXPECT_EQ(D == 0, e.outer);

    for (bool header : {false, true}) {
      uint32_t count = 0;
      std::vector<Record> records = Records(TemplateRecords(page, header, &count), count);
      const Rect panel = header ? Rect{0, 0, W - S, D} : Rect{0, 0, W - S, H - B - D};
      for (const Record& r : records) {
        SCOPED_TRACE("control " + std::to_string(r.id));
        EXPECT_TRUE(kClasses.count(r.type));
        EXPECT_LT(r.rect.left, r.rect.right);
        EXPECT_LT(r.rect.top, r.rect.bottom);
        EXPECT_GE(r.rect.left, panel.left + 8);
        EXPECT_GE(r.rect.top, panel.top + 4);
        EXPECT_LE(r.rect.right, panel.right - 8);
        EXPECT_LE(r.rect.bottom, panel.bottom - 2);
        EXPECT_EQ(r.style & 0x50000000u, 0x50000000u) << "visible child";
        for (const Record& other : records)
          if (&other != &r) EXPECT_FALSE(Overlap(r.rect, other.rect)) << "with " << other.id;
      }
      if (header) {
        std::set<uint16_t> ids;
        for (const Record& r : records) ids.insert(r.id);
        const std::set<uint16_t> expected =
            e.outer ? std::set<uint16_t>() : std::set<uint16_t>({1046, 1047});
        EXPECT_EQ(ids, expected);
        int32_t bw = 0, bh = 0;
        if (!e.outer) {
          ASSERT_TRUE(BitmapSize(state.package.page_images, page.U32Or0(page_template::kHeaderBitmap), &bw, &bh));
          ASSERT_EQ(page.U32Or0(page_template::kFlags) & 0xA00u, 0xA00u);  // centred, right
          int32_t v = (D - bh) / 2, x = (W - S) - bw - (v > 0 ? v : 0);
          EXPECT_GE(v, 0);
          EXPECT_LE(v + bh, D - 2) << "clear of the etched line";
          for (const Record& r : records) EXPECT_LE(r.rect.right, x - 4) << r.id;
        }
      } else {
        for (const auto& [id, type] : e.controls) {
          const uint16_t wanted = id;
          auto it = std::find_if(records.begin(), records.end(),
                                 [wanted](const Record& r) { return r.id == wanted; });
          ASSERT_NE(it, records.end()) << "control " << id;
          EXPECT_EQ(it->type, type) << "control " << id;
          if (type == 15 && (it->style & 0x00010000))  // a box that takes the focus
            EXPECT_EQ(it->options & 1, 1u) << "edit look for " << id;
        }
      }
    }
    if (e.outer) {
      int32_t bw = 0, bh = 0;
      ASSERT_TRUE(BitmapSize(state.package.page_images, page.U32Or0(page_template::kSideBitmap), &bw, &bh));
      EXPECT_EQ(bw, S);
      EXPECT_EQ(bh, H - B);
    }
  }
  // The licence's radio buttons are one group; the finish page's box checks itself.
  uint32_t count = 0;
  std::vector<Record> licence = Records(TemplateRecords(TemplateFor(state, 2), false, &count), count);
  for (const Record& r : licence)
    if (r.id == 1002) EXPECT_EQ(r.style & 0x0002000Fu, 0x00020009u);
  std::vector<Record> finish = Records(TemplateRecords(TemplateFor(state, 6), false, &count), count);
  for (const Record& r : finish)
    if (r.id == 1015) EXPECT_EQ(r.style & 0xFu, 0x3u);
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

size_t Count(const std::string& s, char c) { return static_cast<size_t>(std::count(s.begin(), s.end(), c)); }

TEST_F(ThemeTest, EveryTextThePagesAndMessagesReadIsThere) {
  LoadTheme({});
  for (int page = 0; page <= 6; ++page) {
    EXPECT_FALSE(Text(page, 0).empty()) << "title of page " << page;
    EXPECT_FALSE(Text(page, 2).empty()) << "first text of page " << page;
  }
  for (int page = 1; page <= 5; ++page) EXPECT_FALSE(Text(page, 1).empty()) << "subtitle " << page;
  EXPECT_FALSE(Text(2, 4).empty());
  EXPECT_FALSE(Text(2, 5).empty());
  EXPECT_EQ(Text(1, 3), "") << "the information page keeps Next's caption";
  for (int i : {6, 7, 8}) EXPECT_FALSE(Text(3, i).empty());
  EXPECT_TRUE(Contains(Text(3, 8), "%d"));
  EXPECT_TRUE(Contains(Text(4, 3), "%s"));
  for (int i : {3, 4, 5, 6, 7, 8}) EXPECT_FALSE(Text(6, i).empty()) << "finish text " << i;
  EXPECT_TRUE(Contains(Text(6, 5), "%s"));
  EXPECT_EQ(Text(6, 9), "") << "a text here asks for a restart every time";

  EXPECT_EQ(Text(7, 0), "Nimbus Draw Setup");
  const int fixed[] = {1, 4, 6, 7, 11, 13, 14, 15, 28, 29, 30, 31, 32, 33, 34, 35};
  const int results[] = {kResultBadFolder,        kResultLowSpace,   kResultNoMemory,
                         kResultCancelled,        kResultPackageUnopenable,
                         kResultTempFileFailed,   kResultReadFailed, kResultWriteFailed,
                         kResultBadData,          kResultNotPlaced,  kResultInvalidData};
  for (int i : fixed) EXPECT_FALSE(Text(7, i).empty()) << "message " << i;
  for (int i : results) EXPECT_FALSE(Text(7, i).empty()) << "result " << i;
  // Where the program fills in the message argument the text has one "%s".
  const std::set<int> with_argument = {12, 16, 17, 18, 19, 21, 22, 29, 30, 32, 35};
  for (int i = 0; i < 40; ++i) {
    std::string m = Text(7, i);
    SCOPED_TRACE("message " + std::to_string(i));
    EXPECT_EQ(m.find('<'), std::string::npos) << "message boxes show markup as it is";
    if (with_argument.count(i)) {
      EXPECT_EQ(Count(m, '%'), 1u);
      EXPECT_TRUE(Contains(m, "%s"));
    } else if (i == 28) {
      EXPECT_EQ(m.find('%'), m.rfind('%'));
      EXPECT_TRUE(Contains(m, "%d"));
    } else {
      EXPECT_EQ(Count(m, '%'), 0u);
    }
  }
  const char* buttons[] = {"< &Back", "&Next >", "Cancel", "&Install", "&Finish", "Cancel", "&Restart now"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Text(8, i), buttons[i]);
}

TEST(EnglishTexts, ExplicitTextsStayAndGapsAreFilled) {
  pw::LanguageInput language;
  language.groups[7] = std::vector<std::string>{"Custom Setup", "", ""};
  language.groups[0] = std::vector<std::string>(12, "");
  (*language.groups[0])[11] = "extra";
  language.groups[9] = std::vector<std::string>{"untouched"};
  pw::ApplyEnglishTexts(language, "Nimbus");
  EXPECT_EQ((*language.groups[7])[0], "Custom Setup");
  EXPECT_EQ((*language.groups[7])[1], "Select the folder into which Setup should install Nimbus:");
  EXPECT_EQ(language.groups[7]->size(), 39u);
  EXPECT_EQ((*language.groups[0])[0], "Welcome");
  EXPECT_EQ((*language.groups[0])[11], "extra");
  EXPECT_EQ((*language.groups[8])[1], "&Next >");
  // The texts of the choice pages: an explicit one stays, the rest is English.
  EXPECT_EQ((*language.groups[9])[0], "untouched");
  EXPECT_EQ((*language.groups[9])[1], "Which components should be installed?");
}

TEST(PagePictures, DibLayoutAndGradientRows) {
  pw::Picture p;
  p.width = 5;
  p.height = 2;
  for (int i = 0; i < 10; ++i) p.rgb.insert(p.rgb.end(), {uint8_t(i), 0x80, 0xFF});
  pw::Bytes dib = pw::PackedDib(p);
  ASSERT_EQ(dib.size(), 40u + 2 * 16);  // rows padded to 16 bytes
  ByteView v{dib.data(), dib.size()};
  EXPECT_EQ(v.U32Or0(4), 5u);
  EXPECT_EQ(v.U32Or0(8), 2u);  // positive: bottom-up
  EXPECT_EQ(dib[40], 0xFF);    // blue first
  EXPECT_EQ(dib[42], 5);       // the bottom row (pixel 5) is stored first
  pw::Bytes file = pw::BitmapFile(p);
  EXPECT_EQ(file[0], 'B');
  ByteView header{file.data(), file.size()};
  EXPECT_EQ(header.U32Or0(10), 54u);

  EXPECT_EQ(pw::GradientRowColour(0x00FF8000, 0x000080FF, 0, 600), 0x00FF8000u);
  EXPECT_EQ(pw::GradientRowColour(0x00FF8000, 0x000080FF, 600, 600), 0x000080FFu);
  EXPECT_EQ(pw::GradientRowColour(0x00FF8000, 0x000080FF, 700, 600), 0x000080FFu);
  // Row 300 of 600: a quarter of the way, truncated toward zero per channel.
  EXPECT_EQ(pw::GradientRowColour(0x00FF8000, 0x000080FF, 300, 600), 0x00C0803Fu);

  pw::Picture side = pw::SidePicture(164, 314);
  EXPECT_EQ(side.rgb, pw::SidePicture(164, 314).rgb) << "the same bytes every time";
}

}  // namespace
}  // namespace tarnix

#include "package_writer/manifest_theme.h"

#include <gtest/gtest.h>

namespace package_writer {
namespace {

toml::table Parse(const char* text) { return toml::parse(text); }

uint32_t U32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(ManifestTheme, ThemeTableMakesTheLookChunks) {
  std::vector<Chunk> chunks;
  std::string error;
  ASSERT_TRUE(AddThemeChunks(Parse(R"(
      [theme]
      full_screen = true
      top_colour = "#1040a0"
      bottom_colour = 0x200800
      title = "Nimbus"
      title_colour = "#FFCC00"
    )"), &chunks, &error)) << error;
  ASSERT_EQ(chunks.size(), 4u);
  EXPECT_EQ(chunks[0].id, 5173);
  EXPECT_EQ(U32(chunks[0].content, 0), 0x6u);
  EXPECT_EQ(U32(chunks[0].content, 4), 0x00A04010u);  // "#RRGGBB" becomes 0x00BBGGRR
  EXPECT_EQ(U32(chunks[0].content, 8), 0x00200800u);
  EXPECT_EQ(chunks[1].id, 5174);
  EXPECT_EQ(chunks[2].id, 5176);
  EXPECT_EQ(chunks[2].content, (Bytes{'N', 'i', 'm', 'b', 'u', 's', 0}));
  EXPECT_EQ(chunks[3].id, 5181);
  EXPECT_EQ(U32(chunks[3].content, 4), 0x0000CCFFu);

  chunks.clear();
  ASSERT_TRUE(AddThemeChunks(Parse("[theme]\nfull_screen = false\n"), &chunks, &error));
  EXPECT_EQ(U32(chunks[0].content, 0), 0u);
  EXPECT_EQ(chunks.size(), 3u) << "no title chunk without a title";

  chunks.clear();
  ASSERT_TRUE(AddThemeChunks(Parse("volumes = []\n"), &chunks, &error));
  EXPECT_EQ(chunks.size(), 2u) << "without [theme] the bare settings stay";
}

TEST(ManifestTheme, BadValuesAreReported) {
  for (const char* bad : {"[theme]\ntop_colour = \"#12345\"\n", "[theme]\ntop_colour = \"#12345G\"\n",
                          "[theme]\nbottom_colour = 0x1000000\n", "[theme]\ntitle_height = 0\n",
                          "[theme]\nshadow_colour = true\n"}) {
    std::vector<Chunk> chunks;
    std::string error;
    EXPECT_FALSE(AddThemeChunks(Parse(bad), &chunks, &error)) << bad;
    EXPECT_NE(error.find("[theme]"), std::string::npos) << bad;
  }
}

TEST(ManifestTheme, EnglishTextsWithExplicitOverrides) {
  LanguageSpec plain;
  plain.product_name = "Nimbus";
  ApplyManifestTexts(Parse("folder = 'C:\\\\x'\n"), &plain);
  EXPECT_FALSE(plain.groups[7].has_value()) << "no English unless asked";

  LanguageSpec all = plain;
  ApplyManifestTexts(Parse("texts = 'english'\n"), &all);
  ASSERT_TRUE(all.groups[7]);
  EXPECT_EQ((*all.groups[7])[0], "Nimbus Setup");

  LanguageSpec mixed = plain;
  ApplyManifestTexts(Parse(R"(
      texts.base = "english"
      texts.7 = { 0 = "Nimbus Installer", 14 = "", 40 = "extra" }
    )"), &mixed);
  const std::vector<std::string>& m = *mixed.groups[7];
  EXPECT_EQ(m[0], "Nimbus Installer");
  EXPECT_EQ(m[14], "") << "an explicit empty text stays empty";
  EXPECT_EQ(m[13], (*all.groups[7])[13]);
  EXPECT_EQ(m[40], "extra");
  EXPECT_EQ((*mixed.groups[8])[1], "&Next >");
}

}  // namespace
}  // namespace package_writer

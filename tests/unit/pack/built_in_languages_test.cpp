// The built-in translations against the English texts: the same groups and
// indices, the same placeholders and markup, mnemonics that do not collide
// on a page, and every text representable in the language's code page; and
// a manifest that names a language getting its texts and code page.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "pack_test_util.h"
#include "package_writer/built_in_languages.h"
#include "tarnix_pack/code_page.h"
#include "tarnix_pack/manifest.h"

namespace pw = package_writer;

namespace {

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    found.push_back(it->str());
  return found;
}

// The mnemonic of a control text: the character after a single '&', as text
// (a UTF-8 sequence for non-ASCII letters), lower-cased when ASCII.
std::vector<std::string> Mnemonics(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string m = text.substr(i + 1, length);
    if (length == 1) m[0] = static_cast<char>(std::tolower(c));
    found.push_back(m);
  }
  return found;
}

// Cyrillic capitals and small letters share a mnemonic; fold the few the
// Russian buttons use by their UTF-8 code point.
std::string FoldCyrillic(const std::string& m) {
  if (m.size() != 2) return m;
  unsigned cp = ((static_cast<unsigned char>(m[0]) & 0x1F) << 6) | (static_cast<unsigned char>(m[1]) & 0x3F);
  if (cp >= 0x410 && cp <= 0x42F) cp += 0x20;
  std::string out;
  out += static_cast<char>(0xC0 | (cp >> 6));
  out += static_cast<char>(0x80 | (cp & 0x3F));
  return out;
}

struct Control {
  int group;
  size_t index;
};

// What each page shows at once that can carry a mnemonic: the button bar
// (Back, the page's Next caption) and the page's own buttons and boxes.
std::vector<Control> PageControls(int page) {
  std::vector<Control> c = {{8, 0}};
  c.push_back({8, page == 4 ? size_t{3} : page == 6 ? size_t{4} : size_t{1}});
  if (page == 2) c.insert(c.end(), {{2, 4}, {2, 5}});
  if (page == 6) c.insert(c.end(), {{6, 6}, {6, 7}});
  if (page == 7) c.push_back({9, 3});   // components: the setup type's label
  if (page == 9) c.push_back({9, 24});  // Start-menu folder: "don't create"
  return c;
}

const std::regex kPlaceholder("%[-+ 0#]*[0-9]*(\\.[0-9]+)?[sdxXuc%]");
const std::regex kTag("</?[a-z][a-z0-9=#]*>");

}  // namespace

TEST(BuiltInLanguages, EverySetHasTheShapeOfTheEnglishTexts) {
  pw::BuiltInTextSet english = pw::EnglishTextSet();
  for (const pw::BuiltInLanguage& language : pw::BuiltInLanguages()) {
    SCOPED_TRACE(language.english_name);
    pw::BuiltInTextSet set = language.texts();
    for (int g = 0; g < pw::kBuiltInGroupCount; ++g) {
      ASSERT_EQ(set.groups[g].size(), english.groups[g].size()) << "group " << g;
      for (size_t i = 0; i < set.groups[g].size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(g) + "." + std::to_string(i));
        const std::string& text = set.groups[g][i];
        const std::string& en = english.groups[g][i];
        EXPECT_EQ(text.empty(), en.empty());
        EXPECT_EQ(Matches(text, kPlaceholder), Matches(en, kPlaceholder));
        EXPECT_EQ(Matches(text, kTag), Matches(en, kTag));
        EXPECT_EQ(Mnemonics(text).size(), Mnemonics(en).size());
        std::string converted;
        EXPECT_TRUE(tarnix_pack::ConvertFromUtf8(text, language.code_page, &converted)) << text;
      }
    }
  }
}

TEST(BuiltInLanguages, MnemonicsAreUniqueOnEveryPage) {
  for (const pw::BuiltInLanguage& language : pw::BuiltInLanguages()) {
    pw::BuiltInTextSet set = language.texts();
    for (int page = 0; page <= 9; ++page) {
      std::set<std::string> seen;
      for (const Control& c : PageControls(page))
        for (const std::string& m : Mnemonics(set.groups[c.group][c.index]))
          EXPECT_TRUE(seen.insert(FoldCyrillic(m)).second)
              << language.english_name << ", page " << page << ": '" << m << "' twice";
    }
  }
}

TEST(BuiltInLanguages, FoundByEitherNameInAnyCase) {
  struct Case {
    const char* name;
    uint16_t lang_id;  // 0: not built in
  };
  for (const Case& c : std::vector<Case>{{"Deutsch", 0x0407},
                                         {"german", 0x0407},
                                         {"FRANÇAIS", 0},  // only ASCII letters fold
                                         {"Français", 0x040C},
                                         {"Polski", 0x0415},
                                         {"Russian", 0x0419},
                                         {"Português (Brasil)", 0x0416},
                                         {"Klingon", 0},
                                         {"", 0}}) {
    const pw::BuiltInLanguage* l = pw::FindBuiltInLanguage(c.name);
    EXPECT_EQ(l ? l->lang_id : 0, c.lang_id) << c.name;
  }
}

TEST(BuiltInLanguages, AManifestNamingALanguageGetsItsTextsAndCodePage) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string path = dir.Write("m.toml",
                               "[product]\nname = \"Probe\"\n"
                               "[[files]]\nsource = \"a.txt\"\n"
                               "[[language]]\nname = \"Polski\"\n"
                               "[[language]]\nname = \"Deutsch\"\n"
                               "texts.buttons = { 2 = \"Lieber nicht\" }\n"
                               "[[language]]\nname = \"Eigenes\"\n");
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  ASSERT_TRUE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
  ASSERT_EQ(plan.languages.size(), 3u);
  // Polish in code page 1250: "Zakończ" with ń as 0xF1.
  EXPECT_EQ((*plan.languages[0].groups[8])[4], "&Zako\xF1" "cz");
  EXPECT_EQ((*plan.languages[0].groups[7])[0], "Instalator programu Probe");
  EXPECT_EQ((*plan.languages[1].groups[0])[0], "Willkommen");
  EXPECT_EQ((*plan.languages[1].groups[8])[2], "Lieber nicht");  // the manifest's own text wins
  EXPECT_EQ((*plan.languages[1].groups[8])[1], "&Weiter >");
  EXPECT_EQ((*plan.languages[2].groups[8])[1], "&Next >");  // unknown names get English
}

// The uninstaller's texts of every translation: the indices of section 4660,
// the product name left to the builder, and one "%s" each, as the
// uninstaller's English defaults have, in the language's code page.
TEST(BuiltInLanguages, UninstallerTextsHaveTheShapeOfTheDefaults) {
  for (const pw::BuiltInLanguage& language : pw::BuiltInLanguages()) {
    SCOPED_TRACE(language.english_name);
    std::vector<std::string> texts = language.texts().uninstaller;
    if (language.lang_id == 0x0409) {
      EXPECT_TRUE(texts.empty()) << "English is the uninstaller's own";
      continue;
    }
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(texts[0], "");
    for (size_t i = 1; i < texts.size(); ++i) {
      SCOPED_TRACE("uninstaller text " + std::to_string(i));
      EXPECT_EQ(Matches(texts[i], kPlaceholder), std::vector<std::string>{"%s"});
      std::string converted;
      EXPECT_TRUE(tarnix_pack::ConvertFromUtf8(texts[i], language.code_page, &converted)) << texts[i];
    }
  }
}

// Per language the section's texts: the built-in translation in its code
// page, the manifest's own text before it, English (empty, the uninstaller's
// defaults) for a language the builder does not know, and the product name
// of each language first.
TEST(BuiltInLanguages, EachLanguageGetsTheUninstallerTextsOfItsOwn) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  dir.Write("u.exe", "MZ");
  std::string path = dir.Write("m.toml",
                               "[product]\nname = \"Probe\"\n"
                               "[uninstall]\nimage = \"u.exe\"\n"
                               "[[files]]\nsource = \"a.txt\"\n"
                               "[[language]]\nname = \"Polski\"\n"
                               "[[language]]\nname = \"Deutsch\"\n"
                               "texts.uninstaller = { 4 = \"%s ist fort.\" }\n"
                               "test = { product = \"Probe DE\" }\n"
                               "[[language]]\nname = \"Eigenes\"\n"
                               "texts.uninstaller = { 2 = \"Weg mit %s?\" }\n");
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  ASSERT_TRUE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
  ASSERT_EQ(plan.uninstaller_texts.size(), 3u);
  const std::vector<std::string>& polish = plan.uninstaller_texts[0];
  ASSERT_EQ(polish.size(), 8u);
  EXPECT_EQ(polish[0], "Probe");
  EXPECT_EQ(polish[2], "Czy usun\xB9\xE6 program %s i wszystkie jego sk\xB3" "adniki?");  // code page 1250
  EXPECT_EQ(plan.uninstaller.texts, polish) << "the first language's is the uninstaller item's own";
  const std::vector<std::string>& german = plan.uninstaller_texts[1];
  ASSERT_EQ(german.size(), 8u);
  EXPECT_EQ(german[0], "Probe DE") << "the key of its uninstall entry";
  EXPECT_EQ(german[2], "M\xF6" "chten Sie %s und alle zugeh\xF6rigen Komponenten entfernen?");
  EXPECT_EQ(german[4], "%s ist fort.");
  EXPECT_EQ(plan.uninstaller_texts[2], (std::vector<std::string>{"Probe", "", "Weg mit %s?"}));

  std::string bad = dir.Write("bad.toml",
                              "[product]\nname = \"Probe\"\n[uninstall]\nimage = \"u.exe\"\n"
                              "[[files]]\nsource = \"a.txt\"\n"
                              "[[language]]\nname = \"Eigenes\"\ntexts.uninstaller = { 0 = \"x\" }\n");
  tarnix_pack::Diagnostics bad_diag(bad);
  EXPECT_FALSE(tarnix_pack::ReadManifest(bad, tarnix_pack::ManifestOptions(), &plan, bad_diag));
  EXPECT_NE(bad_diag.message().find("texts.uninstaller takes the text numbers 1 to 7, not '0'"), std::string::npos)
      << bad_diag.message();
}

// Which language a run shows: the command line's request, the user's
// language, the user's language family, the Package's own choice.
#include <gtest/gtest.h>

#include <cstring>

#include "package/language_choice.h"

namespace {

using namespace tarnix;

TEST(LanguageChoice, TheUsersLanguageThenItsFamilyThenTheMarker) {
  const uint16_t kEnglishGermanSwiss[] = {0x0409, 0x0407, 0x0807};
  const uint16_t kSwissOnly[] = {0x0409, 0x0807};
  const uint16_t kUnknownIds[] = {0, 0};
  struct Case {
    const char* what;
    const uint16_t* ids;
    int count;
    uint16_t user;
    int marker;
    int index;
    LanguageReason reason;
  } cases[] = {
      {"exact match", kEnglishGermanSwiss, 3, 0x0807, 0, 2, LanguageReason::kUserLanguage},
      {"exact before family", kEnglishGermanSwiss, 3, 0x0407, 0, 1, LanguageReason::kUserLanguage},
      {"family: German of Austria", kSwissOnly, 2, 0x0C07, 0, 1, LanguageReason::kPrimaryLanguage},
      {"no match: the marker", kEnglishGermanSwiss, 3, 0x040C, 1, 1, LanguageReason::kMarker},
      {"unknown user language", kEnglishGermanSwiss, 3, 0, 0, 0, LanguageReason::kMarker},
      {"languages without identifiers", kUnknownIds, 2, 0x0409, 1, 1, LanguageReason::kMarker},
      {"a marker out of range", kSwissOnly, 2, 0x0411, 5, 0, LanguageReason::kMarker},
  };
  for (const Case& c : cases) {
    LanguageChoice got = ChooseLanguage(c.ids, c.count, c.user, c.marker);
    EXPECT_EQ(got.index, c.index) << c.what;
    EXPECT_EQ(got.reason, c.reason) << c.what;
  }
}

TEST(LanguageChoice, RequestsByIndexOrIdentifier) {
  const uint16_t ids[] = {0x0409, 0x0407, 0x040C};
  struct Case {
    const char* text;
    bool parses;
    int index;  // -1: names no language of the three
  } cases[] = {
      {"1", true, 1},          {"0", true, 0},        {"3", true, -1},
      {"15", true, -1},        {"0x0407", true, 1},   {"0x40c", true, 2},
      {"1031", true, 1},       {"0x0411", true, -1},  {"16", true, -1},
      {"", false, -1},         {"x", false, -1},      {"0x", false, -1},
      {"-1", false, -1},       {"0x0", false, -1},    {"1e3", false, -1},
      {"0x10000", false, -1},  {"123456", false, -1},
  };
  for (const Case& c : cases) {
    LanguageRequest r;
    EXPECT_EQ(ParseLanguageRequest(c.text, std::strlen(c.text), &r), c.parses) << c.text;
    if (c.parses) EXPECT_EQ(FindRequestedLanguage(ids, 3, r), c.index) << c.text;
  }
  EXPECT_EQ(FindRequestedLanguage(ids, 3, LanguageRequest{}), -1);
}

}  // namespace

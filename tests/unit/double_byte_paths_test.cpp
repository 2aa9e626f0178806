// The setup's own path functions in a code page with double-byte
// characters: a second byte 0x5C is no separator, so no name is split or
// stripped there.
#include <gtest/gtest.h>

#include <string>

#include "common/path_names.h"
#include "common/text.h"
#include "engine/choice_rules.h"
#include "engine/path_list.h"
#include "engine/path_ops.h"
#include "run/command_line.h"
#include "shift_jis.h"
#include "wizard/progress_text.h"

namespace tarnix {
namespace {

using Operation = std::string (*)(std::string);

std::string Add(std::string p) {
  char b[64];
  CopyText(b, sizeof b, p.c_str());
  AddTrailingBackslash(b, sizeof b);
  return b;
}

std::string Remove(std::string p) {
  char b[64];
  CopyText(b, sizeof b, p.c_str());
  RemoveTrailingBackslash(b);
  return b;
}

std::string TemporaryName(std::string p) {
  char b[64];
  CopyText(b, sizeof b, p.c_str());
  ReplaceExtension(b, sizeof b, ".$$A");
  return b;
}

std::string Name(std::string p) { return NamePart(p.c_str()); }

std::string Shortened(std::string p) {
  char b[64];
  CopyText(b, sizeof b, p.c_str());
  ShortenPath(b, kCurrentFileLimit);
  return b;
}

TEST(DoubleBytePaths, SecondByteIsNoSeparator) {
  testing::ShiftJisCodePage shift_jis;
  struct Case {
    const char* what;
    Operation op;
    const char* path;
    const char* result;
  } cases[] = {
      {"add", Add, "C:\\\x95\x5C", "C:\\\x95\x5C\\"},
      {"add", Add, "C:\\\x95\x5C\\", "C:\\\x95\x5C\\"},
      {"remove", Remove, "C:\\A\\\x95\x5C", "C:\\A\\\x95\x5C"},
      {"remove", Remove, "C:\\A\\\x95\x5C\\", "C:\\A\\\x95\x5C"},
      {"extension", TemporaryName, "C:\\A\\a.\x95\x5C", "C:\\A\\a.$$A"},
      {"extension", TemporaryName, "C:\\A.b\\\x95\x5C", "C:\\A.b\\\x95\x5C.$$A"},
      {"name part", Name, "C:\\A\\\x95\x5C\x83\x7C.dll", "\x95\x5C\x83\x7C.dll"},
      {"shortened", Shortened, "C:\\Program Files\\Tarnix Demo\\data\\\x95\x5C.txt",
       "C:\\Program Files\\...\\\x95\x5C.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.op(c.path), c.result) << c.what << ": " << c.path;

  // A Start-menu folder of such names stays one folder below Programs.
  for (const char* good : {"\x95\x5C", "Tools\\\x95\x5C", "\x83\x7C"}) EXPECT_TRUE(IsValidGroupName(good)) << good;
  for (const char* bad : {"\x95\x5C\\", "\x95\x5C\\..", "|"}) EXPECT_FALSE(IsValidGroupName(bad)) << bad;

  // A PATH entry ending in such a character is another folder than the one
  // without it.
  EXPECT_FALSE(PathListHas("C:\\A\\\x95\x5C;D:\\B", "C:\\A\\\x95"));
  EXPECT_TRUE(PathListHas("C:\\A\\\x95\x5C\\;D:\\B", "c:\\a\\\x95\x5C"));
}

// On the command line "\x95\x5C" before a closing quote escapes nothing.
TEST(DoubleBytePaths, QuotedSwitchEndingInSuchACharacter) {
  testing::ShiftJisCodePage shift_jis;
  SetupState s;
  ParseCommandLine(s, "\"/TC:\\\x95\x5C\"\"/Q\"");
  EXPECT_EQ(s.switches.problem, SwitchProblem::kNone);
  EXPECT_STREQ(s.switches.install_folder, "C:\\\x95\x5C");
  EXPECT_TRUE(s.switches.quiet);
}

// Names compared without case: only one-byte letters fold, so two
// different katakana ("\x83\x41" and "\x83\x61") are two files.
TEST(DoubleBytePaths, SecondBytesKeepTheirCase) {
  testing::ShiftJisCodePage shift_jis;
  EXPECT_FALSE(EqualsNoCase("C:\\\x83\x41.dll", "C:\\\x83\x61.dll"));
  EXPECT_TRUE(EqualsNoCase("c:\\\x83\x41.DLL", "C:\\\x83\x41.dll"));
  EXPECT_FALSE(EqualsNoCaseN("\x83\x41x", "\x83\x61x", 3));
  EXPECT_TRUE(EqualsNoCaseN("\x83\x41xy", "\x83\x41Xz", 3));
}

// A typed install folder (the folder page, /T), made a full path, with a
// character the system refuses in a name is refused; under Wine it would be
// made, and the uninstaller would refuse its records. A second byte is no
// such character.
TEST(FolderPaths, CharactersTheSystemRefusesInNames) {
  struct Case {
    const char* path;
    bool accepted;
  } cases[] = {
      {"C:\\Program Files\\Tarnix", true},
      {"c:\\a b\\", true},
      {"C:", true},
      {"\\\\server\\share\\x", true},
      {"C:/Apps", true},
      {"C:\\x:y", false},
      {"C:\\x\\y:", false},
      {":\\x", false},
      {"\\\\.\\C:\\x", false},
      {"\\\\?\\C:\\x", false},
      {"C:\\a<b", false},
      {"C:\\a>b", false},
      {"C:\\\"a\"", false},
      {"C:\\a|b", false},
      {"C:\\a*", false},
      {"C:\\a\tb", false},
      {"C:\\a\x1f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTypedFolderPath(c.path), c.accepted) << c.path;

  testing::ShiftJisCodePage shift_jis;
  EXPECT_TRUE(IsTypedFolderPath("C:\\\x83\x7C\\\x95\x5C")) << "second bytes '|' and '\\'";
  EXPECT_FALSE(IsTypedFolderPath("C:\\\x83:b")) << "no second byte below 0x40";
}

}  // namespace
}  // namespace tarnix

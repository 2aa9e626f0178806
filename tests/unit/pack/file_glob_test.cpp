// Source patterns: what each matches and the names the files keep.
#include <gtest/gtest.h>

#include "pack_test_util.h"
#include "tarnix_pack/file_glob.h"

namespace {

using tarnix_pack::ExpandGlob;

std::string Names(const std::vector<tarnix_pack::GlobMatch>& matches) {
  std::string s;
  for (const auto& m : matches) s += (s.empty() ? "" : " ") + m.relative;
  return s;
}

TEST(FileGlob, PatternsAndTheNamesTheyKeep) {
  pack_test::ScratchDir dir;
  for (const char* f : {"dist/a.dll", "dist/b.txt", "dist/x/c.dll", "dist/x/y/d.dll", "dist/x/y/e.DLL", "top.txt"})
    dir.Write(f, "x");
  std::filesystem::create_symlink(dir.path() + "/dist", dir.path() + "/dist/x/loop");
  struct {
    const char* pattern;
    const char* names;
  } cases[] = {
      {"dist/**/*.dll", "a.dll x/c.dll x/y/d.dll"},  // ** may match no folder; case counts
      {"dist/*.dll", "a.dll"},
      {"dist/?.txt", "b.txt"},
      {"dist/**", "a.dll b.txt x/c.dll x/y/d.dll x/y/e.DLL"},
      {"dist/x/y/d.dll", "d.dll"},
      {"*.txt", "top.txt"},
      {"dist/*/c.dll", "x/c.dll"},
      {"dist/missing.dll", ""},
      {"nothere/**/*.dll", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(ExpandGlob(dir.path(), c.pattern)), c.names) << c.pattern;
  auto absolute = ExpandGlob("/nowhere", dir.path() + "/dist/*.txt");
  ASSERT_EQ(absolute.size(), 1u);
  EXPECT_EQ(absolute[0].path, dir.path() + "/dist/b.txt");
}

TEST(FileGlob, ComponentMatch) {
  using tarnix_pack::MatchComponent;
  EXPECT_TRUE(MatchComponent("*", "anything"));
  EXPECT_TRUE(MatchComponent("a*b*c", "aXbYbc"));
  EXPECT_FALSE(MatchComponent("a*b*c", "aXbYbd"));
  EXPECT_TRUE(MatchComponent("??.dll", "ab.dll"));
  EXPECT_FALSE(MatchComponent("??.dll", "abc.dll"));
  EXPECT_TRUE(MatchComponent("*.*", "a.b"));
  EXPECT_FALSE(MatchComponent("", "a"));
}

}  // namespace

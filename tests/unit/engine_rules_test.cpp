// The portable rules of the installation engine and its actions.
#include <gtest/gtest.h>

#include <cstring>

#include "actions/launch_rules.h"
#include "engine/disk_space.h"
#include "engine/font_name.h"
#include "engine/progress_percentage.h"
#include "engine/uninstall_data.h"
#include "engine/wininit_patch.h"
#include "package_fixture.h"
#include "wizard/progress_text.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

TEST(DiskSpace, RoundingAndTheLargestItem) {
  EXPECT_EQ(RoundedSize(1, 4096), 4096u);
  EXPECT_EQ(RoundedSize(0, 4096), 0u);
  EXPECT_EQ(RoundedSize(5000, 4096), RoundedSize(6000, 4096));
  // needed = (total + largest) / 1024; equal to the free KiB is too little.
  EXPECT_TRUE(TooLittleRoom(1024 * 10, 1024 * 10, 20));
  EXPECT_FALSE(TooLittleRoom(1024 * 10, 1024 * 9, 20));
  EXPECT_FALSE(TooLittleRoom(uint64_t{1} << 40, 0, kFreeSpaceUnknown));
  // Above 4 GiB the sum must not wrap.
  EXPECT_TRUE(TooLittleRoom(uint64_t{5} << 30, 0, 1u << 20));
  EXPECT_EQ(FreeKiBFromBytes(uint64_t{1} << 42), kFreeSpaceHuge);
  EXPECT_EQ(FreeKiBFromBytes((uint64_t{1} << 42) - 1024), (1u << 31) - 1 + (1u << 31) - 1 + 1);
}

TEST(ProgressText, PercentagesAndShortenedPaths) {
  EXPECT_EQ(ItemPercentage(0, 3), 33u);
  EXPECT_EQ(ItemPercentage(1, 3), 66u);
  EXPECT_EQ(ItemPercentage(2, 3), 100u);
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\Program Files\\Company\\Product\\bin\\file.exe", "C:\\Program Files\\...\\file.exe"},
      {"C:\\Games\\Some Long Folder Name\\data\\levels\\level01.dat", "C:\\Games\\...\\level01.dat"},
      {"D:\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p.txt", "D:\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\...\\p.txt"},
      {"C:\\Program Files\\App\\a-very-long-file-name-indeed.dat", "C:\\...\\a-very-long-file-name-indeed.dat"},
      {"C:\\short.txt", "C:\\short.txt"},
      {"C:\\abcdefghijklmnopqrstuvwxyz1234", "C:\\abcdefghijklmnopqrstuvwxyz1234"},
      {"C:\\ab\\cdefghijklmnopqrstuvwxyz12345", "C:\\ab\\cdefghijklmnopqrstuvwxyz12345"},
      {"nobackslashatallinthisverylongtextxx", "nobackslashatallinthisverylongtextxx"},
  };
  for (const Case& c : cases) {
    char buf[128];
    std::strcpy(buf, c.in);
    ShortenPath(buf, kCurrentFileLimit);
    EXPECT_STREQ(buf, c.out);
  }
}

TEST(LaunchRules, RunKindsSelectionAndRestart) {
  constexpr uint32_t k1 = 0x1000000, k2 = 0x2000000, k3 = 0x3000000, k4 = 0x4000000;
  constexpr uint32_t doc = 0x8000000, late = 0x80000000;
  using S = LaunchSelection;
  using P = LaunchPhase;
  struct Case {
    uint32_t flags;
    int kind;
    S selection;
    P phase;
    bool pending, starts;
  } cases[] = {
      {k1, 1, S::kAll, P::kNormal, false, true},
      {k1, 2, S::kAll, P::kNormal, false, false},
      {k1 | late, 1, S::kAll, P::kNormal, true, false},
      {k1 | late, 1, S::kAll, P::kNormal, false, true},
      {k1 | late, 1, S::kAll, P::kAfterRestart, false, true},
      {k1, 1, S::kAll, P::kAfterRestart, false, false},
      {k2 | late, 2, S::kAll, P::kNormal, true, false},
      {k3, 3, S::kAll, P::kNormal, true, false},
      {k3, 3, S::kAll, P::kAfterRestart, true, true},
      {k4, 4, S::kProgramsOnly, P::kNormal, true, false},
      {k4 | doc, 4, S::kDocumentsOnly, P::kNormal, true, true},
      {k4 | doc, 4, S::kProgramsOnly, P::kNormal, false, false},
      {k3 | doc, 3, S::kAll, P::kNormal, false, true},
      {0x5000000, 5, S::kAll, P::kNormal, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLaunchedNow(c.flags, c.kind, c.selection, c.phase, c.pending), c.starts)
        << std::hex << c.flags << " kind " << c.kind;
}

TEST(LaunchRules, DocumentTypesAndCommandTemplates) {
  EXPECT_STREQ(DocumentFileType("C:\\a\\b.txt"), ".txt");
  EXPECT_STREQ(DocumentFileType("C:\\dir.d\\readme"), ".d\\readme");
  EXPECT_STREQ(DocumentFileType("C:\\readme"), ".");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\"C:\\ed.exe\" \"%1\"", "\"C:\\ed.exe\" "},
      {"C:\\ed.exe %1 /x", "C:\\ed.exe "},
      {"C:\\ed.exe", "C:\\ed.exe"},
      {"ed \"%1\" \"%1\"", "ed "},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::strcpy(buf, c.in);
    CutCommandTemplate(buf);
    EXPECT_STREQ(buf, c.out);
  }
}

TEST(NeedsRunAfterRestart, AnyItemThatWaitsForTheRestart) {
  struct Case {
    std::vector<uint32_t> flags;
    bool needs;
  } cases[] = {
      {{0x1000000, 0x2000000}, false},
      {{0x1000000 | 0x80000000u}, true},
      {{0x3000000}, true},
      {{0x7000000}, true},
      {{0}, false},
  };
  for (const Case& c : cases) {
    std::vector<pw::FileItemInput> items;
    for (uint32_t f : c.flags) {
      pw::FileItemInput s;
      s.flags = f;
      s.strings = {"x"};
      items.push_back(s);
    }
    pw::Bytes list = pw::BuildFileList(items);
    SetupState state;
    state.current_items = list.data() + 4;
    state.current_items_size = list.size() - 4;
    state.item_count = static_cast<uint32_t>(items.size());
    EXPECT_EQ(NeedsRunAfterRestart(state), c.needs);
  }
}

TEST(WininitPatch, OnlyTheLineOfThatFile) {
  std::string text = "[Rename]\r\nxyz=C:\\A.EXE\r\nxyz=C:\\B.EXE\r\n";
  std::vector<uint8_t> b(text.begin(), text.end());
  EXPECT_TRUE(PatchDeletionLine(b.data(), b.size(), "C:\\B.EXE"));
  EXPECT_EQ(std::string(b.begin(), b.end()), "[Rename]\r\nxyz=C:\\A.EXE\r\nNUL=C:\\B.EXE\r\n");
  EXPECT_FALSE(PatchDeletionLine(b.data(), b.size(), "C:\\C.EXE"));
  uint8_t tiny[4] = {'x', 'y', 'z', '='};
  EXPECT_FALSE(PatchDeletionLine(tiny, sizeof tiny, ""));
}

// Lines of the [Rename] section only, whole lines only: another program's
// lines, a key that repeats, and a longer name that starts alike stay.
TEST(WininitPatch, ReplacementLinesAreAddedAndTakenOutAlone) {
  const std::string head = "[Other]\r\nxyz=C:\\A.$$A\r\n[Rename]\r\nNUL=C:\\OLD.TMP\r\nC:\\W\\S.DLL=C:\\T.TMP\r\n";
  struct Patch {
    const char* what;
    std::string text;
    size_t room;
    std::string patched;  // empty: not patched
  } patches[] = {
      {"its own line", head + "xyz=C:\\A.$$A\r\n", 16, head + "C:\\W\\S.DLL=C:\\A.$$A\r\n"},
      {"the last line without its end", head + "xyz=C:\\A.$$A", 16, head + "C:\\W\\S.DLL=C:\\A.$$A"},
      {"a longer name", head + "xyz=C:\\A.$$AB\r\n", 16, ""},
      {"only in another section", head, 16, ""},
      {"no room", head + "xyz=C:\\A.$$A\r\n", 6, ""},
  };
  for (const Patch& c : patches) {
    std::vector<uint8_t> b(c.text.begin(), c.text.end());
    b.resize(c.text.size() + c.room);
    size_t n = PatchRenameKey(b.data(), c.text.size(), b.size(), "C:\\A.$$A", "C:\\W\\S.DLL");
    EXPECT_EQ(std::string(b.begin(), b.begin() + static_cast<ptrdiff_t>(n)), c.patched) << c.what;
  }
  struct Removal {
    const char* what;
    std::string text, left;
  } removals[] = {
      {"its own line of a repeated key", head + "c:\\w\\s.dll=c:\\a.$$a\r\nNUL=C:\\X\r\n",
       head + "NUL=C:\\X\r\n"},
      {"the last line without its end", head + "C:\\W\\S.DLL=C:\\A.$$A", head},
      {"a longer name", head + "C:\\W\\S.DLL=C:\\A.$$AB\r\n", head + "C:\\W\\S.DLL=C:\\A.$$AB\r\n"},
      {"only in another section", "[Other]\nC:\\W\\S.DLL=C:\\A.$$A\n", "[Other]\nC:\\W\\S.DLL=C:\\A.$$A\n"},
  };
  for (const Removal& c : removals) {
    std::vector<uint8_t> b(c.text.begin(), c.text.end());
    size_t n = RemoveRenameLine(b.data(), b.size(), "C:\\W\\S.DLL", "C:\\A.$$A");
    EXPECT_EQ(std::string(b.begin(), b.begin() + static_cast<ptrdiff_t>(n)), c.left) << c.what;
  }
}

TEST(UninstallData, RecordFoldersAndNames) {
  struct Case {
    const char* target;
    const char* folder;
    const char* name;
  } cases[] = {
      {"C:\\Prog\\sub\\a.dll", ".\\sub", "a.dll"},
      {"C:\\Prog\\a.dll", ".", "a.dll"},
      {"c:\\prog\\A.DLL", ".", "A.DLL"},
      {"C:\\Windows\\System\\a.dll", "C:\\Windows\\System", "a.dll"},
      {"C:\\Prog\\data\\", ".\\data", ""},
      {"C:\\Program\\x.dll", "C:\\Program", "x.dll"},
  };
  for (const Case& c : cases) {
    char folder[260];
    const char* name = nullptr;
    SplitRecordPath(c.target, "C:\\Prog\\", folder, sizeof folder, &name);
    EXPECT_STREQ(folder, c.folder) << c.target;
    EXPECT_STREQ(name, c.name) << c.target;
  }
}

class UninstallFile : public ::testing::Test {
 protected:
  testing::TempFolder dir;
};

TEST_F(UninstallFile, CountedStringsAndCompleteness) {
  std::string path = dir.File("u.exe");
  {
    UniqueFile f(CreateFileForWrite(path.c_str()));
    WriteCountedString(f.get(), "ab");
    WriteCountedString(f.get(), "");
    WriteSectionHead(f.get(), 32639, 0, 0);
  }
  pw::Bytes b;
  pw::ReadFile(path, &b);
  EXPECT_EQ(b, (pw::Bytes{2, 0, 'a', 'b', 0, 0, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(IsCompleteUninstallFile(path.c_str()));
  {
    UniqueFile f(OpenExistingFile(path.c_str(), OpenMode::kReadWrite));
    SeekFromEnd(f.get(), -8);
    WriteSectionHead(f.get(), 32639, 2, 0);
  }
  EXPECT_TRUE(IsCompleteUninstallFile(path.c_str()));
  pw::WriteFile(path, {0x7F, 0x7F});
  EXPECT_FALSE(IsCompleteUninstallFile(path.c_str()));
  EXPECT_FALSE(IsCompleteUninstallFile(dir.File("missing").c_str()));
}

// A TrueType file with a name table holding the given (platform, id, text) records.
pw::Bytes FontFile(const std::vector<std::tuple<int, int, std::string>>& names, int tables_before = 1) {
  auto be16 = [](pw::Bytes& b, int v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  };
  auto be32 = [&](pw::Bytes& b, uint32_t v) {
    be16(b, static_cast<int>(v >> 16));
    be16(b, static_cast<int>(v & 0xFFFF));
  };
  int tables = tables_before + 1;
  pw::Bytes f;
  be32(f, 0x00010000);
  be16(f, tables);
  be16(f, 0);
  be16(f, 0);
  be16(f, 0);
  uint32_t name_at = 12 + 16 * static_cast<uint32_t>(tables);
  for (int i = 0; i < tables_before; ++i) {
    f.insert(f.end(), {'g', 'l', 'y', 'f'});
    be32(f, 0);
    be32(f, 0);
    be32(f, 0);
  }
  f.insert(f.end(), {'n', 'a', 'm', 'e'});
  be32(f, 0);
  be32(f, name_at);
  be32(f, 0);
  pw::Bytes storage;
  be16(f, 0);
  be16(f, static_cast<int>(names.size()));
  be16(f, 6 + 12 * static_cast<int>(names.size()));
  for (const auto& [platform, id, text] : names) {
    be16(f, platform);
    be16(f, 0);
    be16(f, 0);
    be16(f, id);
    be16(f, static_cast<int>(text.size()));
    be16(f, static_cast<int>(storage.size()));
    storage.insert(storage.end(), text.begin(), text.end());
  }
  f.insert(f.end(), storage.begin(), storage.end());
  return f;
}

TEST_F(UninstallFile, FontNames) {
  struct Case {
    pw::Bytes file;
    const char* name;
  } cases[] = {
      {FontFile({{3, 4, "windows name"}, {1, 4, "Mac Full"}, {1, 1, "family"}}), "Mac Full"},
      {FontFile({{1, 4, "First"}, {1, 4, "Last"}}), "Last"},
      {FontFile({{3, 4, "only windows"}}), ""},
      {FontFile({{1, 4, "too far"}}, 40), ""},
      {FontFile({{1, 4, "just in"}}, 39), "just in"},
      {pw::Bytes{0, 1, 0}, ""},
  };
  for (const Case& c : cases) {
    std::string path = dir.File("f.ttf");
    pw::WriteFile(path, c.file);
    char name[kFontNameCapacity];
    ReadFontName(path.c_str(), name);
    EXPECT_STREQ(name, c.name);
  }
  char name[kFontNameCapacity];
  ReadFontName("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", name);
  EXPECT_STREQ(name, "Liberation Serif");
}

}  // namespace
}  // namespace tarnix

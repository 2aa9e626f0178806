#include <gtest/gtest.h>

#include "engine/path_ops.h"
#include "engine/target_path.h"
#include "fake_host.h"
#include "package/file_list.h"
#include "package_writer/package_writer.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

TEST(FileItemString, OffsetsFollowTheOptionalBlocks) {
  struct Case {
    uint32_t flags;
    uint32_t strings_at;
  } cases[] = {{0, 32}, {0x8, 56}, {0x2, 52}, {0x4 | 0x8, 76}, {0x2 | 0x4, 52}};
  for (const Case& c : cases) {
    pw::FileItemInput desc;
    desc.flags = c.flags;
    desc.strings = {"", "", "", "four"};
    pw::Bytes b = pw::BuildFileItem(desc);
    FileItem it(b.data(), static_cast<uint32_t>(b.size()));
    EXPECT_EQ(it.strings_offset(), c.strings_at);
    EXPECT_STREQ(FileItemString(it, 0), "");
    EXPECT_EQ(FileItemString(it, 3), reinterpret_cast<const char*>(b.data() + c.strings_at + 3));
    EXPECT_STREQ(FileItemString(it, 3), "four");
    EXPECT_STREQ(FileItemString(it, 4), "");  // past the record
    EXPECT_STREQ(FileItemString(it, 9), "");
  }
}

TEST(FileItem, FieldsAndWalk) {
  pw::FileItemInput a, b;
  a.status = 4;
  a.icon_index = 3;
  a.flags = 0x1000000A;
  a.destination = 8;
  a.checksum = 0x2AB;
  a.size = 3;
  a.data_offset = 77;
  a.packed_size = 12;
  a.version_ms = 0x00050001;
  a.version_ls = 7;
  a.language_id = 0x409;
  a.times[2] = 0x0123456789ABCDEFull;
  a.strings = {"x"};
  b.strings = {"second"};
  pw::Bytes list = pw::BuildFileList({a, b});
  ASSERT_TRUE(CheckFileList(ByteView{list.data(), list.size()}));
  SetupState s;
  s.current_items = list.data() + 4;
  s.item_count = 2;
  s.current_items_size = list.size() - 4;
  FileItem it = FirstFileItem(s);
  EXPECT_EQ(it.status(), 4);
  EXPECT_EQ(it.icon_index(), 3);
  EXPECT_EQ(it.destination(), 8u);
  EXPECT_EQ(it.checksum(), 0x2ABu);
  EXPECT_EQ(it.data_offset(), 77u);
  EXPECT_EQ(it.packed_size(), 12u);
  EXPECT_EQ(it.version_ms(), 0x00050001u);
  EXPECT_EQ(it.version_ls(), 7u);
  EXPECT_EQ(it.language_id(), 0x409u);
  EXPECT_EQ(it.file_time(2), 0x0123456789ABCDEFull);
  EXPECT_EQ(it.file_time(0), 0u);
  EXPECT_EQ(it.run_kind(), 0);
  it.set_status(25);
  EXPECT_EQ(it.status(), 25);
  FileItem second = NextFileItem(it);
  EXPECT_STREQ(FileItemString(second, 0), "second");
  EXPECT_FALSE(NextFileItem(second).valid());  // walking past the list ends there
}

class Resolve : public ::testing::Test {
 protected:
  void SetUp() override {
    s.host = &host;
    host.special[20] = "C:\\WINDOWS\\Fonts";
    host.special[16] = "C:\\Desktop";
    host.special[5] = "C:\\My Documents\\";
    host.special[26] = "C:\\AppData";
    CopyText(s.install_folder, sizeof s.install_folder, "C:\\Apps\\");
    CopyText(s.setup_path, sizeof s.setup_path, "D:\\setup.exe");
  }
  std::string Target(uint32_t dest, uint32_t flags = 0, const char* name = "sub\\file.dll",
                     const char* custom = "") {
    pw::FileItemInput desc;
    desc.destination = dest;
    desc.flags = flags;
    desc.strings = {name, "", "", "", "", "", "", "", "", custom};
    bytes = pw::BuildFileItem(desc);
    ResolveTargetPath(s, FileItem(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return s.target_path;
  }
  testing::FakeHost host;
  SetupState s;
  pw::Bytes bytes;
};

TEST_F(Resolve, EveryDestinationType) {
  struct Case {
    uint32_t dest;
    const char* target;
  } cases[] = {
      {0, "C:\\Apps\\sub\\file.dll"},       {1, "C:\\WINDOWS\\file.dll"},
      {2, "C:\\WINDOWS\\SYSTEM\\file.dll"}, {3, "C:\\WINDOWS\\Fonts\\file.dll"},
      {4, "C:\\Apps\\file.dll"},            {5, "C:\\Desktop\\file.dll"},
      {6, "C:\\Apps\\file.dll"},            {7, "C:\\Apps\\file.dll"},
      {9, "C:\\My Documents\\sub\\file.dll"}, {10, "C:\\AppData\\sub\\file.dll"},
      {11, "C:\\Apps\\file.dll"},           {0xFFFFFFFF, "C:\\Apps\\file.dll"},
  };
  for (const Case& c : cases) EXPECT_EQ(Target(c.dest), c.target) << c.dest;
  EXPECT_EQ(Target(8, 0, "sub\\file.dll", "#Windows#\\Data"), "C:\\WINDOWS\\Data\\file.dll");
  EXPECT_EQ(Target(8, 0, "f.txt", "C:\\Data"), "C:\\Data\\f.txt");
  host.shared_folder = "C:\\WINDOWS\\SHARED";
  EXPECT_EQ(Target(2), "C:\\WINDOWS\\SHARED\\file.dll");
}

TEST_F(Resolve, SourceMediumIgnoresTheDestination) {
  EXPECT_EQ(Target(3, 0x100, "extra\\tool.exe"), "D:\\extra\\tool.exe");
  CopyText(s.setup_path, sizeof s.setup_path, "setup.exe");
  EXPECT_EQ(Target(0, 0x100, "tool.exe"), "tool.exe");
}

TEST(PathOps, Backslashes) {
  char p[16];
  CopyText(p, sizeof p, "C:\\");
  RemoveTrailingBackslash(p);
  EXPECT_STREQ(p, "C:\\");
  CopyText(p, sizeof p, "C:\\a\\");
  RemoveTrailingBackslash(p);
  EXPECT_STREQ(p, "C:\\a");
  AddTrailingBackslash(p, sizeof p);
  AddTrailingBackslash(p, sizeof p);
  EXPECT_STREQ(p, "C:\\a\\");
  p[0] = '\0';
  AddTrailingBackslash(p, sizeof p);
  EXPECT_STREQ(p, "");
  CopyText(p, sizeof p, "C:\\a.b\\file");
  ReplaceExtension(p, sizeof p, ".$$A");
  EXPECT_STREQ(p, "C:\\a.b\\file.$$A");
  CopyText(p, sizeof p, "C:\\x.dll");
  ReplaceExtension(p, sizeof p, ".$$A");
  EXPECT_STREQ(p, "C:\\x.$$A");
}

}  // namespace
}  // namespace tarnix

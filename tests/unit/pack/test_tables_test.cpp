// The [test] tables: what tests write into a Package that no user writes,
// read into the build plan.
#include <gtest/gtest.h>

#include <algorithm>

#include "pack_test_util.h"
#include "tarnix_pack/manifest.h"

namespace {

using namespace tarnix_pack;

TEST(TestTables, RawFieldsReachThePlan) {
  pack_test::ScratchDir dir;
  std::string path = dir.Write("m.toml", R"(
[product]
name = "P"
[install-folder]
default = 'C:\P\'
[uninstall]
image = "u.exe"
[[language]]
texts.messages = { 0 = "P Setup", 29 = "kept" }
[[language]]
test = { product = "Q", folder = 'C:\Q\' }
[test]
preview = { page = 3, language = 1 }
empty-texts = ["messages.6", "welcome.title"]
uninstaller-texts = { 1 = "P Removal" }
extra-chunks = [{ id = 5300, hex = "00ff" }, { id = 5301, hex = "", compression = "zlib" }]
[[files]]
name = "a.txt"
test = { content = "a", destination = 4, corrupt-data = true, always-pack = true, times = [1, 2, 3] }
)");
  dir.Write("u.exe", "MZ");
  BuildPlan plan;
  Diagnostics diag(path);
  ASSERT_TRUE(ReadManifest(path, ManifestOptions(), &plan, diag)) << diag.message();

  auto marker = std::find_if(plan.chunks.begin(), plan.chunks.end(), [](const pw::Chunk& c) { return c.id == 5179; });
  ASSERT_NE(marker, plan.chunks.end());
  EXPECT_EQ(marker->content, (pw::Bytes{3, 0, 1, 0}));
  auto extra = std::find_if(plan.chunks.begin(), plan.chunks.end(), [](const pw::Chunk& c) { return c.id == 5300; });
  ASSERT_NE(extra, plan.chunks.end());
  EXPECT_EQ(extra->content, (pw::Bytes{0x00, 0xFF}));
  EXPECT_EQ(extra->packing, pw::Packing::kStored);
  ASSERT_NE(extra + 1, plan.chunks.end());
  EXPECT_EQ(extra[1].id, 5301);
  EXPECT_EQ(extra[1].packing, pw::Packing::kZlib);

  ASSERT_EQ(plan.languages.size(), 2u);
  EXPECT_EQ(plan.languages[0].product_name, "P");
  EXPECT_EQ(plan.languages[1].product_name, "Q");
  EXPECT_EQ(plan.languages[1].default_folder, "C:\\Q\\");
  for (const pw::LanguageInput& l : plan.languages) {
    EXPECT_EQ((*l.groups[7])[6], "") << "left empty where English would fill it";
    EXPECT_EQ((*l.groups[0])[0], "");
    EXPECT_FALSE((*l.groups[7])[28].empty()) << "the other texts are English";
  }
  EXPECT_EQ((*plan.languages[0].groups[7])[29], "kept");
  EXPECT_NE((*plan.languages[1].groups[7])[0].find("Q"), std::string::npos) << "English texts of its own product";

  ASSERT_GE(plan.uninstaller.texts.size(), 2u);
  EXPECT_EQ(plan.uninstaller.texts[0], "P");
  EXPECT_EQ(plan.uninstaller.texts[1], "P Removal");

  const PlannedFile& f = plan.files.back();
  EXPECT_EQ(f.item.strings[0], "a.txt");
  EXPECT_EQ(f.item.destination, 4u);
  EXPECT_TRUE(f.corrupt_data);
  EXPECT_TRUE(f.always_pack);
  EXPECT_EQ(f.item.times[0], 1u);
  EXPECT_EQ(f.item.times[2], 3u);
}

}  // namespace

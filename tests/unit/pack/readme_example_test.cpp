// The complete manifest of the README builds, so the reference cannot drift
// from what tarnix-pack reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "pack_test_util.h"
#include "tarnix_pack/manifest.h"
#include "tarnix_pack/setup_reader.h"

namespace {

// The first TOML block of the README after the heading (from the start
// without one).
std::string ReadmeManifest(const char* heading = nullptr) {
  std::ifstream f(TARNIX_SOURCE_DIR "/README.md");
  std::stringstream all;
  all << f.rdbuf();
  std::string s = all.str();
  size_t from = heading ? s.find(heading) : 0;
  if (from == std::string::npos) return "";
  size_t start = s.find("```toml\n", from);
  size_t end = s.find("```\n", start + 8);
  if (start == std::string::npos || end == std::string::npos) return "";
  return s.substr(start + 8, end - start - 8);
}

pack_test::Bytes Bitmap(int w, int h) {
  pack_test::Bytes b = {'B', 'M'};
  uint32_t row = (w * 3 + 3) & ~3;
  pack_test::Put32At(b, 2, 54 + row * h);
  pack_test::Put32At(b, 10, 54);
  pack_test::Put32At(b, 14, 40);
  pack_test::Put32At(b, 18, w);
  pack_test::Put32At(b, 22, h);
  pack_test::Put16At(b, 26, 1);
  pack_test::Put16At(b, 28, 24);
  b.resize(54, 0);  // uncompressed, no colour table
  b.resize(54 + row * h, 0x80);
  return b;
}

TEST(ReadmeExample, TheCompleteManifestBuilds) {
  std::string manifest = ReadmeManifest();
  ASSERT_FALSE(manifest.empty());
  pack_test::ScratchDir dir;
  std::string path = dir.Write("tarnix.toml", manifest);
  dir.Write("bin/tarnix-demo.exe", pack_test::VersionedImage(0x00010002, 0, 0x409));
  dir.Write("uninstall.exe", std::string("MZ") + std::string(500, '\0'));
  dir.Write("readme.txt", "<b>Read me</b>");
  dir.Write("licence.txt", "Terms");
  dir.Write("art/side.bmp", Bitmap(164, 314));
  dir.Write("art/header.bmp", Bitmap(55, 55));
  dir.Write("art/back-1024.bmp", Bitmap(64, 48));
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  ASSERT_TRUE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
  ASSERT_EQ(plan.languages.size(), 2u);
  // The German texts in code page 1252: "Zurück" with 0xFC.
  EXPECT_EQ((*plan.languages[1].groups[8])[0], "< &Zur\xFC" "ck");
  EXPECT_EQ((*plan.languages[1].groups[0])[0], "Willkommen");
  EXPECT_EQ((*plan.languages[0].groups[0])[0], "Welcome to Tarnix Demo");
  EXPECT_EQ(plan.languages[0].page_sequence.size(), 7u);
  EXPECT_EQ(plan.languages[0].first_flags, 0x02 | 0x04 | 0x08 | 0x20 | 0x80);
  EXPECT_EQ(plan.volume_size, 1457664u);

  // The files: the uninstaller, two folders, then the program with its options.
  ASSERT_EQ(plan.files.size(), 4u);
  const auto& program = plan.files[3].item;
  EXPECT_EQ(program.strings[0], "bin\\demo.exe");
  EXPECT_EQ(program.strings[1], "Tarnix Demo;#Startup#");
  EXPECT_EQ(program.strings[2], "Tarnix Demo.lnk");
  EXPECT_EQ(program.strings[5], "Tarnix Demo.lnk");
  EXPECT_EQ(program.flags & 0x7E000u, 0x7C000u);  // no Windows 95
  EXPECT_EQ(program.flags & 0x1000u, 0x1000u);    // register
  EXPECT_EQ(program.flags >> 24 & 7, 4u);         // on request

  // The registry value, the association's five values and the PATH entry;
  // the association's command names the program where it is installed.
  auto chunk = std::find_if(plan.chunks.begin(), plan.chunks.end(), [](const auto& c) { return c.id == 6130; });
  ASSERT_NE(chunk, plan.chunks.end());
  EXPECT_EQ(chunk->content[0], 7);
  std::string bytes(chunk->content.begin(), chunk->content.end());
  EXPECT_NE(bytes.find("\"#InstallDir#\\bin\\demo.exe\" \"%1\""), std::string::npos);
  EXPECT_NE(bytes.find("TarnixDemo.Document\\shell\\open\\command"), std::string::npos);

  // ask-language: a chunk that says it all by being there.
  auto ask = std::find_if(plan.chunks.begin(), plan.chunks.end(), [](const auto& c) { return c.id == 6131; });
  ASSERT_NE(ask, plan.chunks.end());
  EXPECT_TRUE(ask->content.empty());
  EXPECT_EQ(ask->packing, tarnix_pack::pw::Packing::kStored);
}

TEST(ReadmeExample, TheChoicesExampleBuilds) {
  std::string manifest = ReadmeManifest("#### Components, setup types, tasks and the Start-menu folder");
  ASSERT_FALSE(manifest.empty());
  pack_test::ScratchDir dir;
  std::string path = dir.Write("choices.toml", manifest);
  dir.Write("example.exe", "MZ");
  dir.Write("help/notes.txt", "notes");
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  ASSERT_TRUE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
  // welcome, folder, components, start-menu, tasks, ready, progress, finish
  EXPECT_EQ(plan.languages[0].page_sequence, (std::vector<uint8_t>{0, 3, 7, 9, 8, 4, 5, 6}));
  const pack_test::Bytes* choices = nullptr;
  for (const auto& c : plan.chunks)
    if (c.id == 6140) choices = &c.content;
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(plan.files.back().item.strings[1], "#Group#\\Help");
  EXPECT_EQ(plan.files.back().binding.component, 1);  // help
  EXPECT_EQ(plan.files.back().binding.launch_task, 1);  // readme
  EXPECT_EQ(plan.files[0].binding.desktop_task, 0);     // example.exe: desktopicon
  EXPECT_EQ(plan.files[0].item.strings[1], "#Group#");
  // The chunk ends with the association's values, each of no component and
  // of the task 'associate' (the third).
  ASSERT_GE(choices->size(), 8u);
  EXPECT_EQ((*choices)[choices->size() - 2], 0xFF);
  EXPECT_EQ((*choices)[choices->size() - 1], 2);
}

TEST(ManifestText, CharactersOutsideTheCodePageAreAnError) {
  pack_test::ScratchDir dir;
  dir.Write("a.txt", "a");
  std::string path = dir.Write("m.toml",
                               "[product]\nname = \"P\"\n[[files]]\nsource = \"a.txt\"\n"
                               "[[language]]\ntexts.messages.0 = \"\xE6\x97\xA5\"\n");  // a CJK character
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  EXPECT_FALSE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag));
  EXPECT_EQ(diag.message(), path + ":6: text messages.0 (\"\xE6\x97\xA5\") holds characters that code page 1252 cannot "
                                   "show; give its [[language]] a code-page that has them (1250 Central European, 1251 "
                                   "Cyrillic, 1253 Greek, 1254 Turkish, ...)");
}

// The setup writes the uninstall entry's details as it writes its names, in
// the code page: stored as UTF-8 they would show as two characters each.
TEST(ManifestText, ProductDetailsAreInTheCodePage) {
  pack_test::ScratchDir dir;
  dir.Write("Gr\xC3\xBC\xC3\x9F" "e.exe", pack_test::VersionedImage(0x00010000, 0, 0x409));
  std::string path = dir.Write("m.toml",
                               "[product]\nname = \"P\"\npublisher = \"M\xC3\xBCller & S\xC3\xB6hne\"\n"
                               "[[files]]\nsource = \"Gr\xC3\xBC\xC3\x9F" "e.exe\"\nshortcut = { name = \"P\" }\n");
  tarnix_pack::BuildPlan plan;
  tarnix_pack::Diagnostics diag(path);
  ASSERT_TRUE(tarnix_pack::ReadManifest(path, tarnix_pack::ManifestOptions(), &plan, diag)) << diag.message();
  auto chunk = std::find_if(plan.chunks.begin(), plan.chunks.end(), [](const auto& c) { return c.id == 6120; });
  ASSERT_NE(chunk, plan.chunks.end());
  std::string bytes(chunk->content.begin(), chunk->content.end());
  EXPECT_NE(bytes.find("M\xFCller & S\xF6hne"), std::string::npos);
  EXPECT_NE(bytes.find("Gr\xFC\xDF" "e.exe"), std::string::npos);  // the icon: the program's installed name
  EXPECT_EQ(bytes.find('\xC3'), std::string::npos);
}

}  // namespace

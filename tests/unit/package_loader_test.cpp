#include <gtest/gtest.h>

#include <cstring>

#include "package/file_list.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package_fixture.h"
#include "package_writer/choices_writer.h"

namespace tarnix {
namespace {

using testing::BasicChunks;
using testing::BasicLanguage;
using testing::LoaderTest;
namespace pw = package_writer;

pw::SetupFiles Basic(const std::vector<pw::Chunk>& chunks = BasicChunks(),
                     const pw::Bytes& stream = pw::Bytes(50, 7)) {
  return pw::Assemble(pw::FillerImage(2048), chunks, stream);
}

TEST(FindSignature, FirstPositionLastPositionAndOnlyTheFirstCopy) {
  std::vector<uint8_t> w(kLocatorLength, 0);
  auto put = [&w](size_t p) {
    const uint8_t sig[] = {0x77, 0x77, 0x67, 0x54, 0x29, 0x48};
    std::memcpy(w.data() + p, sig, 6);
  };
  EXPECT_EQ(FindSignature(w.data(), w.size()), -1);
  put(kLocatorLength - 6);  // its last byte is the 200000th byte of the file
  EXPECT_EQ(FindSignature(w.data(), w.size()), static_cast<long>(kLocatorLength - 6));
  EXPECT_EQ(FindSignature(w.data(), w.size() - 1), -1);  // one byte further is outside
  put(300);
  put(8);
  EXPECT_EQ(FindSignature(w.data(), w.size()), 8);
  std::fill(w.begin(), w.end(), 0);
  put(7);  // file offset 1019: before the first examined position
  EXPECT_EQ(FindSignature(w.data(), w.size()), -1);
}

TEST_F(LoaderTest, LoadsTheBuildersChunkOrder) {
  pw::FileItemInput item;
  item.flags = 0x7E000;
  item.strings = {"a.txt"};
  ASSERT_TRUE(Load(Basic(BasicChunks(pw::BuildFileList({item, item})))));
  EXPECT_EQ(state.package.language_count, 1);
  EXPECT_EQ(state.current_language, 0);
  EXPECT_STREQ(GetText(state, 7, 0), "Sample Setup");
  EXPECT_STREQ(state.install_folder, "C:\\Sample");
  EXPECT_STREQ(state.package.title.text(), "Title");
  EXPECT_EQ(state.package.uninstaller_image.size(), 300u);
  EXPECT_EQ(state.package.background_settings.size(), 72u);
  EXPECT_EQ(state.item_count, 2u);
  EXPECT_STREQ(FileItemString(FirstFileItem(state), 0), "a.txt");
  EXPECT_EQ(state.stream.segment_size, 50u);
  EXPECT_EQ(state.stream.segment_remaining, 50u);
  EXPECT_EQ(state.stream.segment_base, 0u);
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_FALSE(state.package.ask_language);
  // The closing page is appended to the page sequence.
  const uint8_t* seq = state.current_block + 50;
  EXPECT_EQ(std::vector<uint8_t>(seq, seq + 7), (std::vector<uint8_t>{0, 3, 4, 5, 6, 10, 0xFF}));
}

TEST_F(LoaderTest, UnknownAndEmptyChunksAreSkipped) {
  auto chunks = BasicChunks();
  chunks.insert(chunks.begin() + 1, {5180, pw::Bytes(33, 0xEE), pw::Packing::kStored});
  chunks.insert(chunks.begin() + 1, {5176, {}, pw::Packing::kStored});  // length 0
  chunks.erase(chunks.begin() + 3);                                      // the real title
  ASSERT_TRUE(Load(Basic(chunks)));
  EXPECT_TRUE(state.package.title.empty());
  EXPECT_STREQ(GetText(state, 7, 0), "Sample Setup");
}

// The language question is a chunk without a body; the flag is its presence.
TEST_F(LoaderTest, TheLanguageQuestionChunkSetsItsFlag) {
  auto chunks = BasicChunks();
  chunks.insert(chunks.begin() + 1, {6131, {}, pw::Packing::kStored});
  ASSERT_TRUE(Load(Basic(chunks)));
  EXPECT_TRUE(state.package.ask_language);
  EXPECT_STREQ(GetText(state, 7, 0), "Sample Setup");
}

TEST_F(LoaderTest, TitleWithoutTerminatorIsNoTitle) {
  auto chunks = BasicChunks();
  chunks[1].content = {'T', 'i'};
  ASSERT_TRUE(Load(Basic(chunks)));
  EXPECT_TRUE(state.package.title.empty());
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LoaderTest, TenBytesShortShowsIncompleteData) {
  pw::SetupFiles files = Basic();
  files.setup.resize(files.setup.size() - 10);
  EXPECT_FALSE(Load(files));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Incomplete data");
  EXPECT_EQ(host.boxes[0].caption, "Sample Setup");
  EXPECT_EQ(host.boxes[0].type, 0x40u);
  EXPECT_TRUE(state.package.settings.empty());
}

// Whether a failure came before the texts that could tell it: the run then
// shows a fixed message of its own. A file without a Package is no damaged
// setup.
TEST_F(LoaderTest, AFailureBeforeTheTextsIsMarkedUnreadable) {
  const pw::SetupFiles whole = Basic();
  const size_t stub = pw::FillerImage(2048).size();
  struct Case {
    const char* what;
    size_t keep;  // bytes of the setup file kept
    bool unreadable;
    size_t boxes;  // the Package's own notice (7.31)
  } cases[] = {
      {"no Package", stub, false, 0},
      {"cut in the settings", stub + 20, true, 0},
      {"cut in the file data", whole.setup.size() - 10, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pw::SetupFiles files = whole;
    files.setup.resize(c.keep);
    host.boxes.clear();
    EXPECT_FALSE(Load(files));
    EXPECT_EQ(state.package.unreadable, c.unreadable);
    EXPECT_EQ(host.boxes.size(), c.boxes);
  }
  ASSERT_TRUE(Load(whole));
  EXPECT_FALSE(state.package.unreadable);
}

TEST_F(LoaderTest, AfterRestartCompletenessWantsTheTruncatedCopy) {
  pw::SetupFiles files = Basic();
  state.switches.after_restart = 1;
  EXPECT_FALSE(Load(files));  // data bytes follow the count
  host.boxes.clear();
  files.setup.resize(files.setup.size() - 50);  // ends right after S0
  EXPECT_TRUE(Load(files));
  EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LoaderTest, PreviewMarkerMakesThePackageComplete) {
  auto lang2 = BasicLanguage();
  lang2.default_folder = "C:\\Other";
  auto chunks = BasicChunks();
  chunks.push_back({5182, pw::BuildLanguageBlock(lang2), pw::Packing::kStored});
  chunks.push_back({5179, pw::Bytes{3, 0, 1, 0}, pw::Packing::kStored});
  pw::SetupFiles files = Basic(chunks);
  files.setup.resize(files.setup.size() - 50);
  ASSERT_TRUE(Load(files));
  EXPECT_TRUE(state.package.preview_mode);
  EXPECT_EQ(state.package.single_page, 3);
  EXPECT_EQ(state.current_language, 1);
  EXPECT_STREQ(state.install_folder, "C:\\Other");
  EXPECT_EQ(state.item_count, 0u);  // language 1 has no FileList
}

TEST_F(LoaderTest, SelectLanguageKeepsEachLanguagesFolder) {
  auto lang2 = BasicLanguage();
  lang2.default_folder = "C:\\Other";
  auto chunks = BasicChunks();
  chunks.push_back({5182, pw::BuildLanguageBlock(lang2), pw::Packing::kStored});
  ASSERT_TRUE(Load(Basic(chunks)));
  CopyText(state.install_folder, sizeof state.install_folder, "E:\\Changed");
  SelectLanguage(state, 1);
  EXPECT_STREQ(state.install_folder, "C:\\Other");
  SelectLanguage(state, 0);
  EXPECT_STREQ(state.install_folder, "E:\\Changed");
  SelectLanguage(state, 9);  // out of range falls back to language 0
  EXPECT_EQ(state.current_language, 0);
}

TEST_F(LoaderTest, BackgroundPictureFollowsTheScreenList) {
  auto with = [](bool list) {
    auto chunks = BasicChunks();
    std::vector<pw::Chunk> pics;
    if (list) {
      pw::Bytes l;
      pw::Put32(l, 3);
      for (uint32_t v : {800u, 600u, 1280u, 1024u, 1024u, 768u}) pw::Put32(l, v);
      pics.push_back({5188, l, pw::Packing::kStored});
    }
    for (uint8_t k = 0; k < 3; ++k) pics.push_back({5175, pw::Bytes(20, k), pw::Packing::kZlib});
    chunks.insert(chunks.begin() + 1, pics.begin(), pics.end());
    return chunks;
  };
  ASSERT_TRUE(Load(Basic(with(true))));
  ASSERT_EQ(state.package.background_picture.size(), 20u);
  EXPECT_EQ(state.package.background_picture.data()[0], 2);
  FreePackage(state);
  ASSERT_TRUE(Load(Basic(with(false))));
  EXPECT_TRUE(state.package.background_picture.empty());
}

TEST(ChooseScreenEntry, Table) {
  struct Case {
    std::vector<int32_t> entries;
    int expected;
  } cases[] = {
      {{800, 600, 1280, 1024, 1024, 768}, 2},
      {{800, 600, 1280, 1024, 1152, 864}, 2},
      {{640, 480, 800, 600}, 1},
      {{1280, 700, 1100, 800}, 0},
      {{}, -1},
  };
  for (const Case& c : cases) {
    pw::Bytes b;
    pw::Put32(b, static_cast<uint32_t>(c.entries.size() / 2));
    for (int32_t v : c.entries) pw::Put32(b, static_cast<uint32_t>(v));
    EXPECT_EQ(ChooseScreenEntry(ByteView{b.data(), b.size()}, 1024, 768), c.expected);
  }
}

// Every Package here breaks the layout and must be rejected without a
// message, however it breaks it.
TEST_F(LoaderTest, BrokenLayoutsAreUnreadable) {
  pw::FileItemInput item;
  item.strings = {"a"};
  auto zero_size = item;
  zero_size.record_size = 0;
  auto past_end = item;
  past_end.record_size = 4000;
  auto short_head = item;
  short_head.flags = 0x8;
  short_head.record_size = 40;  // file times need 56 bytes
  pw::Bytes count_too_big = pw::BuildFileList({item});
  pw::Set32(count_too_big, 0, 2);

  pw::Bytes bad_offset = pw::BuildLanguageBlock(BasicLanguage());
  pw::Set32(bad_offset, 30, 100000);
  pw::Bytes unterminated = pw::BuildLanguageBlock(BasicLanguage());
  unterminated.back() = 'x';  // the last text of group 7 runs off the block
  pw::Bytes short_block(60, 0);

  std::vector<std::vector<pw::Chunk>> packages;
  for (const pw::Bytes& list : {pw::BuildFileList({zero_size}), pw::BuildFileList({past_end}),
                                pw::BuildFileList({short_head}), count_too_big})
    packages.push_back(BasicChunks(list));
  for (const pw::Bytes& block : {bad_offset, unterminated, short_block}) {
    auto c = BasicChunks();
    c[4].content = block;
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();  // a FileList before any LanguageBlock
    std::swap(c[4], c[5]);
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();  // seventeen languages
    for (int i = 0; i < 16; ++i) c.push_back({5182, pw::BuildLanguageBlock(BasicLanguage())});
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();  // no language at all
    c.erase(c.begin() + 4, c.end());
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();
    c[0].content.resize(100);  // SettingsBlock shorter than its head
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();
    pw::Set32(c[0].content, 126, 5000);  // template slot outside the block
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();
    pw::Bytes images;
    pw::Put32(images, 1);
    pw::Put32(images, 8);  // the one page image starts past the table's end
    c.insert(c.begin() + 1, {5174, images, pw::Packing::kStored});
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();
    c.push_back({5179, pw::Bytes{1, 0}, pw::Packing::kStored});  // marker too short
    packages.push_back(c);
  }
  {
    auto c = BasicChunks();
    pw::Bytes l;
    pw::Put32(l, 1000);  // 1000 entries in 4 bytes
    c.insert(c.begin() + 1, {5188, l, pw::Packing::kStored});
    packages.push_back(c);
  }
  int index = 0;
  for (const auto& chunks : packages) {
    SCOPED_TRACE(index++);
    EXPECT_FALSE(Load(Basic(chunks)));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(state.package.settings.empty());
  }
}

TEST_F(LoaderTest, DamagedBytesAreUnreadable) {
  pw::SetupFiles good = Basic();
  size_t sig = 2048;
  struct Damage {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } damages[] = {
      {"packed body with method 3", sig + 6 + 8 + 4, {3}},
      {"corrupt zlib stream", sig + 6 + 8 + 4 + 1 + 2, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"huge stored length", sig + 6 + 4, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"huge unpacked size", sig + 6 + 8, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"packed body of 4 bytes", sig + 6 + 4, {4, 0, 0, 0}},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    pw::SetupFiles bad = good;
    std::copy(d.bytes.begin(), d.bytes.end(), bad.setup.begin() + static_cast<long>(d.at));
    EXPECT_FALSE(Load(bad));
    EXPECT_TRUE(host.boxes.empty());
  }
  for (size_t cut : {size_t{2048}, size_t{2052}, size_t{2060}, size_t{2100}}) {
    pw::SetupFiles bad = good;
    bad.setup.resize(cut);
    EXPECT_FALSE(Load(bad)) << cut;
  }
  EXPECT_TRUE(host.boxes.empty());
}

// A hostile Package names a place outside its folder, or a name that the
// uninstaller would refuse: nothing loads, and the message names the text.
TEST_F(LoaderTest, NamesThatAreNoPlainNamesAreRefused) {
  constexpr uint32_t kFile = item::kPlatformMask, kFolder = item::kPlatformMask | item::kFolderItem;
  struct Case {
    int string;
    const char* text;
    bool loads;
    uint32_t flags = kFile;
    uint32_t destination = kDestInstallFolder;
  } cases[] = {
      {item::kName, "..\\..\\evil.dll", false},
      {item::kName, "sub\\..\\..\\evil.dll", false},
      {item::kName, "C:\\evil.dll", false},
      {item::kName, "\\\\server\\share\\evil.dll", false},
      {item::kName, "sub/../evil.dll", false},
      {item::kName, "tool.", false},
      {item::kName, "a?.txt", false},
      {item::kName, "sub\\", false},  // a file needs a name
      {item::kName, "sub\\", true, kFolder},
      {item::kName, "Probe 2.0\\tool.exe", true},
      // A device takes the data and the name never becomes a file.
      {item::kName, "nul.txt", false},
      {item::kName, "sub\\Aux", false},
      {item::kName, "com1 .log", false},
      {item::kName, "lpt9", false},
      {item::kName, "nullify.txt", true},
      {item::kName, "com10\\con1.txt", true},
      {item::kMenuFolders, "..\\..\\Startup", false},
      {item::kMenuFolders, "Tools;#Group#\\..\\..", false},
      {item::kMenuFolders, "Tools\\", false},
      {item::kMenuFolders, "Tools\\Sub;#Startup#;#Group#;#Group#\\Help;", true},
      {item::kMenuLinkName, "..\\x", false},
      {item::kMenuLinkName, "Probe 2.0", true},
      {item::kMenuLinkName, "nul", false},
      {item::kDesktopLinkName, "Con.lnk", false},
      {item::kMenuFolders, "Tools;#Group#\\aux", false},
      {item::kDesktopLinkName, "a:b", false},
      {item::kCustomFolder, "evil", false, kFile, kDestCustom},
      {item::kCustomFolder, "#Windows#\\..\\..", false, kFile, kDestCustom},
      {item::kCustomFolder, "#Windows#..", false, kFile, kDestCustom},
      {item::kCustomFolder, "#Windows#\\Fonts", true, kFile, kDestCustom},
      {item::kCustomFolder, "D:\\PRN\\x", false, kFile, kDestCustom},
      {item::kCustomFolder, "D:\\Tools\\", true, kFile, kDestCustom},
  };
  for (const Case& c : cases) {
    pw::FileItemInput item;
    item.flags = c.flags;
    item.destination = c.destination;
    item.strings = {"a.txt", "", "", "", "", "", "", "", "", ""};
    item.strings[static_cast<size_t>(c.string)] = c.text;
    pw::FileItemInput plain;
    plain.flags = kFile;
    plain.strings = {"b.txt"};
    host.boxes.clear();
    EXPECT_EQ(Load(Basic(BasicChunks(pw::BuildFileList({plain, item})))), c.loads) << c.text;
    if (c.loads) {
      EXPECT_TRUE(host.boxes.empty()) << c.text;
    } else {
      ASSERT_EQ(host.boxes.size(), 1u) << c.text;
      EXPECT_NE(host.boxes[0].text.find(std::string("\"") + c.text + "\""), std::string::npos)
          << host.boxes[0].text;
      EXPECT_FALSE(state.package.loaded) << c.text;
    }
    FreePackage(state);
  }

  // The Start-menu folder the user is offered stays below Programs too.
  ChoiceState choices;
  state.choices = &choices;
  for (const char* folder : {"..\\Startup", "Tools\\", "Tarnix\\Tools"}) {
    pw::ChoicesInput offered;
    offered.start_menu_folder = folder;
    auto chunks = BasicChunks();
    chunks.insert(chunks.begin() + 1, {pw::kChoicesChunkId, pw::BuildChoicesChunk(offered), pw::Packing::kStored});
    host.boxes.clear();
    EXPECT_EQ(Load(Basic(chunks)), std::string(folder) == "Tarnix\\Tools") << folder;
    EXPECT_EQ(host.boxes.size(), std::string(folder) == "Tarnix\\Tools" ? 0u : 1u) << folder;
    FreePackage(state);
  }
  state.choices = nullptr;
}

// A file an older build put where the uninstaller goes (names without
// case) would write over it: nothing loads, as the builder refuses it now.
TEST_F(LoaderTest, FilesAtTheUninstallersPlaceAreRefused) {
  constexpr uint32_t kFile = item::kPlatformMask;
  struct Case {
    const char* uninstaller;  // nullptr: an ordinary item uninst.exe
    const char* name;
    uint32_t destination;
    const char* custom;
    bool loads;
    uint32_t flags = kFile;
  } cases[] = {
      {"uninst.exe", "UNINST.EXE", kDestInstallFolder, "", false},
      {"bin\\uninst.exe", "Bin\\Uninst.exe", kDestInstallFolder, "", false},
      {"uninst.exe", "sub\\uninst.exe", kDestCustom, "#INSTALLDIR#", false},
      {"bin\\uninst.exe", "uninst.exe", kDestCustom, "#InstallDir#\\bin\\", false},
      {"bin\\uninst.exe", "x\\uninst.exe", kDestCustom, "#InstallDir#\\Bin", false},
      {"uninst.exe", "x\\uninst.exe", 4, "", false},  // other types go to the install folder
      {"bin\\uninst.exe", "uninst.exe", kDestInstallFolder, "", true},
      {"uninst.exe", "uninst.exe.txt", kDestInstallFolder, "", true},
      {"uninst.exe", "uninst.exe", kDestWindows, "", true},
      {"uninst.exe", "uninst.exe", kDestCustom, "#Windows#", true},
      {"uninst.exe", "uninst.exe", kDestCustom, "#InstallDir#\\sub", true},
      {"uninst.exe", "uninst.exe", kDestInstallFolder, "", true, kFile | item::kOnSourceMedium},
      {nullptr, "uninst.exe", kDestInstallFolder, "", true},
  };
  for (const Case& c : cases) {
    pw::FileItemInput uninstaller;
    uninstaller.status = c.uninstaller ? item::kUninstallerItem : 0;
    uninstaller.flags = kFile;
    uninstaller.strings = {c.uninstaller ? c.uninstaller : "uninst.exe"};
    pw::FileItemInput file;
    file.flags = c.flags;
    file.destination = c.destination;
    file.strings = {c.name, "", "", "", "", "", "", "", "", c.custom};
    host.boxes.clear();
    EXPECT_EQ(Load(Basic(BasicChunks(pw::BuildFileList({uninstaller, file})))), c.loads) << c.name << " " << c.custom;
    EXPECT_EQ(host.boxes.size(), c.loads ? 0u : 1u) << c.name;
    if (!c.loads && !host.boxes.empty())
      EXPECT_NE(host.boxes[0].text.find(std::string("\"") + c.name + "\""), std::string::npos) << host.boxes[0].text;
    FreePackage(state);
  }
}

TEST_F(LoaderTest, NoFileNoSignature) {
  CopyText(state.setup_path, sizeof state.setup_path, dir.File("missing.exe").c_str());
  EXPECT_FALSE(Load());
  pw::WriteFile(dir.File("plain.exe"), pw::FillerImage(300000));
  CopyText(state.setup_path, sizeof state.setup_path, dir.File("plain.exe").c_str());
  EXPECT_FALSE(Load());
  pw::WriteFile(dir.File("tiny.exe"), pw::Bytes(10, 0));
  CopyText(state.setup_path, sizeof state.setup_path, dir.File("tiny.exe").c_str());
  EXPECT_FALSE(Load());
}

TEST_F(LoaderTest, SignatureBeyondTheWindowIsNotFound) {
  // The signature's last byte would be the 200001st byte of the file.
  EXPECT_FALSE(Load(pw::Assemble(pw::FillerImage(199995), BasicChunks(), pw::Bytes(5, 1))));
  EXPECT_TRUE(Load(pw::Assemble(pw::FillerImage(199994), BasicChunks(), pw::Bytes(5, 1))));
  FreePackage(state);
  EXPECT_TRUE(Load(pw::Assemble(pw::FillerImage(1020), BasicChunks(), pw::Bytes(5, 1))));
}

}  // namespace
}  // namespace tarnix

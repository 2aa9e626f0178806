// Reading the uninstaller's own file: the image end, the sections, section
// 4660 as the package writer writes it, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "uninstall/uninstall_reader.h"
#include "uninstall/uninstall_texts.h"
#include "uninstall_fixture.h"

namespace tarnix {
namespace {

namespace fx = fixture;

ByteView View(const fx::pw::Bytes& b) { return ByteView{b.data(), b.size()}; }
std::string Str(TextSpan t) { return std::string(t.data ? t.data : "", t.size); }

// Two installations, the second into another folder, extending the data.
fx::pw::Bytes Sample() {
  return fx::UninstallFile({fx::PlaceSection("C:\\P\\", "C:\\P\\uninst.exe"),
                            fx::FilesSection({{".", "a.txt", 0}, {".\\bin", "b.dll", 5}, {".\\data", "", 0}}),
                            fx::ShortcutSection(1, "C:\\Start\\Programs\\T\\Tools", "T.lnk"),
                            fx::KeySection(0x80000001, "Software\\T"), fx::Section(4666, fx::pw::Bytes(12, 7)),
                            fx::PlaceSection("D:\\Q\\", "C:\\P\\uninst.exe"),
                            fx::FilesSection({{"C:\\Windows", "c.dll", 1}})});
}

TEST(UninstallReader, FindsTheEndOfItsImage) {
  size_t end = 0;
  fx::pw::Bytes image = fx::MinimalImage();
  ASSERT_TRUE(FindImageEnd(View(image), &end));
  EXPECT_EQ(end, fx::kImageSize);

  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"no MZ", 0, 'X'},
      {"PE header past the file", 0x3D, 0x10},
      {"no PE signature", 0x41, 'X'},
      {"no sections", 0x46, 0},
      {"too many sections", 0x47, 0x10},
      {"optional header too small", 0x54, 0x10},
      {"section data past the file", 0x58 + 0xE0 + 17, 0x10},
  };
  for (const Case& c : cases) {
    fx::pw::Bytes b = image;
    b[c.at] = c.value;
    EXPECT_FALSE(FindImageEnd(View(b), &end)) << c.what;
  }
  EXPECT_FALSE(FindImageEnd(ByteView{image.data(), 0x100}, &end)) << "headers cut off";
}

TEST(UninstallReader, ReadsEverySectionAndRecord) {
  fx::pw::Bytes file = Sample();
  UninstallData data;
  ASSERT_EQ(ReadUninstallData(View(file), &data), ReadStatus::kOk);
  EXPECT_EQ(data.image_end, fx::kImageSize);
  EXPECT_EQ(Str(data.own_path), "uninst.exe");
  EXPECT_EQ(Str(data.texts[uninstall::kProductName]), "Tarnix Test");
  EXPECT_EQ(data.layout, 2);
  ASSERT_EQ(data.section_count, 7);
  EXPECT_EQ(data.sections[4].id, 4666);  // unknown sections are kept and passed over

  // Each files section goes with the place before it.
  ASSERT_EQ(data.place_count, 2);
  EXPECT_EQ(data.sections[1].place, 0);
  EXPECT_EQ(data.sections[6].place, 5);
  EXPECT_EQ(Str(ReadPlace(data, data.sections[5]).install_folder), "D:\\Q\\");
  EXPECT_EQ(Str(ReadPlace(data, data.sections[5]).uninstaller), "C:\\P\\uninst.exe");
  EXPECT_EQ(ReadPlace(data, data.sections[1]).uninstaller.size, 0) << "not a place section";

  RecordIndex files;
  ASSERT_TRUE(files.Build(data, data.sections[1]));
  ASSERT_EQ(files.count(), 3u);
  EXPECT_EQ(Str(files.File(1).folder), ".\\bin");
  EXPECT_EQ(Str(files.File(1).name), "b.dll");
  EXPECT_EQ(files.File(1).options, 5);
  EXPECT_EQ(Str(files.File(2).name), "");
  EXPECT_EQ(files.File(3).folder.size, 0) << "past the last record";

  RecordIndex links;
  ASSERT_TRUE(links.Build(data, data.sections[2]));
  EXPECT_EQ(links.Shortcut(0).depth, 1);
  EXPECT_EQ(Str(links.Shortcut(0).name), "T.lnk");
  RecordIndex keys;
  ASSERT_TRUE(keys.Build(data, data.sections[3]));
  EXPECT_EQ(keys.Key(0).root, 0x80000001u);
  EXPECT_EQ(Str(keys.Key(0).path), "Software\\T");
}

TEST(UninstallReader, TextsFromTheSectionElseEnglish) {
  fx::pw::Bytes file = Sample();
  UninstallData data;
  ASSERT_EQ(ReadUninstallData(View(file), &data), ReadStatus::kOk);
  char text[520];
  UninstallText(data, uninstall::kConfirmRemoval, nullptr, text, sizeof text);
  EXPECT_STREQ(text, "Weg mit Tarnix Test?");
  UninstallText(data, uninstall::kWindowTitle, nullptr, text, sizeof text);
  EXPECT_STREQ(text, "Tarnix Test Uninstall") << "an empty text takes the default";
  UninstallText(data, uninstall::kProgress, "C:\\P\\a.txt", text, sizeof text);
  EXPECT_STREQ(text, "Removing C:\\P\\a.txt");
  UninstallText(data, uninstall::kRemovedRestart, nullptr, text, sizeof text);
  EXPECT_STREQ(text, "Tarnix Test was removed. Some files will be removed when Windows restarts.");
}

TEST(UninstallReader, EveryCutIsRefused) {
  fx::pw::Bytes file = Sample();
  for (size_t n = 0; n < file.size(); ++n) {
    UninstallData data;
    EXPECT_NE(ReadUninstallData(ByteView{file.data(), n}, &data), ReadStatus::kOk) << "cut at " << n;
  }
}

TEST(UninstallReader, RefusesDamagedAndUnknownData) {
  using pw = fx::pw::UninstallSectionInput;
  pw newer = fx::SampleSection();
  newer.layout = 3;
  pw zero = fx::SampleSection();
  zero.layout = 0;
  fx::pw::Bytes open_end = fx::UninstallFile({});
  open_end[open_end.size() - 6] = 0;  // end marker flags 0: a failed installation's
  fx::pw::Bytes trailing = fx::UninstallFile({});
  trailing.push_back(0);
  fx::pw::Bytes no_own = fx::MinimalImage();
  fx::pw::Bytes end = fx::Section(32639, {}, 2);
  no_own.insert(no_own.end(), end.begin(), end.end());
  fx::pw::Bytes extra_marker = fx::UninstallFile({fx::Section(32639, {}, 2)});
  fx::pw::Bytes place = fx::PlaceSection("C:\\P\\", "C:\\P\\u.exe");
  size_t files_at = fx::kImageSize + fx::pw::BuildUninstallSection(fx::SampleSection()).size() + place.size();
  fx::pw::Bytes bad_count = fx::UninstallFile({place, fx::FilesSection({{".", "a", 0}})});
  bad_count[files_at + 8] = 2;  // claims 2 records
  fx::pw::Bytes long_string = fx::UninstallFile({place, fx::FilesSection({{".", "a", 0}})});
  long_string[files_at + 12] = 40;
  fx::pw::Bytes extra_byte = fx::UninstallFile({place, fx::Section(4661, {0, 0, 0, 0, 9})});
  fx::pw::Bytes place_too_long = fx::UninstallFile({fx::Section(4664, {1, 0, 'C', 0, 0, 7})});
  fx::pw::Bytes place_after = fx::UninstallFile({fx::FilesSection({{".", "a", 0}}), place});

  struct Case {
    const char* what;
    fx::pw::Bytes file;
    ReadStatus status;
  } cases[] = {
      {"newer layout", fx::UninstallFile({}, newer), ReadStatus::kNewerLayout},
      {"layout 0", fx::UninstallFile({}, zero), ReadStatus::kDamaged},
      {"end marker not complete", open_end, ReadStatus::kIncomplete},
      {"bytes after the end marker", trailing, ReadStatus::kDamaged},
      {"no section 4660", no_own, ReadStatus::kDamaged},
      {"an end marker before the end", extra_marker, ReadStatus::kDamaged},
      {"more records than the section holds", bad_count, ReadStatus::kDamaged},
      {"a string past its section", long_string, ReadStatus::kDamaged},
      {"a byte after the last record", extra_byte, ReadStatus::kDamaged},
      {"a place with a byte after its strings", place_too_long, ReadStatus::kDamaged},
      {"files before any place", place_after, ReadStatus::kDamaged},
      {"no image", fx::pw::Bytes(64, 0), ReadStatus::kNoImage},
  };
  for (const Case& c : cases) {
    UninstallData data;
    EXPECT_EQ(ReadUninstallData(View(c.file), &data), c.status) << c.what;
  }
}

TEST(UninstallReader, ReadsTheDataOfManyExtendingInstallations) {
  // Each installation with extend = true adds its place, files, shortcuts,
  // keys and choices: sixty of them are one product's data all the same.
  std::vector<fx::pw::Bytes> sections;
  constexpr int kInstallations = 60;
  for (int i = 0; i < kInstallations; ++i) {
    sections.push_back(fx::PlaceSection("C:\\P\\", "C:\\P\\uninst.exe"));
    sections.push_back(fx::FilesSection({{".", "a.txt", 0}}));
    sections.push_back(fx::ShortcutSection(0, "C:\\Start\\Programs\\T", "T.lnk"));
    sections.push_back(fx::KeySection(0x80000001, "Software\\T"));
    sections.push_back(fx::Section(4690, fx::pw::Bytes(12, 0)));
  }
  fx::pw::Bytes file = fx::UninstallFile(sections);
  std::unique_ptr<UninstallData> data(new UninstallData);
  ASSERT_EQ(ReadUninstallData(View(file), data.get()), ReadStatus::kOk);
  ASSERT_EQ(data->section_count, 5 * kInstallations);
  EXPECT_EQ(data->place_count, kInstallations);
  EXPECT_EQ(data->sections[5 * kInstallations - 4].place, 5 * kInstallations - 5);
}

TEST(UninstallReader, OlderLayoutNeedsNoPlace) {
  fx::pw::UninstallSectionInput older = fx::SampleSection();
  older.layout = 1;
  fx::pw::Bytes file = fx::UninstallFile({fx::FilesSection({{".", "a.txt", 0}})}, older);
  UninstallData data;
  ASSERT_EQ(ReadUninstallData(View(file), &data), ReadStatus::kOk);
  EXPECT_EQ(data.layout, 1);
  EXPECT_EQ(data.place_count, 0);
  EXPECT_EQ(data.sections[0].place, -1);
}

TEST(UninstallReader, MarksAreTheOnlyDifferenceACopyMayHave) {
  fx::pw::Bytes file = Sample();
  UninstallData data;
  ASSERT_EQ(ReadUninstallData(View(file), &data), ReadStatus::kOk);
  fx::pw::Bytes marked = file;
  RecordIndex files;
  ASSERT_TRUE(files.Build(data, data.sections[6]));
  FileRecord c = files.File(0);
  size_t options = static_cast<size_t>(reinterpret_cast<const uint8_t*>(c.name.data + c.name.size) - file.data());
  ASSERT_EQ(file[options], 1);
  marked[options] = 0x81;
  EXPECT_TRUE(SameDataApartFromMarks(View(marked), data));
  fx::pw::Bytes other = file;
  other[options - 1] ^= 1;  // the name's last byte
  EXPECT_FALSE(SameDataApartFromMarks(View(other), data));
  other = file;
  other[10] ^= 1;  // the image
  EXPECT_FALSE(SameDataApartFromMarks(View(other), data));
  EXPECT_FALSE(SameDataApartFromMarks(ByteView{file.data(), file.size() - 1}, data));
}

TEST(UninstallSection, WriterPlacesTheUninstallerBelowTheInstallFolder) {
  namespace pw = package_writer;
  EXPECT_EQ(pw::PathBelowInstallFolder("bin\\uninst.exe", 0), "bin\\uninst.exe");
  EXPECT_EQ(pw::PathBelowInstallFolder("bin\\uninst.exe", 4), "uninst.exe");
  EXPECT_EQ(pw::PathBelowInstallFolder("uninst.exe", 1), "");
  // The item's data ends with the end marker the finishing step writes over.
  pw::Bytes data = pw::BuildUninstallerData(fx::SampleSection());
  ASSERT_GE(data.size(), 8u);
  EXPECT_EQ(data[data.size() - 8], 0x7F);
  EXPECT_EQ(data[data.size() - 7], 0x7F);
  EXPECT_EQ(data[data.size() - 6], 0);
}

}  // namespace
}  // namespace tarnix

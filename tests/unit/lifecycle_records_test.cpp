// The records a product's life on the machine rests on: the product details
// chunk as the package writer writes it (and damaged forms of it), version
// order, the run's change journal, and the check of the give-back sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/change_journal.h"
#include "engine/pending_renames.h"
#include "package/product_details.h"
#include "package_writer/package_writer.h"
#include "uninstall/give_back_records.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

ByteView View(const pw::Bytes& b) { return ByteView{b.data(), b.size()}; }
std::string Str(ProductText t) { return std::string(t.data ? t.data : "", t.size); }

TEST(ProductDetails, ReadsWhatTheWriterWrites) {
  pw::ProductDetailsInput details{"2.0.1", "The Tarnix authors", "https://t.example", "https://t.example/help",
                              "bin\\app.exe", 1};
  pw::Bytes body = pw::BuildProductDetails(details);
  ProductDetails d;
  ASSERT_TRUE(ReadProductDetails(View(body), &d));
  EXPECT_EQ(Str(d.version), "2.0.1");
  EXPECT_EQ(Str(d.publisher), "The Tarnix authors");
  EXPECT_EQ(Str(d.about_url), "https://t.example");
  EXPECT_EQ(Str(d.help_url), "https://t.example/help");
  EXPECT_EQ(Str(d.icon), "bin\\app.exe");
  EXPECT_EQ(d.options, product::kRefuseDowngrade);
  char out[8];
  EXPECT_TRUE(CopyProductText(d.version, out, sizeof out));
  EXPECT_STREQ(out, "2.0.1");
  EXPECT_FALSE(CopyProductText(d.publisher, out, sizeof out));  // does not fit

  EXPECT_TRUE(pw::BuildProductDetails({}).empty());  // nothing to say: no chunk
  EXPECT_TRUE(ReadProductDetails(ByteView{}, &d));
  EXPECT_TRUE(d.version.empty());
}

TEST(ProductDetails, PassesOverUnknownFieldsAndRefusesDamagedOnes) {
  // layout 1, 2 fields: an unknown tag 99 and the version.
  pw::Bytes good = {1, 0, 2, 0, 99, 0, 3, 0, 'x', 'y', 'z', 1, 0, 1, 0, '3'};
  ProductDetails d;
  ASSERT_TRUE(ReadProductDetails(View(good), &d));
  EXPECT_EQ(Str(d.version), "3");

  std::string long_text(260, 'a');
  pw::Bytes too_long = {1, 0, 1, 0, 2, 0, 4, 1};
  too_long.insert(too_long.end(), long_text.begin(), long_text.end());
  struct Case {
    const char* what;
    pw::Bytes body;
  } cases[] = {
      {"cut in the head", {1, 0, 1}},
      {"layout 0", {0, 0, 0, 0}},
      {"more fields than bytes", {1, 0, 2, 0, 1, 0, 1, 0, '3'}},
      {"a field past the end", {1, 0, 1, 0, 1, 0, 9, 0, '3'}},
      {"a zero byte in a text", {1, 0, 1, 0, 2, 0, 2, 0, 'a', 0}},
      {"options of another width", {1, 0, 1, 0, 6, 0, 2, 0, 1, 0}},
      {"a text longer than a path", too_long},
  };
  for (const Case& c : cases) EXPECT_FALSE(ReadProductDetails(View(c.body), &d)) << c.what;
}

TEST(ProductDetails, ComparesVersionsPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1.0", "2.0", -1}, {"2.0", "1.0", 1},   {"1.10", "1.9", 1}, {"2", "2.0.0", 0},
      {"1.0.1", "1.0", 1}, {"", "0", 0},       {"1.2b", "1.2", 0}, {"10", "9", 1},
      {"1.0", "1.0", 0},   {"99999999999", "1", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(ChangeJournal, KeepsEveryRecordInOrderAcrossGrowth) {
  ChangeJournal j;
  std::string path(300, 'p');
  for (int i = 0; i < 500; ++i)
    ASSERT_TRUE(j.Add(Change::kFileReplaced, (path + std::to_string(i)).c_str(), "backup", "", i));
  ASSERT_EQ(j.count(), 500u);
  for (uint32_t i = 0; i < j.count(); ++i) {
    ChangeRecord r = j.At(i);
    EXPECT_EQ(r.kind, Change::kFileReplaced);
    EXPECT_EQ(r.number, i);
    EXPECT_EQ(std::string(r.a), path + std::to_string(i));
    EXPECT_STREQ(r.b, "backup");
    EXPECT_STREQ(r.c, "");
  }
  EXPECT_TRUE(j.complete());
  // A text no path can be is refused, and the journal says it is incomplete.
  EXPECT_FALSE(j.Add(Change::kFileNew, std::string(2000, 'x').c_str()));
  EXPECT_FALSE(j.complete());
  EXPECT_EQ(j.count(), 500u);
  j.Clear();
  EXPECT_EQ(j.count(), 0u);
  EXPECT_TRUE(j.complete());
}

// A record's c may be bytes with zeros in them (a registry value's data
// before the run); the texts around it are read as before.
TEST(ChangeJournal, KeepsDataWithZeros) {
  ChangeJournal j;
  const char data[] = {4, 0, 0, 0, 'x', 0, 'y'};
  ASSERT_TRUE(j.Add(Change::kValueWritten, "key", "name", data, 0x201, 7));
  ASSERT_TRUE(j.Add(Change::kFileNew, "after"));
  ChangeRecord r = j.At(0);
  EXPECT_STREQ(r.a, "key");
  EXPECT_STREQ(r.b, "name");
  EXPECT_EQ(std::string(r.c, 7), std::string(data, 7));
  EXPECT_EQ(r.number, 0x201u);
  EXPECT_STREQ(j.At(1).a, "after");
  EXPECT_TRUE(j.complete());
  // Data that is missing (no memory for it) leaves the journal incomplete.
  EXPECT_FALSE(j.Add(Change::kValueWritten, "key", "name", nullptr, 0, 8));
  EXPECT_FALSE(j.complete());
  EXPECT_EQ(j.count(), 2u);
}

pw::Bytes Counted(const std::string& s) {
  pw::Bytes b;
  pw::Put16(b, static_cast<uint16_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

pw::Bytes Section(const std::vector<pw::Bytes>& records) {
  pw::Bytes b;
  pw::Put32(b, static_cast<uint32_t>(records.size()));
  for (const pw::Bytes& r : records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

pw::Bytes Value(uint32_t root, const std::string& key, const std::string& name, uint8_t levels) {
  pw::Bytes b = {1};
  pw::Put32(b, root);
  for (const std::string* s : {&key, &name}) {
    pw::Bytes c = Counted(*s);
    b.insert(b.end(), c.begin(), c.end());
  }
  b.push_back(levels);
  return b;
}

pw::Bytes Ini(const std::string& file, const std::string& section, const std::string& key) {
  pw::Bytes b = {2};
  for (const std::string* s : {&file, &section, &key}) {
    pw::Bytes c = Counted(*s);
    b.insert(b.end(), c.begin(), c.end());
  }
  b.push_back(3);
  return b;
}

pw::Bytes Font(const std::string& entry, const std::string& file) {
  pw::Bytes b = {3};
  for (const std::string* s : {&entry, &file}) {
    pw::Bytes c = Counted(*s);
    b.insert(b.end(), c.begin(), c.end());
  }
  return b;
}

TEST(GiveBackSection, AcceptsWhatItMayNameAndRefusesTheRest) {
  pw::Bytes good = Section({Value(0x80000002, "Software\\Tarnix Life", "InstallDir", 1),
                            Ini("C:\\windows\\tarnix.ini", "Life", "Dir"), Font("Serif (TrueType)", "old.ttf")});
  EXPECT_TRUE(CheckGiveBackSection(View(good)));
  size_t pos = 4;
  GiveBackRecord r;
  ASSERT_TRUE(ReadGiveBackRecord(View(good), &pos, &r));
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.root, 0x80000002u);
  EXPECT_EQ(std::string(r.b.data, r.b.size), "InstallDir");
  EXPECT_EQ(r.flags, 1);

  pw::Bytes cut = good;
  cut.pop_back();
  pw::Bytes extra = good;
  extra.push_back(0);
  struct Case {
    const char* what;
    pw::Bytes body;
  } cases[] = {
      {"cut short", cut},
      {"bytes after the records", extra},
      {"a root that is no predefined key", Section({Value(0x80000007, "Software\\T", "", 0)})},
      {"an empty key component", Section({Value(0x80000001, "Software\\\\T", "", 0)})},
      {"an INI file by a relative path", Section({Ini("tarnix.ini", "S", "K")})},
      {"an INI file with ..", Section({Ini("C:\\windows\\..\\boot.ini", "S", "K")})},
      {"an INI entry without a key", Section({Ini("C:\\t.ini", "S", "")})},
      {"a font file with a folder", Section({Font("Serif", "..\\evil.ttf")})},
      {"an unknown kind", Section({pw::Bytes{9}})},
  };
  for (const Case& c : cases) EXPECT_FALSE(CheckGiveBackSection(View(c.body))) << c.what;
}

pw::Bytes Link(const std::string& path, const std::string& bytes, uint32_t length) {
  pw::Bytes b = Counted(path);
  pw::Put32(b, length);
  b.insert(b.end(), bytes.begin(), bytes.end());
  return b;
}

// Section 4672's records: the link split into the folder and the name a
// shortcut record has, and the bytes it held, zeros and all.
TEST(LinkGiveBack, ReadsTheLinkAndItsBytesAndRefusesWhatDoesNotFit) {
  const std::string held("L\0\0\0x\\y", 7);
  pw::Bytes good = Link("C:\\Menu\\Programs\\Tools\\App.lnk", held, 7);
  size_t pos = 0;
  LinkGiveBack r;
  ASSERT_TRUE(ReadLinkGiveBack(View(good), &pos, &r));
  EXPECT_EQ(pos, good.size());
  EXPECT_EQ(std::string(r.link.folder.data, r.link.folder.size), "C:\\Menu\\Programs\\Tools");
  EXPECT_EQ(std::string(r.link.name.data, r.link.name.size), "App.lnk");
  EXPECT_EQ(r.link.depth, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes.data), r.bytes.size), held);

  pw::Bytes cut = good;
  cut.pop_back();
  struct Case {
    const char* what;
    pw::Bytes record;
  } cases[] = {
      {"bytes cut short", cut},
      {"a length past the section", Link("C:\\M\\a.lnk", "ab", 0xFFFFFFFFu)},
      {"a path without a folder", Link("a.lnk", "ab", 2)},
      {"no length", Counted("C:\\M\\a.lnk")},
  };
  for (const Case& c : cases) {
    pos = 0;
    EXPECT_FALSE(ReadLinkGiveBack(View(c.record), &pos, &r)) << c.what;
  }
}

// A list as the registry keeps it: pairs, then an empty text, in UTF-16LE.
std::u16string List(const std::vector<std::u16string>& texts) {
  std::u16string s;
  for (const std::u16string& t : texts) s += t + u'\0';
  return s + u'\0';
}

std::vector<uint8_t> Bytes(const std::u16string& units) {
  std::vector<uint8_t> b;
  for (char16_t c : units) {
    b.push_back(static_cast<uint8_t>(c));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  return b;
}

TEST(PendingRenames, TakesOutOnlyItsOwnPair) {
  struct Case {
    const char* what;
    std::vector<uint8_t> list;
    std::u16string source;
    std::vector<uint8_t> left;
  } cases[] = {
      {"the middle pair",
       Bytes(List({u"\\??\\C:\\a.$$A", u"!\\??\\C:\\a", u"\\??\\C:\\B.$$A", u"!\\??\\C:\\b",
                   u"\\??\\C:\\tmp\\x.exe", u""})),
       u"C:\\b.$$a", Bytes(List({u"\\??\\C:\\a.$$A", u"!\\??\\C:\\a", u"\\??\\C:\\tmp\\x.exe", u""}))},
      {"the only pair", Bytes(List({u"\\??\\C:\\a.$$A", u"!\\??\\C:\\a"})), u"C:\\a.$$A", Bytes(List({}))},
      {"a deletion is no replacement of another file", Bytes(List({u"\\??\\C:\\x", u""})), u"C:\\y",
       Bytes(List({u"\\??\\C:\\x", u""}))},
      {"a destination is no source", Bytes(List({u"\\??\\C:\\s", u"!\\??\\C:\\d"})), u"C:\\d",
       Bytes(List({u"\\??\\C:\\s", u"!\\??\\C:\\d"}))},
      {"a list without its last terminator", Bytes(std::u16string(u"\\??\\C:\\s\0!\\??\\C:\\d", 14)), u"C:\\s",
       Bytes(std::u16string(u"\\??\\C:\\s\0!\\??\\C:\\d", 14))},
      // Names no code page spells are kept unit for unit; only ASCII letters
      // have a case here.
      {"another program's names", Bytes(List({u"\\??\\C:\\\u4E2D.tmp", u"!\\??\\C:\\\u4E2D.dll",
                                               u"\\??\\C:\\\u00E9.$$A", u"!\\??\\C:\\\u00E9"})),
       u"C:\\\u00C9.$$A", Bytes(List({u"\\??\\C:\\\u4E2D.tmp", u"!\\??\\C:\\\u4E2D.dll",
                                          u"\\??\\C:\\\u00E9.$$A", u"!\\??\\C:\\\u00E9"}))},
  };
  for (Case& c : cases) {
    size_t left = RemovePendingRename(c.list.data(), c.list.size(), c.source.data(),
                                      c.source.size());
    EXPECT_EQ(std::vector<uint8_t>(c.list.begin(), c.list.begin() + static_cast<ptrdiff_t>(left)), c.left) << c.what;
  }
  // A last odd byte moves with the rest, and is never read as half a unit.
  std::vector<uint8_t> odd = Bytes(List({u"\\??\\C:\\a", u"", u"\\??\\C:\\b", u""}));
  odd.push_back(0x41);
  std::vector<uint8_t> odd_left = Bytes(List({u"\\??\\C:\\b", u""}));
  odd_left.push_back(0x41);
  size_t left = RemovePendingRename(odd.data(), odd.size(), u"C:\\a", 4);
  EXPECT_EQ(std::vector<uint8_t>(odd.begin(), odd.begin() + static_cast<ptrdiff_t>(left)), odd_left);
  std::vector<uint8_t> empty = Bytes(List({}));
  EXPECT_TRUE(IsEmptyRenameList(empty.data(), empty.size()));
}

}  // namespace
}  // namespace tarnix

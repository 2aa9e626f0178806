// The registry values and environment entries of a Package and the records
// the setup keeps of them: the reader against the writer, which is written
// from the layout on its own, and the editing of ';'-lists such as PATH.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/path_list.h"
#include "common/system_entries.h"
#include "package_writer/system_entries_writer.h"

namespace {

using namespace tarnix;
namespace pw = package_writer;

std::string Text(CountedBytes c) { return std::string(reinterpret_cast<const char*>(c.data), c.size); }

std::vector<pw::SystemEntryInput> Sample() {
  pw::SystemEntryInput text;
  text.root = 1;
  text.key = "Software\\V\\P";
  text.name = "Mode";
  text.texts = {"#InstallDir#\\x"};
  text.flags = pw::entry_flag::kExpand;
  pw::SystemEntryInput qword = text;
  qword.type = pw::reg_type::kQword;
  qword.name = "Q";
  qword.number = 0x1122334455667788ull;
  qword.view = 1;
  pw::SystemEntryInput path;
  path.kind = pw::SystemEntryInput::kEnvironment;
  path.scope = 1;
  path.operation = 1;
  path.variable = "PATH";
  path.texts = {"#InstallDir#\\bin"};
  return {text, qword, path};
}

TEST(SystemEntries, ReadsWhatTheWriterWrote) {
  pw::Bytes body = pw::BuildSystemEntries(Sample());
  ByteView view{body.data(), body.size()};
  ASSERT_TRUE(CheckSystemEntries(view));
  SystemEntryWalk walk(view);
  SystemEntry e;
  ASSERT_TRUE(walk.Next(&e));
  EXPECT_EQ(e.kind, system_entry::kRegistryValue);
  EXPECT_EQ(e.root, 1);
  EXPECT_EQ(e.type, 1u);
  EXPECT_EQ(e.flags, system_entry::kExpand);
  EXPECT_EQ(Text(e.key), "Software\\V\\P");
  EXPECT_EQ(Text(e.name), "Mode");
  EXPECT_EQ(Text(e.data), "#InstallDir#\\x");
  ASSERT_TRUE(walk.Next(&e));
  EXPECT_EQ(e.view, system_entry::k64BitView);
  EXPECT_EQ(Text(e.data), std::string("\x88\x77\x66\x55\x44\x33\x22\x11", 8));
  ASSERT_TRUE(walk.Next(&e));
  EXPECT_EQ(e.kind, system_entry::kEnvironment);
  EXPECT_EQ(e.scope, system_entry::kSystemScope);
  EXPECT_EQ(e.operation, system_entry::kPrepend);
  EXPECT_EQ(Text(e.variable), "PATH");
  EXPECT_EQ(Text(e.data), "#InstallDir#\\bin");
  EXPECT_FALSE(walk.Next(&e));

  // The setup's record: the same layout, with the depth and the previous
  // value filled in, reads back the same way.
  uint8_t out[256];
  e.flags = system_entry::kHadPrevious;
  e.previous = CountedBytes{reinterpret_cast<const uint8_t*>("C:\\old"), 6};
  size_t n = EncodeSystemEntry(e, out, sizeof out);
  ASSERT_EQ(n, EncodedSystemEntrySize(e));
  size_t pos = 0;
  SystemEntry back;
  ASSERT_TRUE(ReadSystemEntry(ByteView{out, n}, &pos, &back));
  EXPECT_EQ(pos, n);
  EXPECT_EQ(Text(back.previous), "C:\\old");
  EXPECT_EQ(Text(back.data), "#InstallDir#\\bin");
  EXPECT_EQ(EncodeSystemEntry(e, out, n - 1), 0u);

  // The value a registry value replaced: the registry layout under its own
  // kind, its places checked as a registry value's.
  walk = SystemEntryWalk(view);
  ASSERT_TRUE(walk.Next(&e));
  e.kind = system_entry::kReplacedValue;
  e.type = 4;
  e.data = CountedBytes{reinterpret_cast<const uint8_t*>("\x01\0\0\0"), 4};
  uint8_t list[4 + 256] = {1};
  n = EncodeSystemEntry(e, list + 4, sizeof list - 4);
  ASSERT_EQ(n, EncodedSystemEntrySize(e));
  ASSERT_TRUE(CheckSystemEntries(ByteView{list, n + 4}));
  pos = 4;
  ASSERT_TRUE(ReadSystemEntry(ByteView{list, n + 4}, &pos, &back));
  EXPECT_EQ(back.kind, system_entry::kReplacedValue);
  EXPECT_EQ(back.type, 4u);
  EXPECT_EQ(Text(back.key), "Software\\V\\P");
  EXPECT_EQ(Text(back.data), std::string("\x01\0\0\0", 4));
  list[4 + 3] = 4;  // a root beyond HKEY_USERS
  EXPECT_FALSE(CheckSystemEntries(ByteView{list, n + 4}));
}

TEST(SystemEntries, RefusesWhatDoesNotFit) {
  pw::Bytes body = pw::BuildSystemEntries(Sample());
  // Every shorter body, and one with a byte too many.
  for (size_t n = 0; n < body.size(); ++n) EXPECT_FALSE(CheckSystemEntries(ByteView{body.data(), n})) << n;
  pw::Bytes longer = body;
  longer.push_back(0);
  EXPECT_FALSE(CheckSystemEntries(ByteView{longer.data(), longer.size()}));

  struct Case {
    const char* what;
    size_t at;  // offset in the first record's body (after the count and the 3-byte head)
    uint8_t value;
  } cases[] = {{"a root beyond HKEY_USERS", 0, 4}, {"an unknown view", 1, 3}};
  for (const Case& c : cases) {
    pw::Bytes b = body;
    b[4 + 3 + c.at] = c.value;
    EXPECT_FALSE(CheckSystemEntries(ByteView{b.data(), b.size()})) << c.what;
  }
  pw::Bytes huge = body;
  huge[3] = 0x40;  // a count of a billion records in a few bytes
  EXPECT_FALSE(CheckSystemEntries(ByteView{huge.data(), huge.size()}));
}

TEST(SystemEntries, PassesOverKindsItDoesNotKnow) {
  pw::Bytes body = pw::BuildSystemEntries(Sample());
  // A record of kind 9 with a body of two bytes, between the first two.
  pw::Bytes later = {9, 2, 0, 0xAB, 0xCD};
  pw::Bytes b(body.begin(), body.begin() + 4);
  b[0] = 4;
  size_t first_end = 4 + 3 + (body[5] | body[6] << 8);
  b.insert(b.end(), body.begin() + 4, body.begin() + static_cast<long>(first_end));
  b.insert(b.end(), later.begin(), later.end());
  b.insert(b.end(), body.begin() + static_cast<long>(first_end), body.end());
  ByteView view{b.data(), b.size()};
  ASSERT_TRUE(CheckSystemEntries(view));
  SystemEntryWalk walk(view);
  SystemEntry e;
  int known = 0, unknown = 0;
  while (walk.Next(&e)) (e.kind == 9 ? unknown : known)++;
  EXPECT_EQ(known, 3);
  EXPECT_EQ(unknown, 1);
}

TEST(PathList, AddsAndRemovesOneEntryAndLeavesTheOthersAsTheyWere) {
  struct Case {
    const char* list;
    const char* entry;
    bool prepend;
    const char* added;
  } adds[] = {
      {"", "C:\\P\\bin", false, "C:\\P\\bin"},
      {"C:\\A;C:\\B", "C:\\P\\bin", false, "C:\\A;C:\\B;C:\\P\\bin"},
      {"C:\\A", "C:\\P\\bin", true, "C:\\P\\bin;C:\\A"},
      // A separator at the end or the front of the list stays there.
      {"C:\\A;", "C:\\P\\bin", false, "C:\\A;C:\\P\\bin;"},
      {"C:\\A;;", "C:\\P\\bin", false, "C:\\A;;C:\\P\\bin;"},
      {";C:\\A", "C:\\P\\bin", true, ";C:\\P\\bin;C:\\A"},
      {";", "C:\\P\\bin", true, ";C:\\P\\bin;"},
  };
  // Removed again, the entry leaves the list exactly as it was.
  for (const Case& c : adds) {
    char out[64];
    ASSERT_EQ(AddPathListEntry(c.list, c.entry, c.prepend, out, sizeof out), std::strlen(c.added)) << c.list;
    EXPECT_STREQ(out, c.added);
    EXPECT_TRUE(PathListHas(out, c.entry));
    char back[64];
    ASSERT_TRUE(RemovePathListEntry(out, c.entry, back, sizeof back));
    EXPECT_STREQ(back, c.list);
  }
  char small[8];
  EXPECT_EQ(AddPathListEntry("C:\\A", "C:\\P\\bin", false, small, sizeof small), 0u);

  struct Removal {
    const char* list;
    const char* entry;
    const char* rest;  // nullptr: not found
  } removals[] = {
      {"C:\\A;c:\\p\\BIN\\;C:\\B", "C:\\P\\bin", "C:\\A;C:\\B"},      // case and a trailing backslash
      {"C:\\A;;C:\\P\\bin;C:\\B", "C:\\P\\bin", "C:\\A;;C:\\B"},      // others' empty entry stays
      {"C:\\P\\bin;C:\\P\\bin", "C:\\P\\bin", "C:\\P\\bin"},          // only one of two
      {"C:\\P\\bin2;C:\\P", "C:\\P\\bin", nullptr},                   // no prefix matches
      {"", "C:\\P\\bin", nullptr},
  };
  for (const Removal& r : removals) {
    char out[64];
    bool removed = RemovePathListEntry(r.list, r.entry, out, sizeof out);
    EXPECT_EQ(removed, r.rest != nullptr) << r.list;
    if (r.rest) EXPECT_STREQ(out, r.rest) << r.list;
    EXPECT_EQ(PathListHas(r.list, r.entry), r.rest != nullptr) << r.list;
  }
}

}  // namespace

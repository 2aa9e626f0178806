#include <gtest/gtest.h>

#include "wizard/markup.h"

#include <string>
#include <vector>

namespace tarnix {
namespace {

// The runs as "tag:start-end", with ":size" for font size runs, in the order
// they were recorded.
std::string Runs(const ParsedMarkup& m) {
  std::string out;
  for (uint32_t i = 0; i < m.run_count(); ++i) {
    const MarkupRun& r = m.run(i);
    if (!out.empty()) out += ' ';
    out += std::to_string(r.tag) + ':' + std::to_string(r.start) + '-' + std::to_string(r.end);
    if (r.tag == kFontSizeTag) out += ':' + std::to_string(r.size);
  }
  return out;
}

TEST(Markup, PlainTextRunsAndLinksOfEveryRule) {
  struct Case {
    const char* text;
    const char* plain;
    const char* runs;
    uint32_t links;
  } cases[] = {
      {"", "", "", 0},
      {"no tags\nat all", "no tags\nat all", "", 0},
      {"a<b>bc</b>d", "abcd", "0:1-3", 0},
      // Capitals, also when opening and closing tags differ in case.
      {"<B>x</B><i>y</I><Blue>z</bLUE>", "xyz", "0:0-1 1:1-2 10:2-3", 0},
      {"<U>u</U><S>s</s>", "us", "2:0-1 3:1-2", 0},
      // A lone "<" and a closing tag without its opening tag stay as text.
      {"a < b", "a < b", "", 0},
      {"x</b>y", "x</b>y", "", 0},
      {"<<b>x</b>", "<x", "0:1-2", 0},
      {"<b", "<b", "", 0},
      {"<", "<", "", 0},
      // Unknown tags stay as text.
      {"<x>y</x> <br>", "<x>y</x> <br>", "", 0},
      // Opened twice, closed twice: the first opening and the first closing count.
      {"<b>a<b>b</b>c</b>", "abc</b>", "0:0-2", 0},
      // Font sizes: digits only, an empty argument is 0.
      {"<fontsize=14>x</font>", "x", "5:0-1:14", 0},
      {"<FONTSIZE=1a4>x</FONT>", "x", "5:0-1:14", 0},
      {"<fontsize=>x</font>", "x", "5:0-1:0", 0},
      // Tags left open run to the end, in table order, with the last size.
      {"a<b>bc", "abc", "0:1-3", 0},
      {"<u><b>x", "x", "0:0-1 2:0-1", 0},
      {"<fontsize=9>a<fontsize=12>b", "ab", "5:0-2:12", 0},
      // An argument without ">" swallows the rest of the text.
      {"a<link=foo bar", "a", "4:1-1", 0},
      {"a<fontsize=12 rest", "a", "5:1-1:12", 0},
      // Colour tags are not mistaken for bold, and nest by closing order.
      {"<black>k</black><white>w</white><green>g</green>", "kwg", "6:0-1 7:1-2 9:2-3", 0},
      {"<red>a<blue>b</blue>c</red>", "abc", "10:1-2 8:0-3", 0},
      // Links: a record for a closed link with a target, none otherwise.
      {"see <link=#InstallDir#\\readme.txt>here</link>.", "see here.", "4:4-8", 1},
      {"<link=>x</link>", "x", "4:0-1", 0},
      {"<link=a>x</link><link=b>y", "xy", "4:0-1 4:1-2", 1},
      {"<b><link=x>a</b></link>", "a", "0:0-1 4:0-1", 1},
  };
  for (const Case& c : cases) {
    ParsedMarkup m;
    ASSERT_TRUE(ParseMarkup(c.text, &m)) << c.text;
    EXPECT_STREQ(m.plain_text(), c.plain) << c.text;
    EXPECT_EQ(m.plain_length(), std::string(c.plain).size()) << c.text;
    EXPECT_EQ(Runs(m), c.runs) << c.text;
    EXPECT_EQ(m.link_count(), c.links) << c.text;
    EXPECT_EQ(m.has_links(), c.links != 0) << c.text;
  }
  ParsedMarkup null_text;
  ASSERT_TRUE(ParseMarkup(nullptr, &null_text));
  EXPECT_STREQ(null_text.plain_text(), "");
}

TEST(Markup, LinkTableLayout) {
  ParsedMarkup m;
  ASSERT_TRUE(ParseMarkup("<link=abc>x</link>-<link=abcd>y</link><link=>z</link>", &m));
  EXPECT_STREQ(m.plain_text(), "x-yz");
  const std::vector<uint8_t> expected = {
      0, 0, 0, 0, 'a', 'b', 'c', 0,                       // start 0, "abc" + NUL fills 4
      2, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0,         // start 2, "abcd" + NUL padded to 8
      0xFF, 0xFF, 0xFF, 0xFF,                             // end marker
  };
  ByteView table = m.link_table();
  ASSERT_EQ(std::vector<uint8_t>(table.data, table.data + table.size), expected);
  EXPECT_STREQ(FindLinkTarget(table, 0), "abc");
  EXPECT_STREQ(FindLinkTarget(table, 2), "abcd");
  EXPECT_EQ(FindLinkTarget(table, 1), nullptr);
  EXPECT_EQ(FindLinkTarget(table, 3), nullptr);  // the empty link has no record

  // Damaged tables: cut inside a target, cut before the end marker, empty.
  EXPECT_EQ(FindLinkTarget(ByteView{table.data, 6}, 0), nullptr);
  EXPECT_EQ(FindLinkTarget(ByteView{table.data, 14}, 2), nullptr);
  EXPECT_STREQ(FindLinkTarget(ByteView{table.data, 20}, 2), "abcd");
  EXPECT_EQ(FindLinkTarget(ByteView{}, 0), nullptr);

  MemSlot taken = m.TakeLinkTable();
  EXPECT_FALSE(m.has_links());
  EXPECT_STREQ(FindLinkTarget(ByteView{taken.data(), expected.size()}, 2), "abcd");
}

TEST(Markup, VeryLongInputStaysInsideItsBounds) {
  // The worst cases for each bound: closing tags only, short links, lone "<".
  const std::string texts[] = {
      [] { std::string s; for (int i = 0; i < 20000; ++i) s += "<b></b>"; return s; }(),
      [] { std::string s; for (int i = 0; i < 20000; ++i) s += "<link=a></link>"; return s; }(),
      std::string(100000, '<'),
      [] { std::string s; for (int i = 0; i < 5000; ++i) s += "<b><i><u><s><red>x"; return s; }(),
  };
  for (const std::string& t : texts) {
    ParsedMarkup m;
    ASSERT_TRUE(ParseMarkup(t.c_str(), &m));
    EXPECT_LE(m.plain_length(), t.size());
    EXPECT_LE(m.run_count(), t.size() / 4 + kMarkupTagCount);
    EXPECT_LE(m.link_table().size, t.size() + 5);
    for (uint32_t i = 0; i < m.run_count(); ++i) {
      EXPECT_LE(m.run(i).start, m.run(i).end);
      EXPECT_LE(m.run(i).end, m.plain_length());
    }
  }
  ParsedMarkup links;
  ASSERT_TRUE(ParseMarkup(texts[1].c_str(), &links));
  EXPECT_EQ(links.link_count(), 20000u);
  EXPECT_EQ(links.link_table().size, 20000u * 8 + 4);
  EXPECT_STREQ(FindLinkTarget(links.link_table(), 0), "a");  // all start at 0: the first wins
}

TEST(Markup, FileTypeOfALinkTarget) {
  struct Case {
    const char* target;
    const char* type;
  } cases[] = {
      {"C:\\Program Files\\App\\readme.txt", ".txt"},
      {"http://www.example.com", ".com"},
      {"index.html", ".htm"},
      {"a.b", ".htm"},
      {".txt", ".txt"},
      {"", ".htm"},
  };
  for (const Case& c : cases) EXPECT_STREQ(LinkFileType(c.target), c.type) << c.target;
}

}  // namespace
}  // namespace tarnix

namespace tarnix {
namespace {

TEST(Markup, RichTextPositionsCountACrLfPairAsOneCharacter) {
  struct Case {
    const char* plain;
    std::vector<uint32_t> from, to;
  } cases[] = {
      {"no breaks", {0, 5, 9}, {0, 5, 9}},
      {"a\nb\rc", {0, 2, 4, 5}, {0, 2, 4, 5}},  // lone LF and CR stay one character each
      {"a\r\nbc", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 3, 4}},
      {"\r\n\r\nx\r\n", {0, 2, 4, 5, 7}, {0, 1, 2, 3, 4}},
      {"\r\r\n\n", {0, 1, 3, 4}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    RichTextPositions p;
    ASSERT_TRUE(p.Build(c.plain, static_cast<uint32_t>(std::string(c.plain).size())));
    std::vector<uint32_t> mapped;
    for (uint32_t f : c.from) mapped.push_back(p.Map(f));
    EXPECT_EQ(mapped, c.to) << c.plain;
  }

  // Link starts follow the same map; the records keep their layout.
  ParsedMarkup m;
  ASSERT_TRUE(ParseMarkup("a\r\n<link=one>x</link>\r\n\r\n<link=two.txt>y</link>", &m));
  RichTextPositions p;
  ASSERT_TRUE(p.Build(m.plain_text(), m.plain_length()));
  EXPECT_EQ(p.pair_count(), 3u);
  MemSlot table = m.TakeLinkTable();
  p.MapLinkTable(&table);
  EXPECT_STREQ(FindLinkTarget(table.view(), 2), "one");   // plain position 3
  EXPECT_STREQ(FindLinkTarget(table.view(), 5), "two.txt");  // plain position 8
  EXPECT_EQ(FindLinkTarget(table.view(), 3), nullptr);
}

}  // namespace
}  // namespace tarnix

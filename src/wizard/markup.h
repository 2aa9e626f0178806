// The tag language of the wizard's texts: bold, italic, underline,
// strike-out, links, font size and five colours. Parsing turns a text into
// its plain text, the formatted runs over it and a table of link targets.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/mem_slot.h"

namespace tarnix {

// Character format bits of the rich edit control (CHARFORMAT masks/effects).
namespace char_format {
constexpr uint32_t kBold = 0x00000001;
constexpr uint32_t kItalic = 0x00000002;
constexpr uint32_t kUnderline = 0x00000004;
constexpr uint32_t kStrikeOut = 0x00000008;
constexpr uint32_t kLink = 0x00000020;
constexpr uint32_t kColour = 0x40000000;
constexpr uint32_t kSize = 0x80000000;
}  // namespace char_format

struct MarkupTag {
  const char* open;   // "<link=" and "<fontsize=" take an argument up to ">"
  const char* close;
  uint32_t mask;      // character format mask the run applies
  uint32_t colour;    // COLORREF of the colour tags
};

constexpr int kMarkupTagCount = 11;
constexpr uint8_t kLinkTag = 4;
constexpr uint8_t kFontSizeTag = 5;
constexpr uint8_t kFirstColourTag = 6;

// In the order they are tried; the index is the run's tag number.
inline constexpr MarkupTag kMarkupTags[kMarkupTagCount] = {
    {"<b>", "</b>", char_format::kBold, 0},
    {"<i>", "</i>", char_format::kItalic, 0},
    {"<u>", "</u>", char_format::kUnderline, 0},
    {"<s>", "</s>", char_format::kStrikeOut, 0},
    {"<link=", "</link>", char_format::kLink, 0},
    {"<fontsize=", "</font>", char_format::kSize, 0},
    {"<black>", "</black>", char_format::kColour, 0x00000000},
    {"<white>", "</white>", char_format::kColour, 0x00FFFFFF},
    {"<red>", "</red>", char_format::kColour, 0x000000FF},
    {"<green>", "</green>", char_format::kColour, 0x0000FF00},
    {"<blue>", "</blue>", char_format::kColour, 0x00FF0000},
};

// One formatted span of the plain text: [start, end) in characters; size is
// the font size in points (meaningful for kFontSizeTag only).
struct MarkupRun {
  uint8_t tag;
  uint32_t start, end, size;
};

// The link table ends with this start value.
constexpr uint32_t kLinkTableEnd = 0xFFFFFFFF;

// The result of one parse. Owns its blocks; they are sized by the text's
// length, so parsing never grows a buffer.
class ParsedMarkup {
 public:
  const char* plain_text() const { return text_.empty() ? "" : text_.text(); }
  uint32_t plain_length() const { return length_; }
  uint32_t run_count() const { return run_count_; }
  const MarkupRun& run(uint32_t index) const { return runs()[index]; }
  // Records of u32 start, target, NUL, padding to 4; ended by kLinkTableEnd.
  ByteView link_table() const { return ByteView{links_.data(), link_bytes_}; }
  bool has_links() const { return link_count_ != 0; }
  uint32_t link_count() const { return link_count_; }
  // Hands the link table's block over (to the link registry); the table
  // stands at the block's start, the rest of the block is zero.
  MemSlot TakeLinkTable();

 private:
  friend bool ParseMarkup(const char* text, ParsedMarkup* out, ByteView literal);
  const MarkupRun* runs() const { return reinterpret_cast<const MarkupRun*>(runs_.data()); }
  MarkupRun* runs() { return reinterpret_cast<MarkupRun*>(runs_.data()); }

  MemSlot text_;
  MemSlot runs_;
  MemSlot links_;
  uint32_t length_ = 0;
  uint32_t run_count_ = 0;
  uint32_t run_capacity_ = 0;
  uint32_t link_count_ = 0;
  uint32_t link_bytes_ = 0;
};

// Parses text (a null text reads as empty). False when memory runs out; the
// caller then shows the text without formatting. A "<" at byte i of the text
// is an ordinary character when bit i of literal is set (bit i % 8 of byte
// i / 8): text that the setup puts together from names and descriptions
// shows as it is, around the markup of its own texts.
bool ParseMarkup(const char* text, ParsedMarkup* out, ByteView literal = {});

// Whether bit i of literal is set.
inline bool IsLiteral(ByteView literal, size_t i) {
  return i / 8 < literal.size && (literal.data[i / 8] >> (i % 8) & 1) != 0;
}

// The target of the link that starts at start, or nullptr. Reads the table
// with bounds checks, so a damaged table yields nullptr, never a bad read.
const char* FindLinkTarget(ByteView link_table, uint32_t start);

// Positions in a rich edit 2.0 control, which keeps each CR LF pair of the
// text it is given as one character: a plain-text position less the pairs
// that lie wholly before it. Without pairs every position maps to itself.
class RichTextPositions {
 public:
  // False when memory for the pairs runs out; Map then changes nothing.
  bool Build(const char* plain, uint32_t length);
  uint32_t Map(uint32_t plain_position) const;
  // Maps the start of every record of a link table (as TakeLinkTable gives
  // it) in place, so that the table answers in the control's positions.
  void MapLinkTable(MemSlot* table) const;
  uint32_t pair_count() const { return count_; }

 private:
  MemSlot pairs_;  // u32 positions of the CRs, ascending
  uint32_t count_ = 0;
};

// The file type a clicked link is opened as: its last four characters when
// the fourth from the end is ".", else ".htm".
const char* LinkFileType(const char* target);

}  // namespace tarnix

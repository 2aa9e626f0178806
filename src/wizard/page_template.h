// Reading PageTemplates and ControlRecords, and the geometry of the wizard's
// panels and of the controls built from records. All reads are bounds-checked;
// the offsets are those of package/settings_block.h.
#pragma once

#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

// Control type codes that make a window.
namespace control_type {
constexpr uint16_t kStatic = 1;
constexpr uint16_t kEdit = 2;
constexpr uint16_t kPushButton = 3;
constexpr uint16_t kCheckBox = 4;
constexpr uint16_t kRadioButton = 5;
constexpr uint16_t kGroupBox = 6;
constexpr uint16_t kProgressBar = 12;
constexpr uint16_t kRichText = 15;
// Ours, for the pages of the choices; older setups skip them as unknown.
constexpr uint16_t kTreeView = 16;
constexpr uint16_t kListBox = 17;
constexpr uint16_t kComboBox = 18;
}  // namespace control_type

// A right edge of this value makes the control fill the page.
constexpr int32_t kFillPage = 0xFFFF;
// Options bit 0 of a rich text control: it looks like an edit box.
constexpr uint32_t kEditLook = 0x1;

struct ControlRecord {
  uint16_t type, id;
  uint32_t style, ex_style, options;
  int32_t left, top, right, bottom;
};

// Record index of records (as TemplateRecords or ButtonRecords return them).
// False when the record does not lie wholly inside the view.
bool ReadControlRecord(ByteView records, uint32_t index, ControlRecord* out);

// The window class of a control type; nullptr: the type has no class and the
// record is skipped.
const char* ControlClassName(uint16_t type, bool rich_edit_2);

struct PixelRect {
  int x, y, width, height;
};

// Where a control goes in its panel. A record whose right edge is kFillPage
// is (W - 16) x (H - B - 10), whatever panels the page has.
PixelRect ControlRectangle(const ControlRecord& r, int wizard_width, int wizard_height,
                           int button_bar_height);

// The 56-byte head of a PageTemplate, without the record fields.
struct TemplateHead {
  uint32_t flags, body_colour, body_text_colour, edit_colour;
  int32_t side_width;
  uint32_t side_colour, side_bitmap;
  int32_t header_height;
  uint32_t header_colour, header_text_colour, header_bitmap;
};

// False when page is shorter than a head (or empty: the type has no template).
bool ReadTemplateHead(ByteView page, TemplateHead* out);

// The wizard's panels in its client area of w x h. A side panel or header of
// width 0 is absent (side width or header height 0).
struct PanelLayout {
  PixelRect button_bar, side, header, body;
};
PanelLayout ComputePanelLayout(int w, int h, int bar_height, int side_width, int header_height);

// A rectangle of design pixels at dpi. Its edges are scaled, not its size,
// so that rectangles that meet at 96 DPI still meet.
PixelRect ScaleRect(const PixelRect& r, int dpi);

}  // namespace tarnix

#include "wizard/page_template.h"

#include "common/display_scale.h"
#include "package/settings_block.h"

namespace tarnix {

namespace {

// Differences of outside values wrap as the 32-bit arithmetic of the system
// does, instead of overflowing.
int Diff(int32_t a, int32_t b) {
  return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

struct ClassOfType {
  uint16_t type;
  const char* name;
};

constexpr ClassOfType kClasses[] = {
    {control_type::kStatic, "STATIC"},      {control_type::kEdit, "EDIT"},
    {control_type::kPushButton, "BUTTON"},  {control_type::kCheckBox, "BUTTON"},
    {control_type::kRadioButton, "BUTTON"}, {control_type::kGroupBox, "BUTTON"},
    {control_type::kProgressBar, "msctls_progress32"},
    {control_type::kTreeView, "SysTreeView32"}, {control_type::kListBox, "LISTBOX"},
    {control_type::kComboBox, "COMBOBOX"},
};

}  // namespace

bool ReadControlRecord(ByteView records, uint32_t index, ControlRecord* out) {
  // In 64 bits, and compared before narrowing: index * 32 may not fit a size_t.
  uint64_t offset = uint64_t{index} * page_template::kControlRecordSize;
  if (offset > records.size || !records.Has(static_cast<size_t>(offset), page_template::kControlRecordSize))
    return false;
  size_t at = static_cast<size_t>(offset);
  ControlRecord r{};
  uint32_t left = 0, top = 0, right = 0, bottom = 0;
  bool ok = records.U16(at, &r.type) && records.U16(at + 2, &r.id) && records.U32(at + 4, &r.style) &&
            records.U32(at + 8, &r.ex_style) && records.U32(at + 12, &r.options) &&
            records.U32(at + 16, &left) && records.U32(at + 20, &top) &&
            records.U32(at + 24, &right) && records.U32(at + 28, &bottom);
  if (!ok) return false;
  r.left = static_cast<int32_t>(left);
  r.top = static_cast<int32_t>(top);
  r.right = static_cast<int32_t>(right);
  r.bottom = static_cast<int32_t>(bottom);
  *out = r;
  return true;
}

const char* ControlClassName(uint16_t type, bool rich_edit_2) {
  if (type == control_type::kRichText) return rich_edit_2 ? "RichEdit20A" : "RICHEDIT";
  for (const ClassOfType& c : kClasses)
    if (c.type == type) return c.name;
  return nullptr;
}

PixelRect ControlRectangle(const ControlRecord& r, int wizard_width, int wizard_height,
                           int button_bar_height) {
  PixelRect rect{r.left, r.top, 0, 0};
  if (r.right == kFillPage) {
    rect.width = Diff(wizard_width, 16);
    rect.height = Diff(Diff(wizard_height, button_bar_height), 10);
  } else {
    rect.width = Diff(r.right, r.left);
    rect.height = Diff(r.bottom, r.top);
  }
  return rect;
}

bool ReadTemplateHead(ByteView page, TemplateHead* out) {
  namespace t = page_template;
  if (!page.Has(0, t::kHeadSize)) return false;
  TemplateHead h{};
  h.flags = page.U32Or0(t::kFlags);
  h.body_colour = page.U32Or0(t::kBodyColour);
  h.body_text_colour = page.U32Or0(t::kBodyTextColour);
  h.edit_colour = page.U32Or0(t::kEditColour);
  h.side_width = static_cast<int32_t>(page.U32Or0(t::kSideWidth));
  h.side_colour = page.U32Or0(t::kSideColour);
  h.side_bitmap = page.U32Or0(t::kSideBitmap);
  h.header_height = static_cast<int32_t>(page.U32Or0(t::kHeaderHeight));
  h.header_colour = page.U32Or0(t::kHeaderColour);
  h.header_text_colour = page.U32Or0(t::kHeaderTextColour);
  h.header_bitmap = page.U32Or0(t::kHeaderBitmap);
  *out = h;
  return true;
}

PixelRect ScaleRect(const PixelRect& r, int dpi) {
  int left = ScalePixels(r.x, dpi), top = ScalePixels(r.y, dpi);
  int right = ScalePixels(r.x + r.width, dpi), bottom = ScalePixels(r.y + r.height, dpi);
  return PixelRect{left, top, right - left, bottom - top};
}

PanelLayout ComputePanelLayout(int w, int h, int bar_height, int side_width, int header_height) {
  int above_bar = Diff(h, bar_height);
  PanelLayout p{};
  p.button_bar = PixelRect{0, above_bar, w, bar_height};
  int s = side_width;
  int d = header_height;
  if (s != 0) p.side = PixelRect{0, 0, s, above_bar};
  if (d != 0) p.header = PixelRect{s, 0, Diff(w, s), d};
  p.body = PixelRect{s, d, Diff(w, s), Diff(above_bar, d)};
  return p;
}

}  // namespace tarnix

#include "wizard/decorations_win32.h"

#include "background/background_window_win32.h"
#include "common/ui_state_win32.h"
#include "package/settings_block.h"
#include "wizard/decoration_layout.h"

namespace tarnix {

namespace {

EdgeColours ColoursFor(uint32_t base) {
  return EdgeColoursFor(base, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void Fill(HDC dc, const EdgeFill& f, const EdgeColours& colours) {
  FillRectWithColour(dc, f.rect.left, f.rect.top, f.rect.right - f.rect.left,
                     f.rect.bottom - f.rect.top, f.shadow ? colours.shadow : colours.highlight);
}

void DrawEtchedLine(HDC dc, const EdgeRect& r, const EdgeColours& colours) {
  EdgeFill fills[2];
  EtchedLineFills(r, fills);
  for (const EdgeFill& f : fills) Fill(dc, f, colours);
}

void DrawSunkenFrame(HDC dc, const EdgeRect& r, const EdgeColours& colours) {
  EdgeFill fills[4];
  SunkenFrameFills(r, fills);
  for (const EdgeFill& f : fills) Fill(dc, f, colours);
}

bool PanelBitmap(SetupState& s, ByteView page_template, uint32_t field, DibView* out) {
  return FindPageImage(s.package.page_images.view(), page_template.U32Or0(field), out);
}

}  // namespace

namespace {

// The header and the side panel are decorated alike, each by its own fields
// and flags: one body serves both.
void PaintPanelDecorations(SetupState& state, HDC dc, int width, int height, ByteView page_template,
                           bool header) {
  uint32_t flags = page_template.U32Or0(page_template::kFlags);
  uint32_t colour_field = header ? page_template::kHeaderColour : page_template::kSideColour;
  EdgeColours colours = ColoursFor(page_template.Has(colour_field, 4) ? page_template.U32Or0(colour_field)
                                                                      : kUnsetColour);
  if (flags & (header ? decoration_flags::kHeaderLine : decoration_flags::kSideLine))
    DrawEtchedLine(dc, header ? HeaderLineRect(width, height) : SideLineRect(width, height), colours);
  DibView bitmap;
  if (!PanelBitmap(state, page_template, header ? page_template::kHeaderBitmap : page_template::kSideBitmap,
                   &bitmap))
    return;
  int bw = Scaled(state, bitmap.width), bh = Scaled(state, bitmap.height);
  BitmapPlace place =
      header ? HeaderBitmapPlace(flags, width, height, bw, bh) : SideBitmapPlace(flags, width, height, bw, bh);
  DrawDibSized(dc, bitmap, place.x, place.y, bw, bh);
  if (flags & (header ? decoration_flags::kHeaderFrame : decoration_flags::kSideFrame))
    DrawSunkenFrame(dc, place.frame, colours);
}

}  // namespace

void PaintHeaderDecorations(SetupState& state, HDC dc, int width, int height,
                            ByteView page_template) {
  PaintPanelDecorations(state, dc, width, height, page_template, true);
}

void PaintSidePanelDecorations(SetupState& state, HDC dc, int width, int height,
                               ByteView page_template) {
  PaintPanelDecorations(state, dc, width, height, page_template, false);
}

void PaintButtonBarDecorations(SetupState& state, HDC dc, int width, int height) {
  if (!(SettingsSecondFlags(state) & decoration_flags::kButtonBarLine)) return;
  DrawEtchedLine(dc, ButtonBarLineRect(width), ColoursFor(ButtonBarColour(state)));
}

}  // namespace tarnix

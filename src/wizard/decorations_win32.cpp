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

void PaintHeaderDecorations(SetupState& state, HDC dc, int width, int height,
                            ByteView page_template) {
  uint32_t flags = page_template.U32Or0(page_template::kFlags);
  EdgeColours colours = ColoursFor(page_template.Has(page_template::kHeaderColour, 4)
                                       ? page_template.U32Or0(page_template::kHeaderColour)
                                       : kUnsetColour);
  if (flags & decoration_flags::kHeaderLine)
    DrawEtchedLine(dc, HeaderLineRect(width, height), colours);
  DibView bitmap;
  if (!PanelBitmap(state, page_template, page_template::kHeaderBitmap, &bitmap)) return;
  int bw = Scaled(state, bitmap.width), bh = Scaled(state, bitmap.height);
  BitmapPlace place = HeaderBitmapPlace(flags, width, height, bw, bh);
  DrawDibSized(dc, bitmap, place.x, place.y, bw, bh);
  if (flags & decoration_flags::kHeaderFrame) DrawSunkenFrame(dc, place.frame, colours);
}

void PaintSidePanelDecorations(SetupState& state, HDC dc, int width, int height,
                               ByteView page_template) {
  uint32_t flags = page_template.U32Or0(page_template::kFlags);
  EdgeColours colours = ColoursFor(page_template.Has(page_template::kSideColour, 4)
                                       ? page_template.U32Or0(page_template::kSideColour)
                                       : kUnsetColour);
  if (flags & decoration_flags::kSideLine) DrawEtchedLine(dc, SideLineRect(width, height), colours);
  DibView bitmap;
  if (!PanelBitmap(state, page_template, page_template::kSideBitmap, &bitmap)) return;
  int bw = Scaled(state, bitmap.width), bh = Scaled(state, bitmap.height);
  BitmapPlace place = SideBitmapPlace(flags, width, height, bw, bh);
  DrawDibSized(dc, bitmap, place.x, place.y, bw, bh);
  if (flags & decoration_flags::kSideFrame) DrawSunkenFrame(dc, place.frame, colours);
}

void PaintButtonBarDecorations(SetupState& state, HDC dc, int width, int height) {
  if (!(SettingsSecondFlags(state) & decoration_flags::kButtonBarLine)) return;
  DrawEtchedLine(dc, ButtonBarLineRect(width), ColoursFor(ButtonBarColour(state)));
}

}  // namespace tarnix

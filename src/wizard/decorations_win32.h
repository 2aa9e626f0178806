// Painting of the wizard panels' decorations: the header and side bitmaps
// with their sunken frames, and the etched lines. Panel procedures call
// these on WM_PAINT after their background is filled.
#pragma once

#include <windows.h>

#include "common/byte_reader.h"
#include "common/setup_state.h"

namespace tarnix {

// The header of a page of the given template, client size width x height.
void PaintHeaderDecorations(SetupState& state, HDC dc, int width, int height,
                            ByteView page_template);
// The side panel of a page of the given template.
void PaintSidePanelDecorations(SetupState& state, HDC dc, int width, int height,
                               ByteView page_template);
// The button bar: its top line when the settings ask for it.
void PaintButtonBarDecorations(SetupState& state, HDC dc, int width, int height);

}  // namespace tarnix

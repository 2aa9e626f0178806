// The wizard dialog's panels: header, side panel, button bar and page body,
// their controls built from ControlRecords, their colours and painting.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"

namespace tarnix {

// Creates the header and side panel (hidden) and the button bar.
void CreatePanels(SetupState& state, HWND wizard);
// Releases the brushes of the panels; the windows go with the wizard.
void ReleasePanels(SetupState& state);
// One child window per record, in record order; records that cannot be
// made are skipped.
void BuildControls(SetupState& state, HWND panel, ByteView records, uint32_t count,
                   uint32_t panel_colour, uint32_t edit_colour);
void DestroyControls(HWND panel);
// Prepares the header and side panel for the page about to be shown.
void ShowPageFrame(SetupState& state, int page_type);
// Deletes the page body's brushes when its window goes.
void ReleasePageBody(SetupState& state);
// Colour messages of the page body; 0 when the system should answer.
INT_PTR PageBodyColour(SetupState& state, UINT message, HDC dc);
// The colours of the current page's template, unset when it has none.
uint32_t CurrentBodyTextColour(SetupState& state);
uint32_t CurrentHeaderTextColour(SetupState& state);

}  // namespace tarnix

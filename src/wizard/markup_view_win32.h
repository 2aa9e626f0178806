// Texts with markup in the wizard's controls: plain text everywhere,
// character formats and links in rich text controls, and the notification
// fallback that opens clicked links and keeps display controls from showing
// a selection.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"

namespace tarnix {

// Sets text into control: formatted in a rich text control, with the tags
// removed in any other. A null control does nothing; the caller keeps text.
// When memory runs out the text is set as it is, tags and all. literal marks
// the bytes whose "<" is no tag (see ParseMarkup).
void RenderMarkup(SetupState& state, HWND control, const char* text, ByteView literal = {});

// Frees every link table (at each page change and at the end of the run).
void ClearLinkRegistry();

// The target of the control's link that starts at start, or nullptr.
const char* FindLink(HWND control, uint32_t start);

// The fallback of the panel and dialog procedures: EN_SELCHANGE and EN_LINK
// from rich text controls. Always returns 0.
INT_PTR CommonNotify(SetupState& state, HWND window, UINT message, WPARAM wp, LPARAM lp);

}  // namespace tarnix

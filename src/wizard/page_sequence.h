// The rules of the page sequencer: where Next, Back and Cancel lead in the
// language's page sequence, jump requests, and the button mask a page gets.
#pragma once

#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

// Page results.
constexpr int kResultNext = 1;
constexpr int kResultCancel = 2;
constexpr int kResultBack = 1045;

// Page types with a role in the rules.
constexpr int kPageWelcome = 0;
constexpr int kPageProgress = 5;
constexpr int kPageFinish = 6;
constexpr int kPageClosing = 10;
// The pages of the choices; their texts are group 9, ten for each page.
constexpr int kPageComponents = 7;
constexpr int kPageTasks = 8;
constexpr int kPageStartMenu = 9;

struct TextPlace {
  int group, index;
};
// Where text index of the page of page_type is in the LanguageBlock.
TextPlace PageTextPlace(int page_type, int index);

// Button mask bits.
namespace button_mask {
constexpr uint32_t kBack = 0x001;
constexpr uint32_t kNext = 0x002;
constexpr uint32_t kCancel = 0x004;
constexpr uint32_t kCancelWithoutQuestion = 0x100;
}  // namespace button_mask

constexpr int kSequenceEnd = 255;

// The page type at position of the sequence; kSequenceEnd outside it.
int SequenceEntry(ByteView sequence, int position);

struct SequenceMove {
  int position;       // the entry to show next
  bool ended;         // the wizard ends
  bool install_here;  // install now, without a progress page, then show position
};

// After the page of type shown_type ended with result while the sequence
// stood at position (a jump request may have moved it away from the shown
// page). install_allowed: the language block's second flags have 0x20 and
// InstallResult is 0.
SequenceMove MoveAfterPage(ByteView sequence, int position, int shown_type, int result,
                           bool install_allowed);
// The same, with the shown page taken to be the entry at position.
SequenceMove MoveAfterPage(ByteView sequence, int position, int result, bool install_allowed);

// Position so that the next Next shows the first entry of page_type (so -1
// for the first entry); unchanged when the sequence has none.
int JumpPosition(ByteView sequence, int position, int page_type);

// The mask a page runs with: no Back on the welcome page, and in single-page
// mode Cancel ends the page without a question.
uint32_t EffectiveButtonMask(uint32_t requested, int page_type, bool single_page);

}  // namespace tarnix

#include "wizard/page_sequence.h"

namespace tarnix {

int SequenceEntry(ByteView sequence, int position) {
  uint8_t entry = kSequenceEnd;
  if (position < 0 || !sequence.U8(static_cast<size_t>(position), &entry)) return kSequenceEnd;
  return entry;
}

SequenceMove MoveAfterPage(ByteView sequence, int position, int shown_type, int result,
                           bool install_allowed) {
  SequenceMove move{position, false, false};
  switch (result) {
    case kResultNext: {
      move.position = position + 1;
      int next = SequenceEntry(sequence, move.position);
      if (next == kSequenceEnd) {
        move.ended = true;
      } else if (next == kPageFinish && shown_type != kPageProgress && install_allowed) {
        move.install_here = true;
      }
      break;
    }
    case kResultCancel: {
      if (shown_type == kPageClosing) {
        move.ended = true;
        break;
      }
      int p = position + 1;
      while (SequenceEntry(sequence, p) != kSequenceEnd && SequenceEntry(sequence, p) != kPageClosing)
        ++p;
      move.position = p;
      move.ended = SequenceEntry(sequence, p) == kSequenceEnd;
      break;
    }
    case kResultBack:
      if (position > 0) move.position = position - 1;
      break;
    default:
      break;
  }
  return move;
}

SequenceMove MoveAfterPage(ByteView sequence, int position, int result, bool install_allowed) {
  return MoveAfterPage(sequence, position, SequenceEntry(sequence, position), result, install_allowed);
}

int JumpPosition(ByteView sequence, int position, int type) {
  for (int p = 0; SequenceEntry(sequence, p) != kSequenceEnd; ++p)
    if (SequenceEntry(sequence, p) == type) return p - 1;
  return position;
}

uint32_t EffectiveButtonMask(uint32_t requested, int type, bool single_page) {
  uint32_t mask = requested;
  if (single_page) mask |= button_mask::kCancelWithoutQuestion;
  if (type == kPageWelcome) mask &= ~button_mask::kBack;
  return mask;
}

TextPlace PageTextPlace(int page_type, int index) {
  if (page_type >= kPageComponents && page_type <= kPageStartMenu)
    return {9, (page_type - kPageComponents) * 10 + index};
  return {page_type, index};
}

}  // namespace tarnix

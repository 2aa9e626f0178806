#include "package/language_texts.h"

#include <cstring>

#include "common/install_log.h"

namespace tarnix {

const char kEmptyText[] = "";

const char* TextOfBlock(ByteView block, int group, int index) {
  if (block.data == nullptr || group < 0 || group >= language::kGroupCount) return kEmptyText;
  uint32_t offset = 0;
  if (!block.U32(language::kTextGroups + 4u * static_cast<uint32_t>(group), &offset) ||
      offset == 0)
    return kEmptyText;
  uint16_t count = 0;
  if (!block.U16(offset, &count)) return kEmptyText;
  uint16_t wanted = static_cast<uint16_t>(index);
  if (wanted >= count) return kEmptyText;
  size_t pos = offset + 2u;
  for (uint16_t i = 0; i < wanted; ++i) {
    ptrdiff_t len = block.TextLength(pos);
    if (len < 0) return kEmptyText;
    pos += static_cast<size_t>(len) + 1;
  }
  return block.TextLength(pos) < 0 ? kEmptyText : block.TextAt(pos);
}

const char* GetText(const SetupState& state, int group, int index) {
  return TextOfBlock(ByteView{state.current_block, state.current_block_size}, group, index);
}

int ShowMessage(SetupState& state, const char* text, unsigned type) {
  if (state.switches.quiet) {
    LogLine(state, "message").Quoted(text).Text(" (not shown: quiet)");
    return 0;
  }
  int button = 0;
  if (state.host)
    button = state.host->ShowMessageBox(
        text, GetText(state, group::kMessages, message::kSetupTitle), type);
  LogLine(state, "message").Quoted(text).Text(" answer ").Text(AnswerName(button));
  return button;
}

int AskMessage(SetupState& state, const char* text, unsigned type, int quiet_answer) {
  if (!state.switches.quiet) return ShowMessage(state, text, type);
  LogLine(state, "question").Quoted(text).Text(" answer ").Text(AnswerName(quiet_answer)).Text(
      " (quiet default)");
  return quiet_answer;
}

bool ConfirmThenInform(SetupState& state, int question, int notice) {
  const char* q = GetText(state, group::kMessages, question);
  if (*q != '\0' && ShowMessage(state, q, kMbQuestion) != kIdYes) return false;
  if (notice != 0) {
    const char* m = GetText(state, group::kMessages, notice);
    if (*m != '\0') ShowMessage(state, m, kMbNotice);
  }
  return true;
}

}  // namespace tarnix

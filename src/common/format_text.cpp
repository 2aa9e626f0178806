#include "common/format_text.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

void FormatText(char* out, size_t capacity, const char* pattern, const char* text_arg,
                long number_arg, uint8_t* arg_marks) {
  if (capacity == 0) return;
  out[0] = '\0';
  char one[2] = {0, 0};
  char number[24];
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      size_t from = std::strlen(out);
      AppendText(out, capacity, text_arg ? text_arg : "");
      if (arg_marks) MarkBytes(arg_marks, from, std::strlen(out));
      ++p;
    } else if (p[0] == '%' && p[1] == 'd') {
      number[0] = '\0';
      AppendSignedNumber(number, sizeof number, number_arg);
      AppendText(out, capacity, number);
      ++p;
    } else if (p[0] == '%' && p[1] == '%') {
      AppendText(out, capacity, "%");
      ++p;
    } else {
      one[0] = *p;
      AppendText(out, capacity, one);
    }
  }
}

void MarkBytes(uint8_t* marks, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) marks[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
}

}  // namespace tarnix

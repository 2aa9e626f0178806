#include "package/language_choice.h"

#include "package/package_format.h"

namespace tarnix {

namespace {

constexpr uint32_t kLanguageIdField = language::kLanguageId;
constexpr int kMaxIndex = 15;

uint16_t Primary(uint16_t id) { return static_cast<uint16_t>(id & 0x3FF); }

int Digit(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseLanguageRequest(const char* text, size_t length, LanguageRequest* out) {
  int base = 10;
  if (length > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
    length -= 2;
  }
  if (length == 0 || length > 5) return false;
  uint32_t n = 0;
  for (size_t i = 0; i < length; ++i) {
    int d = Digit(text[i], base);
    if (d < 0) return false;
    n = n * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
  }
  if (n > 0xFFFF || (base == 16 && n == 0)) return false;
  out->given = true;
  out->is_id = base == 16 || n > kMaxIndex;
  out->value = static_cast<uint16_t>(n);
  return true;
}

int FindRequestedLanguage(const uint16_t* ids, int count, LanguageRequest request) {
  if (!request.given) return -1;
  if (!request.is_id) return request.value < count ? request.value : -1;
  for (int i = 0; i < count; ++i)
    if (ids[i] != 0 && ids[i] == request.value) return i;
  return -1;
}

LanguageChoice ChooseLanguage(const uint16_t* ids, int count, uint16_t user_language, int marker) {
  LanguageChoice choice;
  choice.index = marker >= 0 && marker < count ? marker : 0;
  if (user_language == 0) return choice;
  for (int i = 0; i < count; ++i)
    if (ids[i] == user_language) return LanguageChoice{i, LanguageReason::kUserLanguage};
  for (int i = 0; i < count; ++i)
    if (ids[i] != 0 && Primary(ids[i]) == Primary(user_language))
      return LanguageChoice{i, LanguageReason::kPrimaryLanguage};
  return choice;
}

uint16_t LanguageIdOfBlock(ByteView block) { return static_cast<uint16_t>(block.U32Or0(kLanguageIdField)); }

const char* LanguageReasonText(LanguageReason reason) {
  switch (reason) {
    case LanguageReason::kSwitch: return "asked for with /LANG";
    case LanguageReason::kUserLanguage: return "the user's language";
    case LanguageReason::kPrimaryLanguage: return "of the user's language family";
    case LanguageReason::kMarker: return "the setup's own choice; none is of the user's language";
  }
  return "";
}

}  // namespace tarnix

// Which of the Package's languages a run shows: the one the command line
// asks for (/LANG=, by index or by Windows language identifier), else the
// one of the user's own language, else one of the same primary language
// (German of Austria for German of Germany), else the language the Package
// marks (the first, or a preview's).
#pragma once

#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

enum class LanguageReason : uint8_t {
  kSwitch,           // /LANG= named it
  kUserLanguage,     // the user's language
  kPrimaryLanguage,  // the user's language family
  kMarker,           // none matched: the Package's own choice
};

struct LanguageChoice {
  int index = 0;
  LanguageReason reason = LanguageReason::kMarker;
};

// A language request of the command line: an index (0 to 15) or, from 16 on
// or written "0x...", a language identifier.
struct LanguageRequest {
  bool given = false;
  bool is_id = false;
  uint16_t value = 0;
};

// Reads the text of /LANG= (not terminated); false when it is no number.
bool ParseLanguageRequest(const char* text, size_t length, LanguageRequest* out);

// The language a request names among ids[0..count), or -1.
int FindRequestedLanguage(const uint16_t* ids, int count, LanguageRequest request);

// The automatic choice for a user of user_language (0: unknown). A language
// without an identifier (0) matches nothing.
LanguageChoice ChooseLanguage(const uint16_t* ids, int count, uint16_t user_language, int marker);

// The identifier a LanguageBlock carries at offset 6 (0: none).
uint16_t LanguageIdOfBlock(ByteView block);

const char* LanguageReasonText(LanguageReason reason);

}  // namespace tarnix

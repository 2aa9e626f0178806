#include "common/log_font_win32.h"

namespace tarnix {

bool ReadLogFont(ByteView bytes, LOGFONTA* font) {
  if (!bytes.Has(0, sizeof(LOGFONTA))) return false;
  int32_t v[5];
  for (int i = 0; i < 5; ++i)
    if (!bytes.I32(4 * i, &v[i])) return false;
  font->lfHeight = v[0];
  font->lfWidth = v[1];
  font->lfEscapement = v[2];
  font->lfOrientation = v[3];
  font->lfWeight = v[4];
  const uint8_t* b = bytes.data + 20;
  font->lfItalic = b[0];
  font->lfUnderline = b[1];
  font->lfStrikeOut = b[2];
  font->lfCharSet = b[3];
  font->lfOutPrecision = b[4];
  font->lfClipPrecision = b[5];
  font->lfQuality = b[6];
  font->lfPitchAndFamily = b[7];
  for (int i = 0; i < LF_FACESIZE; ++i) font->lfFaceName[i] = static_cast<char>(bytes.data[28 + i]);
  font->lfFaceName[LF_FACESIZE - 1] = '\0';
  return true;
}

}  // namespace tarnix

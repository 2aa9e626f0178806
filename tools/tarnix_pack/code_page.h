// UTF-8 (the manifest's encoding) to the 8-bit Windows code page a
// language's texts are shown in.
#pragma once

#include <string>

namespace tarnix_pack {

// False when the code page is unknown or cannot hold a character.
bool ConvertFromUtf8(const std::string& utf8, int code_page, std::string* out);

}  // namespace tarnix_pack

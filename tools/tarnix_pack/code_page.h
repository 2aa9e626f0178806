// UTF-8 (the manifest's encoding) to the 8-bit Windows code page a
// language's texts are shown in.
#pragma once

#include <string>

namespace tarnix_pack {

// False when the code page is unknown or cannot hold a character.
bool ConvertFromUtf8(const std::string& utf8, int code_page, std::string* out);

// The other way, for what a setup holds; a byte the code page does not
// define (or an unknown code page) becomes '?'.
std::string ToUtf8(const std::string& text, int code_page);

}  // namespace tarnix_pack

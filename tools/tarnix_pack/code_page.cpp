#include "tarnix_pack/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace tarnix_pack {

bool ConvertFromUtf8(const std::string& utf8, int code_page, std::string* out) {
  std::string name = "CP" + std::to_string(code_page);
  iconv_t cd = iconv_open(name.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> in(utf8.begin(), utf8.end());
  std::vector<char> buffer(utf8.size() * 2 + 16);
  char* src = in.data();
  size_t src_left = in.size();
  char* dst = buffer.data();
  size_t dst_left = buffer.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || src_left != 0) return false;
  out->assign(buffer.data(), buffer.size() - dst_left);
  return true;
}

}  // namespace tarnix_pack

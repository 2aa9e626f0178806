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

std::string ToUtf8(const std::string& text, int code_page) {
  std::string out;
  iconv_t cd = iconv_open("UTF-8", ("CP" + std::to_string(code_page)).c_str());
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
      continue;
    }
    char in[1] = {c}, buffer[8];
    char* src = in;
    char* dst = buffer;
    size_t src_left = 1, dst_left = sizeof buffer;
    if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<size_t>(-1))
      out.append(buffer, sizeof buffer - dst_left);
    else
      out += '?';
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}

}  // namespace tarnix_pack

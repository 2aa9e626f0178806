#include "tarnix_pack/path_variable_check.h"

#include <strings.h>

#include "common/path_variable_names.h"
#include "tarnix_pack/diagnostics.h"

namespace tarnix_pack {

std::string UnknownPathVariable(const std::string& text) {
  for (size_t open = text.find('#'); open != std::string::npos;) {
    size_t close = text.find('#', open + 1);
    if (close == std::string::npos) return "";
    std::string name = text.substr(open, close - open + 1);
    bool known = false;
    for (const char* v : tarnix::kPathVariableNames) known = known || strcasecmp(v, name.c_str()) == 0;
    if (!known) return name;
    // A '#' that closes one name never opens the next.
    open = text.find('#', close + 1);
  }
  return "";
}

std::string RefusedPathVariable(const std::string& what, const std::string& text) {
  std::string name = UnknownPathVariable(text);
  if (name.empty()) return "";
  std::string message = what + " '" + text + "' holds '" + name + "', which is no path variable";
  std::string near = NearestWord(name, tarnix::kPathVariableNames, tarnix::kPathVariableCount);
  if (!near.empty()) message += " (did you mean '" + near + "'?)";
  message += "; the path variables are";
  for (size_t i = 0; i < tarnix::kPathVariableCount; ++i)
    message += std::string(i ? ", " : " ") + tarnix::kPathVariableNames[i];
  return message + " (#Hash# writes a '#' of the text)";
}

std::string RefusedDefaultFolder(const std::string& folder) {
  return strcasecmp(folder.c_str(), "#parent#") == 0 ? "" : RefusedPathVariable("the default folder", folder);
}

std::string RefusedLinkTarget(const std::string& text) {
  constexpr char kTag[] = "<link=";
  constexpr size_t kTagLength = sizeof kTag - 1;
  for (size_t at = 0; at + kTagLength <= text.size(); ++at) {
    if (strncasecmp(text.c_str() + at, kTag, kTagLength) != 0) continue;
    size_t start = at + kTagLength, end = text.find('>', start);
    std::string target = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::string bad = RefusedPathVariable("the link target", target); !bad.empty()) return bad;
    if (end == std::string::npos) break;
    at = end;
  }
  return "";
}

}  // namespace tarnix_pack

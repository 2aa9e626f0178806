#include "tarnix_pack/file_glob.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace tarnix_pack {

bool HasWildcard(const std::string& pattern) { return pattern.find_first_of("*?") != std::string::npos; }

bool MatchComponent(const char* p, const char* n) {
  // Iterative match with one backtrack point for the last '*'.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '?' || (*p != '*' && *p == *n)) {
      ++p;
      ++n;
    } else if (*p == '*') {
      star = p++;
      resume = n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

namespace {

std::vector<std::string> Split(const std::string& pattern) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : pattern) {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

void Walk(const fs::path& dir, const std::string& relative, const std::vector<std::string>& parts, size_t at,
          std::vector<GlobMatch>* out) {
  if (at == parts.size()) return;
  const std::string& part = parts[at];
  bool last = at + 1 == parts.size();
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& e : entries) {
    std::string name = e.path().filename().string();
    std::string rel = relative.empty() ? name : relative + "/" + name;
    // Folders reached through a link are not followed: a link to a parent
    // would never end.
    bool is_dir = e.symlink_status(ec).type() == fs::file_type::directory;
    if (part == "**") {
      // "**" matches no folder at all, or this one and possibly more below.
      if (is_dir) Walk(e.path(), rel, parts, at, out);
      continue;
    }
    if (!MatchComponent(part.c_str(), name.c_str())) continue;
    if (last && e.is_regular_file(ec)) out->push_back({e.path().string(), rel});
    if (!last && is_dir) Walk(e.path(), rel, parts, at + 1, out);
  }
  if (part == "**") Walk(dir, relative, parts, at + 1, out);
}

}  // namespace

std::vector<GlobMatch> ExpandGlob(const std::string& base_dir, const std::string& pattern) {
  std::vector<std::string> parts = Split(pattern);
  if (!parts.empty() && parts.back() == "**") parts.push_back("*");  // "dist/**": everything below
  fs::path root = (!pattern.empty() && pattern[0] == '/') ? fs::path("/") : fs::path(base_dir);
  // Leading components without wildcards are the fixed folder.
  size_t fixed = 0;
  while (fixed + 1 < parts.size() && !HasWildcard(parts[fixed])) root /= parts[fixed++];
  std::vector<GlobMatch> out;
  if (!HasWildcard(parts.empty() ? "" : parts.back()) && fixed + 1 == parts.size()) {
    fs::path p = root / parts.back();
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) out.push_back({p.string(), parts.back()});
    return out;
  }
  std::vector<std::string> rest(parts.begin() + static_cast<long>(fixed), parts.end());
  Walk(root, "", rest, 0, &out);
  std::sort(out.begin(), out.end(), [](const GlobMatch& a, const GlobMatch& b) { return a.relative < b.relative; });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const GlobMatch& a, const GlobMatch& b) { return a.relative == b.relative; }),
            out.end());
  return out;
}

}  // namespace tarnix_pack

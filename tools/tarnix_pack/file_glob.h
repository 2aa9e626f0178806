// Expands a source pattern of the manifest into files: "*" and "?" within
// one path component, "**" for any number of folders. Matches come sorted by
// their relative path, so the file system's directory order never shows.
#pragma once

#include <string>
#include <vector>

namespace tarnix_pack {

struct GlobMatch {
  std::string path;      // to open on the building machine
  std::string relative;  // below the pattern's fixed leading folders, with '/'
};

bool HasWildcard(const std::string& pattern);
// pattern is relative to base_dir unless absolute.
std::vector<GlobMatch> ExpandGlob(const std::string& base_dir, const std::string& pattern);
// Whole-component match with * and ?.
bool MatchComponent(const char* pattern, const char* name);

}  // namespace tarnix_pack

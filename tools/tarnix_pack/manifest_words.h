// Words a manifest chooses from (registry roots, value types, methods...):
// looked up by name, and an unknown one answered with the nearest known.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tarnix_pack/diagnostics.h"

namespace tarnix_pack {

struct Word {
  const char* name;
  uint32_t value;
};

template <size_t N>
const Word* FindWord(const Word (&table)[N], const std::string& name) {
  for (const Word& w : table)
    if (name == w.name) return &w;
  return nullptr;
}

// "unknown WHAT 'word' (did you mean 'nearest'?)".
template <size_t N>
std::string UnknownWord(const char* what, const std::string& word, const char* const (&names)[N]) {
  std::string message = "unknown " + std::string(what) + " '" + word + "'";
  std::string near = NearestWord(word, names, N);
  if (!near.empty()) message += " (did you mean '" + near + "'?)";
  return message;
}

}  // namespace tarnix_pack

// Typed reads from one TOML table that report a wrong type or an unknown key
// through Diagnostics, with the line of the offending value.
#pragma once

#include <exception>

namespace tarnix_pack {
// The TOML reader checks its own state with assertions, and some malformed
// manifests reach them ("[" at the end of a line): one that fails is thrown
// as this, a manifest that cannot be read, not an abort. This is the only
// place that includes the reader, so every use sees the same definition.
struct TomlReaderCheck : std::exception {};
}  // namespace tarnix_pack
#define TOML_ASSERT(expr) ((expr) ? static_cast<void>(0) : throw ::tarnix_pack::TomlReaderCheck())
// A build with NDEBUG would turn those checks into promises to the
// optimiser instead: the reader is always included with them on.
#ifdef NDEBUG
#define TARNIX_PACK_NDEBUG
#undef NDEBUG
#endif
#include <toml++/toml.h>
#ifdef TARNIX_PACK_NDEBUG
#undef TARNIX_PACK_NDEBUG
#define NDEBUG
#endif

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "tarnix_pack/diagnostics.h"

namespace tarnix_pack {

int LineOf(const toml::node& node);

class TableReader {
 public:
  // name is how messages call the table ("[product]", "[[files]] entry").
  TableReader(const toml::table& table, std::string name, Diagnostics& diag,
              std::initializer_list<const char*> known_keys);

  bool Has(const char* key) const { return table_.contains(key); }
  int line() const { return LineOf(table_); }
  int LineOfKey(const char* key) const;
  const toml::table& table() const { return table_; }
  const std::string& name() const { return name_; }

  // Each returns false after reporting a value of the wrong type; an absent
  // key leaves *out unchanged and returns true.
  bool String(const char* key, std::string* out);
  bool OptionalString(const char* key, std::optional<std::string>* out);
  bool Bool(const char* key, bool* out);
  bool Integer(const char* key, int64_t* out, int64_t min, int64_t max);
  bool StringList(const char* key, std::vector<std::string>* out);  // a text or a list of texts
  // A sub-table; nullptr when absent (or of another type, which is reported).
  const toml::table* Table(const char* key);
  const toml::array* Array(const char* key);
  // Reports the first key that is not a known one, with the nearest known key.
  bool CheckKeys();

 private:
  bool WrongType(const char* key, const char* expected);

  const toml::table& table_;
  std::string name_;
  Diagnostics& diag_;
  std::vector<const char*> known_;
};

}  // namespace tarnix_pack

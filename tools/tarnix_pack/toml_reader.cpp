#include "tarnix_pack/toml_reader.h"

#include <cstring>

namespace tarnix_pack {

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

TableReader::TableReader(const toml::table& table, std::string name, Diagnostics& diag,
                         std::initializer_list<const char*> known_keys)
    : table_(table), name_(std::move(name)), diag_(diag), known_(known_keys) {}

int TableReader::LineOfKey(const char* key) const {
  const toml::node* n = table_.get(key);
  return n ? LineOf(*n) : line();
}

bool TableReader::WrongType(const char* key, const char* expected) {
  return diag_.Fail(LineOfKey(key), "'" + std::string(key) + "' in " + name_ + " must be " + expected);
}

bool TableReader::String(const char* key, std::string* out) {
  const toml::node* n = table_.get(key);
  if (!n) return true;
  if (!n->is_string()) return WrongType(key, "a text");
  *out = n->value<std::string>().value_or("");
  return true;
}

bool TableReader::OptionalString(const char* key, std::optional<std::string>* out) {
  std::string s;
  if (!Has(key)) return true;
  if (!String(key, &s)) return false;
  *out = s;
  return true;
}

bool TableReader::Bool(const char* key, bool* out) {
  const toml::node* n = table_.get(key);
  if (!n) return true;
  if (!n->is_boolean()) return WrongType(key, "true or false");
  *out = n->value<bool>().value_or(false);
  return true;
}

bool TableReader::Integer(const char* key, int64_t* out, int64_t min, int64_t max) {
  const toml::node* n = table_.get(key);
  if (!n) return true;
  if (!n->is_integer()) return WrongType(key, "a whole number");
  int64_t v = n->value<int64_t>().value_or(0);
  if (v < min || v > max)
    return diag_.Fail(LineOf(*n), "'" + std::string(key) + "' in " + name_ + " must lie between " +
                                      std::to_string(min) + " and " + std::to_string(max));
  *out = v;
  return true;
}

bool TableReader::StringList(const char* key, std::vector<std::string>* out) {
  const toml::node* n = table_.get(key);
  if (!n) return true;
  out->clear();
  if (n->is_string()) {
    out->push_back(n->value<std::string>().value_or(""));
    return true;
  }
  const toml::array* a = n->as_array();
  if (!a) return WrongType(key, "a text or a list of texts");
  for (const toml::node& e : *a) {
    if (!e.is_string()) return diag_.Fail(LineOf(e), "'" + std::string(key) + "' in " + name_ + " must list texts");
    out->push_back(e.value<std::string>().value_or(""));
  }
  return true;
}

const toml::table* TableReader::Table(const char* key) {
  const toml::node* n = table_.get(key);
  if (!n) return nullptr;
  if (!n->is_table()) {
    WrongType(key, "a table");
    return nullptr;
  }
  return n->as_table();
}

const toml::array* TableReader::Array(const char* key) {
  const toml::node* n = table_.get(key);
  if (!n) return nullptr;
  if (!n->is_array()) {
    WrongType(key, "a list");
    return nullptr;
  }
  return n->as_array();
}

bool TableReader::CheckKeys() {
  for (auto&& [k, v] : table_) {
    std::string key(k.str());
    bool known = false;
    for (const char* c : known_) known = known || key == c;
    if (known) continue;
    std::string near = NearestWord(key, known_.data(), known_.size());
    std::string message = "unknown key '" + key + "' in " + name_;
    if (!near.empty()) message += " (did you mean '" + near + "'?)";
    return diag_.Fail(static_cast<int>(k.source().begin.line ? k.source().begin.line : LineOf(v)), message);
  }
  return true;
}

}  // namespace tarnix_pack

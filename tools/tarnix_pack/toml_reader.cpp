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

namespace {

// Keys of one table only, by the table: a key met elsewhere stands under the
// wrong header (or after the header of the next table), and saying where it
// belongs helps more than the nearest key of the table it landed in.
struct KeyHome {
  const char* key;
  const char* home;
};
constexpr const char* kSetup = "[setup]";
constexpr KeyHome kKeyHomes[] = {
    {"version", "[product]"}, {"publisher", "[product]"}, {"url", "[product]"}, {"help-url", "[product]"},
    {"shortcuts", "[product]"},
    {"remember", "[install-folder]"}, {"changeable", "[install-folder]"}, {"create", "[install-folder]"},
    {"ini", "[install-folder]"},
    {"pages", kSetup}, {"window", kSetup}, {"gradient", kSetup}, {"top-colour", kSetup}, {"bottom-colour", kSetup},
    {"title-colour", kSetup}, {"side-picture", kSetup}, {"header-picture", kSetup}, {"visual-styles", kSetup},
    {"solid-block", kSetup}, {"volume-size", kSetup}, {"output", kSetup}, {"links-outside", kSetup},
    {"ask-language", kSetup}, {"compression", "[setup] or a [[files]] entry"},
    {"enabled", "[uninstall]"}, {"entry", "[uninstall]"}, {"image", "[uninstall]"}, {"ask-shared", "[uninstall]"},
    {"extend", "[uninstall]"}, {"allow-downgrade", "[upgrade]"},
    {"source", "a [[files]] entry"}, {"options", "a [[files]] entry"}, {"platforms", "a [[files]] entry"},
    {"shortcut", "a [[files]] entry"}, {"desktop", "a [[files]] entry"}, {"launch", "a [[files]] entry"},
    {"code-page", "a [[language]] entry"}, {"lang-id", "a [[language]] entry"}, {"texts", "a [[language]] entry"},
    {"only-if-absent", "a [[registry]] entry"}, {"key-is-ours", "a [[registry]] entry"},
    {"extension", "an [[association]] entry"}, {"prog-id", "an [[association]] entry"},
    {"open-with", "an [[association]] entry"}, {"append", "an [[environment]] entry"},
    {"prepend", "an [[environment]] entry"},
};

}  // namespace

bool TableReader::CheckKeys() {
  for (auto&& [k, v] : table_) {
    std::string key(k.str());
    bool known = false;
    for (const char* c : known_) known = known || key == c;
    if (known) continue;
    std::string message = "unknown key '" + key + "' in " + name_;
    const char* home = nullptr;
    for (const KeyHome& h : kKeyHomes) home = home ? home : key == h.key ? h.home : nullptr;
    std::string near = NearestWord(key, known_.data(), known_.size());
    if (home) message += std::string(": it belongs in ") + home;
    else if (!near.empty()) message += " (did you mean '" + near + "'?)";
    return diag_.Fail(static_cast<int>(k.source().begin.line ? k.source().begin.line : LineOf(v)), message);
  }
  return true;
}

}  // namespace tarnix_pack

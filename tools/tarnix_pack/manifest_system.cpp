#include "tarnix_pack/manifest_system.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tarnix_pack/manifest_words.h"
#include "tarnix_pack/path_variable_check.h"
#include "uninstall/removal_paths.h"

namespace tarnix_pack {

namespace {

constexpr size_t kKeyLimit = 259;
constexpr size_t kValueLimit = 60000;
constexpr const char* kClasses = "Software\\Classes\\";

constexpr Word kRoots[] = {{"HKCR", 0}, {"HKCU", 1}, {"HKLM", 2}, {"HKEY_CLASSES_ROOT", 0},
                           {"HKEY_CURRENT_USER", 1}, {"HKEY_LOCAL_MACHINE", 2}};
constexpr const char* kRootNames[] = {"HKCR", "HKCU", "HKLM"};
constexpr Word kTypes[] = {{"text", pw::reg_type::kText},   {"expandable", pw::reg_type::kExpandable},
                           {"dword", pw::reg_type::kDword}, {"qword", pw::reg_type::kQword},
                           {"multi-text", pw::reg_type::kMultiText}, {"binary", pw::reg_type::kBinary}};
constexpr const char* kTypeNames[] = {"text", "expandable", "dword", "qword", "multi-text", "binary"};
constexpr uint8_t kHkcr = 0, kHkcu = 1, kHklm = 2;

int Components(const std::string& key) { return 1 + static_cast<int>(std::count(key.begin(), key.end(), '\\')); }

// A key path of non-empty components, without a leading or trailing backslash.
bool WellFormedKey(const std::string& key) {
  return !key.empty() && key.size() <= kKeyLimit && key.front() != '\\' && key.back() != '\\' &&
         key.find("\\\\") == std::string::npos && key.find('/') == std::string::npos;
}

bool ParseHex(const std::string& text, pw::Bytes* out) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2) return false;
  for (size_t i = 0; i < digits.size(); i += 2)
    out->push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return true;
}

// HKCR of a per-user installation is the user's own classes, of one for all
// users the machine's. From Windows 2000 on, HKCR is a merged view: a value
// written there goes to the user's classes when the user has their own copy
// of the key, and a machine-wide association would be one user's. Before
// Windows 2000, HKCR is the machine's classes key itself.
void PlaceClasses(bool user_scope, pw::SystemEntryInput& e) {
  if (e.root != kHkcr) return;
  e.root = user_scope ? kHkcu : kHklm;
  e.key = kClasses + e.key;
}

class SystemReader {
 public:
  SystemReader(bool user_scope, const std::vector<std::string>& install_files, Diagnostics& diag, SystemTables* out)
      : user_scope_(user_scope), install_files_(install_files), diag_(diag), out_(*out) {}

  bool ReadRegistry(const toml::table& t);
  bool ReadAssociation(const toml::table& t);
  bool ReadEnvironment(const toml::table& t);

 private:
  bool ReadValue(TableReader& r, pw::SystemEntryInput& e);
  bool FindProgram(TableReader& r, const char* key, std::string* path);

  bool user_scope_;
  const std::vector<std::string>& install_files_;
  Diagnostics& diag_;
  SystemTables& out_;
};

bool SystemReader::ReadValue(TableReader& r, pw::SystemEntryInput& e) {
  const toml::node* v = r.table().get("value");
  if (!v) return diag_.Fail(r.line(), "a [[registry]] entry needs a value");
  int line = r.LineOfKey("value");
  switch (e.type) {
    case pw::reg_type::kText:
    case pw::reg_type::kExpandable:
      if (!v->is_string()) return diag_.Fail(line, "the value of a " + std::string(e.type == 1 ? "text" : "expandable") +
                                                       " entry must be a text");
      e.texts = {*v->value<std::string>()};
      e.flags |= pw::entry_flag::kExpand;
      if (std::string bad = RefusedPathVariable("the value", e.texts[0]); !bad.empty()) return diag_.Fail(line, bad);
      return true;
    case pw::reg_type::kMultiText: {
      const toml::array* a = v->as_array();
      if (!a) return diag_.Fail(line, "the value of a multi-text entry must be a list of texts");
      for (const toml::node& n : *a) {
        if (!n.is_string() || n.value<std::string>()->empty())
          return diag_.Fail(line, "a multi-text value holds texts that are not empty");
        e.texts.push_back(*n.value<std::string>());
        if (std::string bad = RefusedPathVariable("the value", e.texts.back()); !bad.empty()) return diag_.Fail(line, bad);
      }
      e.flags |= pw::entry_flag::kExpand;
      return true;
    }
    case pw::reg_type::kDword:
    case pw::reg_type::kQword: {
      bool dword = e.type == pw::reg_type::kDword;
      int64_t n = 0;
      if (v->is_integer()) {
        n = *v->value<int64_t>();
        if (n < 0 || (dword && n > 0xFFFFFFFFll))
          return diag_.Fail(line, std::string("the value of a ") + (dword ? "dword" : "qword") + " entry must lie between 0 and " +
                                      (dword ? "4294967295" : "9223372036854775807"));
        e.number = static_cast<uint64_t>(n);
        return true;
      }
      // Hexadecimal texts reach the whole unsigned range: "0xFFFFFFFFFFFFFFFF".
      std::string s = v->is_string() ? *v->value<std::string>() : "";
      if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s.size() <= (dword ? 10u : 18u) &&
          s.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
        e.number = std::stoull(s.substr(2), nullptr, 16);
        return true;
      }
      return diag_.Fail(line, std::string("the value of a ") + (dword ? "dword" : "qword") +
                                  " entry must be a whole number (or a text such as \"0x1F\")");
    }
    case pw::reg_type::kBinary:
      if (!v->is_string() || !ParseHex(*v->value<std::string>(), &e.binary))
        return diag_.Fail(line, "the value of a binary entry must be hexadecimal text such as \"01 a0 ff\"");
      if (e.binary.size() > kValueLimit) return diag_.Fail(line, "a binary value holds at most 60000 bytes");
      return true;
  }
  return false;
}

bool SystemReader::ReadRegistry(const toml::table& t) {
  TableReader r(t, "a [[registry]] entry", diag_,
                {"root", "key", "name", "type", "value", "uninstall", "only-if-absent", "view", "key-is-ours", "component",
                 "task"});
  std::string root, type = "text", uninstall = "remove", view;
  bool only_if_absent = false, ours = false;
  pw::SystemEntryInput e;
  if (!r.CheckKeys() || !r.String("root", &root) || !r.String("key", &e.key) || !r.String("name", &e.name) ||
      !r.String("type", &type) || !r.String("uninstall", &uninstall) || !r.Bool("only-if-absent", &only_if_absent) ||
      !r.String("view", &view) || !r.Bool("key-is-ours", &ours))
    return false;
  const Word* w = FindWord(kRoots, root);
  if (!w) return diag_.Fail(r.Has("root") ? r.LineOfKey("root") : r.line(),
                            root.empty() ? "a [[registry]] entry needs a root: HKLM, HKCU or HKCR"
                                         : UnknownWord("registry root", root, kRootNames));
  e.root = static_cast<uint8_t>(w->value);
  if (e.root == kHklm && user_scope_)
    return diag_.Fail(r.LineOfKey("root"), "an installation for the current user writes nothing to HKLM");
  if (!WellFormedKey(e.key))
    return diag_.Fail(r.Has("key") ? r.LineOfKey("key") : r.line(),
                      "a [[registry]] entry needs a key such as 'Software\\Vendor\\Product' (no leading, trailing or "
                      "doubled backslashes, at most 259 characters)");
  if (e.name.size() > kKeyLimit) return diag_.Fail(r.LineOfKey("name"), "a value name has at most 259 characters");
  const Word* t_word = FindWord(kTypes, type);
  if (!t_word) return diag_.Fail(r.LineOfKey("type"), UnknownWord("value type", type, kTypeNames));
  e.type = t_word->value;
  if (uninstall == "keep")
    e.flags |= pw::entry_flag::kKeep;
  else if (uninstall != "remove")
    return diag_.Fail(r.LineOfKey("uninstall"), "uninstall must be \"remove\" or \"keep\"");
  if (only_if_absent) e.flags |= pw::entry_flag::kOnlyIfAbsent;
  if (view == "64")
    e.view = 1;
  else if (view == "32")
    e.view = 2;
  else if (!view.empty())
    return diag_.Fail(r.LineOfKey("view"), "view must be \"32\" or \"64\" (left out: the setup's own, 32-bit view)");
  if (!ReadValue(r, e)) return false;
  int depth = Components(e.key);  // below the root the manifest names
  PlaceClasses(user_scope_, e);
  if (e.key.size() > kKeyLimit)
    return diag_.Fail(r.LineOfKey("key"), "a key under HKCR has at most 242 characters (it lies below Software\\Classes)");
  if (ours) {
    if (e.flags & pw::entry_flag::kKeep)
      return diag_.Fail(r.LineOfKey("key-is-ours"), "a key that is ours goes at the uninstallation; it cannot be kept");
    if ((user_scope_ ? Components(e.key) : depth) < 2)
      return diag_.Fail(r.LineOfKey("key-is-ours"), "a key removed whole lies two levels or more below its root");
    // The uninstaller's own rule: it refuses uninstall data naming such a key.
    tarnix::RegistryKeyRecord whole{tarnix::uninstall::kFirstRootHandle + e.root,
                                    {e.key.data(), static_cast<uint16_t>(e.key.size())}};
    if (!tarnix::IsRemovableKey(whole))
      return diag_.Fail(r.LineOfKey("key-is-ours"), "a key removed whole is the product's own: '" + e.key +
                                                        "' is shared by the system and other programs, or lies "
                                                        "above such a key");
    // The RegistryList says this for the setup's own view; other views need
    // the record's own flag.
    if (e.view == 0) {
      bool known = std::any_of(out_.owned_keys.begin(), out_.owned_keys.end(),
                               [&](const pw::OwnedKey& k) { return k.root == e.root && k.key == e.key; });
      if (!known) out_.owned_keys.push_back({e.root, e.key});
    } else {
      e.flags |= pw::entry_flag::kKeyIsOurs;
    }
  }
  out_.entries.push_back(std::move(e));
  return true;
}

bool SystemReader::FindProgram(TableReader& r, const char* key, std::string* path) {
  std::string program;
  if (!r.String(key, &program)) return false;
  std::replace(program.begin(), program.end(), '/', '\\');
  std::vector<std::string> found;
  for (const std::string& f : install_files_) {
    size_t slash = f.find_last_of('\\');
    std::string name = slash == std::string::npos ? f : f.substr(slash + 1);
    if (f == program || name == program) found.push_back(f);
  }
  int line = r.Has(key) ? r.LineOfKey(key) : r.line();
  if (found.empty())
    return diag_.Fail(line, "'" + program + "' is no file that the manifest installs into the install folder");
  if (found.size() > 1)
    return diag_.Fail(line, "'" + program + "' names more than one installed file; give its folder too ('" + found[0] + "')");
  *path = "#InstallDir#\\" + found[0];
  return true;
}

bool SystemReader::ReadAssociation(const toml::table& t) {
  TableReader r(t, "an [[association]] entry", diag_,
                {"extension", "prog-id", "description", "program", "icon", "icon-index", "verb", "arguments",
                 "open-with", "component", "task"});
  std::string extension, prog_id, description, verb = "open", arguments = "\"%1\"";
  int64_t icon_index = 0;
  bool open_with = true;
  if (!r.CheckKeys() || !r.String("extension", &extension) || !r.String("prog-id", &prog_id) ||
      !r.String("description", &description) || !r.String("verb", &verb) || !r.String("arguments", &arguments) ||
      !r.Integer("icon-index", &icon_index, -65535, 65535) || !r.Bool("open-with", &open_with))
    return false;
  // The texts it writes are expanded as every registry text is.
  for (auto [key, text] : {std::pair{"prog-id", &prog_id}, std::pair{"description", &description},
                           std::pair{"arguments", &arguments}})
    if (std::string bad = RefusedPathVariable(std::string("the ") + key, *text); !bad.empty())
      return diag_.Fail(r.LineOfKey(key), bad);
  auto simple = [](const std::string& s) {
    return !s.empty() && s.size() < 200 && s.find_first_of("\\/ \"*?<>|") == std::string::npos;
  };
  if (extension.size() < 2 || extension[0] != '.' || !simple(extension))
    return diag_.Fail(r.Has("extension") ? r.LineOfKey("extension") : r.line(),
                      "an [[association]] needs an extension such as \".exdoc\"");
  if (!simple(prog_id) || prog_id[0] == '.')
    return diag_.Fail(r.Has("prog-id") ? r.LineOfKey("prog-id") : r.line(),
                      "an [[association]] needs a prog-id such as \"Vendor.Document\" (no spaces or backslashes)");
  if (!simple(verb)) return diag_.Fail(r.LineOfKey("verb"), "the verb is one word such as \"open\"");
  // The longest key it writes; HKCR lies below Software\Classes, which the
  // uninstaller's limit counts too.
  std::string command_key = prog_id + "\\shell\\" + verb + "\\command";
  if (command_key.size() > kKeyLimit - 17)
    return diag_.Fail(r.LineOfKey(r.Has("verb") ? "verb" : "prog-id"),
                      "the key '" + command_key + "' has " + std::to_string(command_key.size()) +
                          " characters; a key under HKCR has at most 242 (it lies below Software\\Classes)");
  std::string program, icon;
  if (!FindProgram(r, "program", &program)) return false;
  if (r.Has("icon")) {
    if (!FindProgram(r, "icon", &icon)) return false;
  } else {
    icon = program;
  }
  // Every value goes only while it still names this product's program.
  auto add = [&](const std::string& key, const std::string& name, uint32_t type, const std::string& text) {
    pw::SystemEntryInput e;
    e.root = kHkcr;
    e.key = key;
    e.name = name;
    e.type = type;
    if (type != pw::reg_type::kNone) e.texts = {text};
    e.flags = pw::entry_flag::kOnlyWhileUnchanged | pw::entry_flag::kAssociation | pw::entry_flag::kExpand;
    PlaceClasses(user_scope_, e);
    out_.entries.push_back(std::move(e));
  };
  add(extension, "", pw::reg_type::kText, prog_id);
  if (open_with) add(extension + "\\OpenWithProgids", prog_id, pw::reg_type::kNone, "");
  if (!description.empty()) add(prog_id, "", pw::reg_type::kText, description);
  add(prog_id + "\\DefaultIcon", "", pw::reg_type::kText, "\"" + icon + "\"," + std::to_string(icon_index));
  add(prog_id + "\\shell\\" + verb + "\\command", "", pw::reg_type::kText,
      "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments));
  return true;
}

bool SystemReader::ReadEnvironment(const toml::table& t) {
  TableReader r(t, "an [[environment]] entry", diag_, {"name", "scope", "append", "prepend", "set", "component", "task"});
  std::string scope = user_scope_ ? "user" : "system";
  pw::SystemEntryInput e;
  e.kind = pw::SystemEntryInput::kEnvironment;
  if (!r.CheckKeys() || !r.String("name", &e.variable) || !r.String("scope", &scope)) return false;
  if (e.variable.empty() || e.variable.size() > 200 || e.variable.find_first_of("=\\%; ") != std::string::npos)
    return diag_.Fail(r.Has("name") ? r.LineOfKey("name") : r.line(),
                      "an [[environment]] entry needs the variable's name, such as \"PATH\"");
  if (scope == "system") {
    if (user_scope_)
      return diag_.Fail(r.LineOfKey("scope"), "an installation for the current user changes only the user's environment");
    e.scope = 1;
  } else if (scope != "user") {
    return diag_.Fail(r.LineOfKey("scope"), "scope must be \"user\" or \"system\"");
  }
  const char* const kOperations[] = {"append", "prepend", "set"};
  int given = 0;
  for (uint8_t op = 0; op < 3; ++op) {
    if (!r.Has(kOperations[op])) continue;
    ++given;
    std::string value;
    if (!r.String(kOperations[op], &value)) return false;
    if (value.empty() || (op < 2 && value.find(';') != std::string::npos))
      return diag_.Fail(r.LineOfKey(kOperations[op]), std::string(kOperations[op]) +
                                                          (op < 2 ? " takes one folder, without ';'" : " takes a text that is not empty"));
    if (std::string bad = RefusedPathVariable("the value", value); !bad.empty())
      return diag_.Fail(r.LineOfKey(kOperations[op]), bad);
    e.operation = op;
    e.texts = {value};
  }
  if (given != 1)
    return diag_.Fail(r.line(), "an [[environment]] entry takes exactly one of append, prepend and set");
  std::string upper = e.variable;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (e.operation == 2 && upper == "PATH")
    return diag_.Fail(r.LineOfKey("set"), "PATH is shared by every program: append or prepend a folder instead of set");
  out_.entries.push_back(std::move(e));
  return true;
}

// Every entry a table made belongs to the table's component and task.
bool Bind(const toml::table& t, Diagnostics& diag, SystemTables* out) {
  SystemBinding b;
  b.line = LineOf(t);
  for (auto [key, name] : {std::pair{"component", &b.component}, std::pair{"task", &b.task}}) {
    const toml::node* n = t.get(key);
    if (n == nullptr) continue;
    if (!n->is_string()) return diag.Fail(LineOf(*n), "'" + std::string(key) + "' must be a text");
    *name = *n->value<std::string>();
  }
  out->bindings.resize(out->entries.size(), b);
  return true;
}

template <typename Read>
bool ReadArray(TableReader& top, const char* name, Diagnostics& diag, SystemTables* out, Read read) {
  const toml::array* a = top.Array(name);
  if (diag.failed()) return false;
  if (!a) return true;
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag.Fail(LineOf(n), "[[" + std::string(name) + "]] entries must be tables");
    size_t first = out->entries.size();
    if (!read(*n.as_table()) || !Bind(*n.as_table(), diag, out)) return false;
    // A record counts its texts in 16 bits: a longer one would be cut.
    for (size_t i = first; i < out->entries.size(); ++i) {
      const pw::SystemEntryInput& e = out->entries[i];
      size_t size = e.kind == pw::SystemEntryInput::kEnvironment ? (e.texts.empty() ? 0 : e.texts[0].size())
                                                                 : pw::EntryData(e).size();
      if (size > kValueLimit)
        return diag.Fail(LineOf(n), "the value of this [[" + std::string(name) + "]] entry has " + std::to_string(size) +
                                        " bytes; at most " + std::to_string(kValueLimit) + " fit");
    }
  }
  return true;
}

}  // namespace

bool ReadSystemTables(TableReader& top, bool user_scope, const std::vector<std::string>& install_files,
                      Diagnostics& diag, SystemTables* out) {
  SystemReader reader(user_scope, install_files, diag, out);
  return ReadArray(top, "registry", diag, out, [&](const toml::table& t) { return reader.ReadRegistry(t); }) &&
         ReadArray(top, "association", diag, out, [&](const toml::table& t) { return reader.ReadAssociation(t); }) &&
         ReadArray(top, "environment", diag, out, [&](const toml::table& t) { return reader.ReadEnvironment(t); });
}

}  // namespace tarnix_pack

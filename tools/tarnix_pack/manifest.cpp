#include "tarnix_pack/manifest.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <tuple>

#include "package_writer/built_in_languages.h"
#include "package_writer/default_theme.h"
#include "tarnix_pack/code_page.h"
#include "tarnix_pack/file_glob.h"
#include "tarnix_pack/manifest_system.h"
#include "tarnix_pack/manifest_words.h"
#include "tarnix_pack/path_variable_check.h"
#include "tarnix_pack/pe_version.h"
#include "tarnix_pack/picture.h"
#include "tarnix_pack/source_file.h"
#include "tarnix_pack/toml_reader.h"
#include "common/path_names.h"
#include "package/file_list.h"
#include "uninstall/uninstall_layout.h"

namespace tarnix_pack {

namespace {

namespace fs = std::filesystem;

// Limits of the setup's fixed buffers: paths of 260 bytes, formatted
// messages of 1024.
constexpr size_t kPathLimit = 259;
constexpr size_t kMessageLimit = 1023;
constexpr size_t kMaxLanguages = 16;
constexpr size_t kMaxPages = 10;  // one byte stays for the closing page

constexpr uint16_t kFolderChangeable = 0x02;
constexpr uint16_t kRememberInRegistry = 0x04;
constexpr uint16_t kRememberInIni = 0x08;
constexpr uint16_t kExtendUninstallData = 0x10;
constexpr uint16_t kUninstallEntry = 0x20;
constexpr uint16_t kDocumentsButton = 0x40;
constexpr uint16_t kLaunchCheckBox = 0x80;
constexpr uint32_t kInstallWithoutProgressPage = 0x20;
constexpr uint32_t kPerUserInstallation = 0x00010000;
constexpr uint32_t kAllUsersShortcuts = 0x00020000;
constexpr uint32_t kVisualStyles = 0x2;

constexpr uint32_t kAllPlatforms = 0x7E000;
constexpr uint32_t kFolderItem = 0x200;
constexpr uint32_t kSourceMedium = 0x100;
constexpr uint16_t kStatusUninstaller = 0x2;
constexpr uint16_t kStatusReadOnly = 0x4;

constexpr const char* kCompressionChoices = "compression must be \"lzma\", \"zlib\" or \"bzip2\"";

bool PackingOf(const std::string& word, pw::Packing* out) {
  if (word == "lzma") *out = pw::Packing::kLzma;
  else if (word == "zlib") *out = pw::Packing::kZlib;
  else if (word == "bzip2") *out = pw::Packing::kBzip2;
  else return false;
  return true;
}

constexpr Word kPages[] = {{"welcome", 0},    {"information", 1}, {"licence", 2}, {"folder", 3},
                           {"ready", 4},      {"progress", 5},    {"finish", 6},  {"components", 7},
                           {"tasks", 8},      {"start-menu", 9}};
constexpr const char* kPageNames[] = {"welcome", "information", "licence",    "folder", "ready",
                                      "progress", "finish",     "components", "tasks",  "start-menu"};
constexpr uint8_t kComponentsPage = 7, kTasksPage = 8, kStartMenuPage = 9;

// Text groups by name: the seven pages, then messages and buttons.
constexpr Word kGroups[] = {{"welcome", 0}, {"information", 1}, {"licence", 2}, {"folder", 3},
                            {"ready", 4},   {"progress", 5},    {"finish", 6},  {"messages", 7},
                            {"buttons", 8}, {"choices", 9}};
constexpr const char* kGroupNames[] = {"welcome", "information", "licence", "folder", "ready",
                                       "progress", "finish", "messages", "buttons", "choices"};

// Where a page's long text goes (the default theme's rich text boxes).
constexpr Word kPageBodyText[] = {{"welcome", 3}, {"information", 4}, {"licence", 3}, {"folder", 3},
                                  {"ready", 2},   {"progress", 2},    {"finish", 3}};

enum Destination : uint32_t {
  kToInstall = 0,
  kToWindows = 1,
  kToSystem = 2,
  kToFonts = 3,
  kToDesktop = 5,
  kToCustom = 8,
  kToDocuments = 9,
  kToAppData = 10,
};
constexpr Word kDestinations[] = {{"install", kToInstall}, {"windows", kToWindows},     {"system", kToSystem},
                                  {"fonts", kToFonts},     {"desktop", kToDesktop},     {"documents", kToDocuments},
                                  {"appdata", kToAppData}};
constexpr const char* kDestinationNames[] = {"install", "windows", "system", "fonts", "desktop", "documents", "appdata"};

// Options as words. Status bits are marked by the high word.
constexpr uint32_t kStatusBit = 0x80000000u;
constexpr Word kOptions[] = {{"shared", 0x400},
                             {"register", 0x1000},
                             {"read-only", kStatusBit | kStatusReadOnly},
                             {"only-if-missing", 0x40},
                             {"compare-version", 0x2},
                             {"compare-language", 0x4},
                             {"keep-times", 0x8},
                             {"font", 0},
                             {"screen-saver", 0x800},
                             {"check-existing-size", 0x1},
                             {"from-source-medium", kSourceMedium}};
constexpr const char* kOptionNames[] = {"shared",       "register",   "read-only",           "only-if-missing",
                                        "compare-version", "compare-language", "keep-times", "font",
                                        "screen-saver", "check-existing-size", "from-source-medium"};

constexpr Word kPlatforms[] = {{"win95", 0x2000}, {"win98", 0x4000},   {"winme", 0x8000},
                               {"nt4", 0x10000},  {"win2000", 0x20000}, {"winxp", 0x40000}};
constexpr const char* kPlatformNames[] = {"win95", "win98", "winme", "nt4", "win2000", "winxp"};

// The four moments a file can be started at (run kinds 1 to 4).
constexpr Word kMoments[] = {{"after-install", 1}, {"finish-page", 2}, {"after-setup", 3}, {"on-request", 4}};
constexpr const char* kMomentNames[] = {"after-install", "finish-page", "after-setup", "on-request"};

constexpr Word kRoots[] = {{"HKCR", 0}, {"HKCU", 1}, {"HKLM", 2}, {"HKU", 3}, {"HKEY_CLASSES_ROOT", 0},
                           {"HKEY_CURRENT_USER", 1}, {"HKEY_LOCAL_MACHINE", 2}, {"HKEY_USERS", 3}};
constexpr const char* kRootNames[] = {"HKCR", "HKCU", "HKLM", "HKU", "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                      "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

std::string Backslashes(std::string s) {
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string NamePart(const std::string& s) {
  size_t slash = s.find_last_of('\\');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

// A path below a folder: no drive, no leading backslash, no "." or ".."
// and no empty component. The uninstaller refuses records that lead out of
// the install folder, so the builder does not make them.
bool StaysBelow(const std::string& path) {
  if (path.empty() || path[0] == '\\' || path.find(':') != std::string::npos) return false;
  size_t start = 0;
  for (;;) {
    size_t end = path.find('\\', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool last = end == std::string::npos || end + 1 == path.size();
    if (part == "." || part == ".." || (part.empty() && !last)) return false;
    if (end == std::string::npos || end + 1 == path.size()) return true;
    start = end + 1;
  }
}

// The first component of a backslash path that the uninstaller would refuse
// as a name (empty, dots and spaces only, a trailing dot or space, ?*"<>|:
// or a control character) or a device's name, which the setup refuses,
// quoted; "" when all pass. A trailing backslash
// (a folder item) is no component. The builder, setup and uninstaller apply
// one rule, so that no setup writes records its uninstaller refuses.
std::string RefusedComponent(const std::string& path) {
  size_t start = 0;
  for (;;) {
    size_t end = path.find('\\', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    bool trailing = end != std::string::npos && end + 1 == path.size();
    if (!tarnix::IsPlainName(part.data(), part.size()) || tarnix::HoldsDeviceName(part.data(), part.size()))
      return "'" + part + "'";
    if (end == std::string::npos || trailing) return "";
    start = end + 1;
  }
}

// The same for a folder of its own ('to'): a drive ("C:") or one path
// variable ("#Windows#") first, then plain names.
std::string RefusedInCustomFolder(const std::string& path) {
  size_t end = path.find('\\');
  std::string first = path.substr(0, end);
  bool drive = first.size() == 2 && std::isalpha(static_cast<unsigned char>(first[0])) && first[1] == ':';
  bool variable = first.size() >= 3 && first.front() == '#' && first.back() == '#' &&
                  first.find('#', 1) == first.size() - 1 && tarnix::IsPlainName(first.data(), first.size());
  if (!drive && !variable) return "'" + first + "'";
  if (end == std::string::npos || end + 1 == path.size()) return "";
  return RefusedComponent(path.substr(end + 1));
}

// A shortcut's file name: the name with .lnk unless it ends in .lnk or .pif
// ("Probe 2.0" is "Probe 2.0.lnk").
std::string LinkFileName(std::string name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  bool has = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".lnk") == 0 ||
                                  lower.compare(lower.size() - 4, 4, ".pif") == 0);
  return has ? name : name + ".lnk";
}

// True when a path that lies in the manifest's folder by its name reaches a
// file outside it through a link: a tree from elsewhere (a CI checkout) could
// otherwise pack /proc/self/environ or a key file. A path that names an
// outside file itself is the manifest's own choice.
bool LinkLeadsOutside(const std::string& base_dir, const std::string& path) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::absolute(base_dir, ec), ec);
  fs::path named = fs::absolute(path, ec).lexically_normal();
  auto below = [](const fs::path& p, const fs::path& folder) {
    auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), p.begin(), p.end());
    return end == folder.end();
  };
  fs::path lexical_base = fs::absolute(base_dir, ec).lexically_normal();
  if (!below(named, lexical_base) && !below(named, base)) return false;
  fs::path real = fs::weakly_canonical(named, ec);
  return ec || !below(real, base);
}

bool ParseColour(const std::string& text, uint32_t* colour) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (size_t i = 1; i < 7; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  uint32_t rgb = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  *colour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;  // COLORREF is 0x00BBGGRR
  return true;
}

// Windows FILETIME (100 ns since 1601) of a file's modification time.
uint64_t FileTimeOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return (static_cast<uint64_t>(st.st_mtime) + 11644473600ull) * 10000000ull +
         static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100;
}

bool ReadOptionalBool(TableReader& r, const char* key, std::optional<bool>* out) {
  if (!r.Has(key)) return true;
  bool v = false;
  if (!r.Bool(key, &v)) return false;
  *out = v;
  return true;
}

class ManifestReader {
 public:
  ManifestReader(const std::string& path, const ManifestOptions& options, BuildPlan* plan, Diagnostics& diag)
      : path_(path), options_(options), plan_(*plan), diag_(diag) {
    base_dir_ = fs::path(path).parent_path().string();
    if (base_dir_.empty()) base_dir_ = ".";
  }

  bool Read();

 private:
  bool ReadProduct(TableReader& top);
  bool ReadInstallFolder(TableReader& top);
  bool ReadSetup(TableReader& top);
  bool ReadPages(TableReader& top);
  bool ReadBackgrounds(TableReader& top);
  bool ReadLanguages(TableReader& top);
  bool ReadLanguageTexts(const toml::table& texts, pw::LanguageInput& language);
  bool ReadUninstallerTexts(const toml::node& texts);
  bool UninstallerTexts(size_t language, const std::string& product_name);
  bool ReadUninstall(TableReader& top);
  bool ReadUpgrade(TableReader& top);
  bool ReadFiles(TableReader& top);
  bool ReadSystem(TableReader& top);
  bool ReadFileEntry(const toml::table& entry);
  bool ReadShortcut(TableReader& entry, const std::string& file_name, pw::FileItemInput& item);
  bool ReadDesktop(TableReader& entry, const std::string& file_name, pw::FileItemInput& item);
  bool ReadLaunch(TableReader& entry, const std::string& file_name, pw::FileItemInput& item);
  bool ReadTest(TableReader& top);
  bool ReadChoices(TableReader& top);
  bool ReadChoiceNodes(TableReader& top, const char* key, bool components, std::vector<pw::ChoiceNodeInput>* nodes,
                       std::vector<uint32_t>* explicit_sizes);
  bool ReadTypes(TableReader& top);
  bool ReadStartMenu(TableReader& top);
  bool FindChoice(const std::vector<pw::ChoiceNodeInput>& nodes, const std::string& name, int line,
                  const char* what, uint8_t* out);
  bool ReadTaskKey(TableReader& r, uint8_t* out);
  bool FinishChoices();
  bool ReadTestPreview(TableReader& test);
  bool ReadTestTexts(TableReader& test);
  bool ReadTestChunks(TableReader& test);
  bool ReadFileTest(TableReader& entry, PlannedFile& file);
  bool Finish();
  bool CheckTexts(const pw::LanguageInput& language, size_t index);
  bool ToCodePage(std::string& text, int code_page, const std::string& what, int line = 0);

  std::string Resolve(const std::string& p) const {
    return fs::path(p).is_absolute() ? p : (fs::path(base_dir_) / p).string();
  }
  bool ReadTextFile(const std::string& file, int line, std::string* out);

  std::string path_;
  ManifestOptions options_;
  BuildPlan& plan_;
  Diagnostics& diag_;
  std::string base_dir_;
  toml::table root_;

  // Gathered while reading, turned into chunks by Finish.
  std::string product_name_, product_version_, title_;
  int product_line_ = 0, folder_line_ = 0;  // of the name and the default folder, for messages
  int details_lines_[5] = {};  // of version, publisher, url, help-url and icon in [product]
  pw::ProductDetailsInput product_details_;
  bool ask_language_ = false;  // the language dialog before the first page (chunk 6131)
  pw::ThemeOptions theme_;
  std::optional<bool> visual_styles_;
  bool links_outside_ = false;  // [setup] links-outside
  std::vector<uint8_t> pages_;
  int pages_line_ = 0;
  std::map<std::pair<int, int>, std::string> page_texts_;  // (group, index) for every language
  pw::LanguageInput folder_rules_;
  std::vector<pw::LanguageInput> languages_;
  std::vector<int> code_pages_;  // of each language's texts
  std::vector<const pw::BuiltInLanguage*> built_in_languages_;  // nullptr: English fills the gaps
  std::vector<std::pair<int, Picture>> backgrounds_;
  std::optional<Picture> side_picture_, header_picture_;
  pw::Packing default_packing_ = pw::Packing::kZlib;
  bool uninstaller_ = false;
  bool uninstall_entry_ = true;
  std::string uninstaller_name_ = "uninstall.exe";
  pw::Bytes uninstaller_image_;
  bool has_uninstaller_image_ = false;
  std::optional<pw::Bytes> preview_marker_;
  std::vector<pw::Chunk> extra_chunks_;
  bool test_without_uninstaller_image_ = false;
  std::vector<std::string> create_folders_;
  std::vector<PlannedFile> files_;
  std::map<std::tuple<size_t, uint32_t, size_t>, int> text_lines_;  // (language, group, index): the line
  SystemTables system_;
  bool user_scope_ = false;
  bool all_users_shortcuts_ = false;
  std::string registry_list_hex_;
  // Test-only overrides: texts left empty, the uninstaller's own texts, and
  // per language a product name and default folder of its own.
  std::vector<std::pair<int, int>> empty_texts_;
  std::map<size_t, std::string> uninstaller_texts_;
  // Per language the uninstaller's texts its [[language]] gives
  // (texts.uninstaller), by number, with their lines.
  std::vector<std::map<size_t, std::pair<std::string, int>>> language_uninstaller_texts_;
  std::vector<std::optional<std::string>> language_products_, language_folders_;
  bool launch_program_on_request_ = false, launch_document_on_request_ = false;
  bool default_pages_ = false;  // the manifest names no pages
  pw::ChoicesInput choices_;
  std::vector<uint32_t> component_sizes_;  // given sizes; 0: the files' sum
  bool start_menu_ = false;
  pw::ItemBindingInput binding_;  // of the file entry being read
};

bool ManifestReader::ReadTextFile(const std::string& file, int line, std::string* out) {
  pw::Bytes bytes;
  std::string why;
  if (!ReadRegularFile(Resolve(file), kLargestChunkContent, &bytes, &why))
    return diag_.Fail(line, "cannot read the text file " + file + ": " + why);
  out->assign(bytes.begin(), bytes.end());
  if (out->find('\0') != std::string::npos) return diag_.Fail(line, file + " holds a zero byte, not text");
  return true;
}

// The line of the first text or key holding a zero byte, or 0. The setup's
// strings end at a zero byte: one inside a text would cut it and shift every
// text after it in its list.
int LineOfZeroByte(const toml::node& node) {
  if (const toml::table* t = node.as_table()) {
    for (auto&& [k, v] : *t) {
      if (k.str().find('\0') != std::string_view::npos) return std::max(1, LineOf(v));
      if (int line = LineOfZeroByte(v)) return line;
    }
  } else if (const toml::array* a = node.as_array()) {
    for (const toml::node& e : *a)
      if (int line = LineOfZeroByte(e)) return line;
  } else if (const auto* s = node.as_string()) {
    if (s->get().find('\0') != std::string::npos) return std::max(1, LineOf(node));
  }
  return 0;
}

// The line of the first text whose link target holds a path variable the
// setup does not know, or 0. Any text may be shown on a page (texts.*).
int LineOfBadLinkTarget(const toml::node& node, std::string* message) {
  if (const toml::table* t = node.as_table()) {
    for (auto&& [k, v] : *t)
      if (int line = LineOfBadLinkTarget(v, message)) return line;
  } else if (const toml::array* a = node.as_array()) {
    for (const toml::node& e : *a)
      if (int line = LineOfBadLinkTarget(e, message)) return line;
  } else if (const auto* s = node.as_string()) {
    *message = RefusedLinkTarget(s->get());
    if (!message->empty()) return std::max(1, LineOf(node));
  }
  return 0;
}

bool ManifestReader::Read() {
  std::string why;
  if (!IsRegularFile(path_, &why)) return diag_.Fail(0, why);
  try {
    root_ = toml::parse_file(path_);
  } catch (const toml::parse_error& e) {
    return diag_.Fail(static_cast<int>(e.source().begin.line), std::string(e.description()));
  } catch (const TomlReaderCheck&) {
    return diag_.Fail(0, "the manifest is no valid TOML (a table header or a key that does not end on its line?)");
  }
  if (int line = LineOfZeroByte(root_))
    return diag_.Fail(line, "a text holds a zero byte (\\u0000), which no text of a setup can hold");
  std::string bad_link;
  if (int line = LineOfBadLinkTarget(root_, &bad_link)) return diag_.Fail(line, bad_link);
  TableReader top(root_, "the manifest", diag_,
                  {"product", "install-folder", "setup", "pages", "background", "language", "files", "uninstall",
                   "upgrade", "registry", "association", "environment", "test", "component", "type", "task",
                   "start-menu"});
  if (!top.CheckKeys()) return false;
  return ReadProduct(top) && ReadInstallFolder(top) && ReadSetup(top) && ReadPages(top) && ReadBackgrounds(top) &&
         ReadLanguages(top) && ReadTest(top) && ReadUninstall(top) && ReadUpgrade(top) && ReadChoices(top) &&
         ReadFiles(top) && ReadSystem(top) && Finish();
}

bool ManifestReader::ReadProduct(TableReader& top) {
  const toml::table* t = top.Table("product");
  if (diag_.failed()) return false;
  if (!t) return diag_.Fail(0, "the manifest needs a [product] table with the product's name");
  TableReader r(*t, "[product]", diag_, {"name", "version", "publisher", "title", "url", "help-url", "icon", "scope", "shortcuts"});
  pw::ProductDetailsInput& d = product_details_;
  std::string scope = "machine", shortcuts = "current-user";
  if (!r.CheckKeys() || !r.String("scope", &scope) || !r.String("shortcuts", &shortcuts)) return false;
  if (scope == "user")
    user_scope_ = true;
  else if (scope != "machine")
    return diag_.Fail(r.LineOfKey("scope"), "scope must be \"machine\" (for all users) or \"user\" (the current user only)");
  if (shortcuts == "all-users")
    all_users_shortcuts_ = true;
  else if (shortcuts != "current-user")
    return diag_.Fail(r.LineOfKey("shortcuts"), "shortcuts must be \"current-user\" or \"all-users\"");
  if (all_users_shortcuts_ && user_scope_)
    return diag_.Fail(r.LineOfKey("shortcuts"), "an installation for the current user makes only the user's shortcuts");
  if (!r.String("name", &product_name_) || !r.String("version", &product_version_) ||
      !r.String("publisher", &d.publisher) || !r.String("title", &title_) || !r.String("url", &d.about_url) ||
      !r.String("help-url", &d.help_url) || !r.String("icon", &d.icon))
    return false;
  d.version = product_version_;
  d.icon = Backslashes(d.icon);
  const std::pair<const char*, const std::string*> fields[] = {
      {"version", &d.version}, {"publisher", &d.publisher}, {"url", &d.about_url}, {"help-url", &d.help_url},
      {"icon", &d.icon}};
  for (size_t i = 0; i < std::size(fields); ++i) {
    details_lines_[i] = r.LineOfKey(fields[i].first);
    if (fields[i].second->size() > kPathLimit)
      return diag_.Fail(details_lines_[i], "'" + std::string(fields[i].first) + "' in [product] is longer than 259 characters");
  }
  if (!d.icon.empty() && !StaysBelow(d.icon))
    return diag_.Fail(r.LineOfKey("icon"), "the icon '" + d.icon + "' must lie in the install folder");
  if (product_name_.empty()) return diag_.Fail(r.line(), "[product] needs a name");
  product_line_ = r.LineOfKey("name");
  // The uninstall entry's key holds the name after a 51-character path.
  if (product_name_.size() + 51 > kPathLimit)
    return diag_.Fail(r.LineOfKey("name"), "the product name is too long for the uninstall entry (at most " +
                                               std::to_string(kPathLimit - 51) + " characters)");
  if (title_.empty()) title_ = product_version_.empty() ? product_name_ : product_name_ + " " + product_version_;
  return true;
}

bool ManifestReader::ReadInstallFolder(TableReader& top) {
  pw::LanguageInput& f = folder_rules_;
  f.first_flags = kFolderChangeable;
  // A folder name cannot hold every character a product name can.
  std::string folder_name;
  for (char c : product_name_)
    if (!std::strchr("<>:\"/\\|?*", c) && static_cast<unsigned char>(c) >= 32) folder_name += c;
  // A user's own programs live in the user's local application data.
  f.default_folder = (user_scope_ ? "#LocalAppData#\\Programs\\" : "#Program Files#\\") + folder_name;
  const toml::table* t = top.Table("install-folder");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "[install-folder]", diag_, {"default", "registry", "ini", "remember", "changeable", "create"});
  std::string folder = *f.default_folder;
  bool remember = false, changeable = true;
  if (!r.CheckKeys() || !r.String("default", &folder) || !r.Bool("remember", &remember) ||
      !r.Bool("changeable", &changeable) || !r.StringList("create", &create_folders_))
    return false;
  if (folder.size() > kPathLimit) return diag_.Fail(r.LineOfKey("default"), "the default folder is longer than 259 characters");
  if (std::string bad = RefusedDefaultFolder(folder); !bad.empty())
    return diag_.Fail(r.LineOfKey("default"), bad);
  f.default_folder = folder;
  if (r.Has("default")) folder_line_ = r.LineOfKey("default");
  if (folder.find("..") != std::string::npos) {
    std::string path = Backslashes(folder);
    size_t start = path.size() > 1 && path[0] == '#' ? path.find('#', 1) + 1 : 0;
    for (size_t at = start; at < path.size();) {
      size_t end = path.find('\\', at);
      if (path.compare(at, end == std::string::npos ? std::string::npos : end - at, "..") == 0) {
        diag_.Warn(r.LineOfKey("default"), "the default folder '" + folder + "' leads out of " +
                                               (start ? path.substr(0, start) : std::string("its drive")) +
                                               " with '..'");
        break;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  if (!changeable) f.first_flags &= static_cast<uint16_t>(~kFolderChangeable);
  if (const toml::table* reg = r.Table("registry")) {
    TableReader g(*reg, "[install-folder.registry]", diag_, {"root", "key", "value"});
    std::string root = user_scope_ ? "HKCU" : "HKLM", key;
    std::optional<std::string> value;
    if (!g.CheckKeys() || !g.String("root", &root) || !g.String("key", &key) || !g.OptionalString("value", &value))
      return false;
    const Word* w = FindWord(kRoots, root);
    if (!w) return diag_.Fail(g.LineOfKey("root"), UnknownWord("registry root", root, kRootNames));
    if (user_scope_ && w->value != 1)
      return diag_.Fail(g.LineOfKey("root"), "an installation for the current user keeps its folder under HKCU");
    if (key.empty()) return diag_.Fail(g.line(), "[install-folder.registry] needs a key");
    f.root_index = w->value;
    f.registry_key = key;
    // HKCR of an installation for all users is the machine's classes, named
    // as [[registry]] entries are: from Windows 2000 on, HKCR may write to
    // the user's classes. The uninstall data records the root that is written.
    if (w->value == 0) {
      f.root_index = 2;
      f.registry_key = "Software\\Classes\\" + key;
    }
    f.registry_value = value;
    if (remember) f.first_flags |= kRememberInRegistry;
  } else if (diag_.failed()) {
    return false;
  }
  if (const toml::table* ini = r.Table("ini")) {
    TableReader g(*ini, "[install-folder.ini]", diag_, {"file", "section", "key"});
    std::string file, section, key;
    if (!g.CheckKeys() || !g.String("file", &file) || !g.String("section", &section) || !g.String("key", &key))
      return false;
    if (file.empty() || section.empty() || key.empty())
      return diag_.Fail(g.line(), "[install-folder.ini] needs a file, a section and a key");
    if (std::string bad = RefusedPathVariable("the INI file", file); !bad.empty())
      return diag_.Fail(g.LineOfKey("file"), bad);
    f.ini_file = file;
    f.ini_section = section;
    f.ini_key = key;
    if (remember) f.first_flags |= kRememberInIni;
  } else if (diag_.failed()) {
    return false;
  }
  if (remember && !(f.first_flags & (kRememberInRegistry | kRememberInIni)))
    diag_.Warn(r.LineOfKey("remember"), "remember = true writes the folder back to [install-folder]'s registry "
                                        "value and INI entry, and it names neither");
  for (const std::string& c : create_folders_) {
    if (c.empty() || c.size() + 1 > kPathLimit)
      return diag_.Fail(r.LineOfKey("create"), "a folder to create must have a name of at most 258 characters");
    if (!StaysBelow(Backslashes(c)))
      return diag_.Fail(r.LineOfKey("create"), "the folder '" + c + "' leads out of the install folder");
    if (std::string bad = RefusedComponent(Backslashes(c)); !bad.empty())
      return diag_.Fail(r.LineOfKey("create"), "the folder '" + c + "' holds " + bad + ", which is no plain folder name");
  }
  return true;
}

bool ManifestReader::ReadSetup(TableReader& top) {
  theme_.title = title_;
  const toml::table* t = top.Table("setup");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "[setup]", diag_,
                {"pages", "window", "gradient", "top-colour", "bottom-colour", "title-colour", "output",
                 "compression", "volume-size", "visual-styles", "side-picture", "header-picture",
                 "solid-block", "links-outside", "ask-language"});
  std::vector<std::string> pages;
  std::string window = "full-screen", top_colour, bottom_colour, title_colour, compression = "zlib", side, header;
  if (!r.CheckKeys() || !r.StringList("pages", &pages) || !r.String("window", &window) ||
      !r.Bool("gradient", &theme_.gradient) || !r.String("top-colour", &top_colour) ||
      !r.String("bottom-colour", &bottom_colour) || !r.String("title-colour", &title_colour) ||
      !r.String("output", &plan_.output_name) || !r.String("compression", &compression) ||
      !ReadOptionalBool(r, "visual-styles", &visual_styles_) || !r.String("side-picture", &side) ||
      !r.String("header-picture", &header) || !r.Bool("links-outside", &links_outside_) ||
      !r.Bool("ask-language", &ask_language_))
    return false;
  if (r.Has("pages")) {
    pages_line_ = r.LineOfKey("pages");
    if (pages.size() > kMaxPages)
      return diag_.Fail(pages_line_, "at most " + std::to_string(kMaxPages) + " pages fit in the page sequence");
    for (const std::string& p : pages) {
      const Word* w = FindWord(kPages, p);
      if (!w) return diag_.Fail(pages_line_, UnknownWord("page", p, kPageNames));
      pages_.push_back(static_cast<uint8_t>(w->value));
    }
    auto shows = [&](uint8_t page) { return std::find(pages_.begin(), pages_.end(), page) != pages_.end(); };
    if (!shows(3))
      diag_.Warn(pages_line_, "the pages include no folder page: the product goes into the default folder, "
                              "and the user cannot choose another");
    if (!shows(5))
      diag_.Warn(pages_line_, "the pages include no progress page: the setup installs on the way to the finish "
                              "page and shows no progress");
  }
  if (window != "full-screen" && window != "windowed")
    return diag_.Fail(r.LineOfKey("window"), "window must be \"full-screen\" or \"windowed\"");
  theme_.full_screen = window == "full-screen";
  struct {
    const char* key;
    const std::string& text;
    uint32_t* colour;
  } colours[] = {{"top-colour", top_colour, &theme_.top_colour},
                 {"bottom-colour", bottom_colour, &theme_.bottom_colour},
                 {"title-colour", title_colour, &theme_.title_colour}};
  for (auto& c : colours)
    if (!c.text.empty() && !ParseColour(c.text, c.colour))
      return diag_.Fail(r.LineOfKey(c.key), std::string(c.key) + " must be a colour like \"#1E3C78\"");
  if (!PackingOf(compression, &default_packing_))
    return diag_.Fail(r.LineOfKey("compression"), kCompressionChoices);
  if (plan_.output_name.empty() || plan_.output_name.find_first_of("/\\") != std::string::npos)
    return diag_.Fail(r.LineOfKey("output"), "output must be a file name without folders");
  if (r.Has("solid-block")) {
    // 0: every LZMA file is a stream of its own.
    int64_t size = 0;
    if (!r.Integer("solid-block", &size, 0, 256ll << 20)) return false;
    plan_.solid_block = static_cast<uint64_t>(size);
  }
  if (r.Has("volume-size")) {
    int64_t size = 0;
    if (!r.Integer("volume-size", &size, 64 * 1024, 0xFFFFFFFFll)) return false;
    plan_.volume_size = static_cast<uint64_t>(size);
  }
  for (auto [file, slot] : {std::pair{&side, &side_picture_}, std::pair{&header, &header_picture_}}) {
    if (file->empty()) continue;
    Picture p;
    std::string error;
    if (!LoadPicture(Resolve(*file), &p, &error))
      return diag_.Fail(r.LineOfKey(slot == &side_picture_ ? "side-picture" : "header-picture"), error);
    if (slot == &side_picture_ && (p.width != pw::kSidePictureWidth || p.height != pw::kSidePictureHeight))
      diag_.Warn(r.LineOfKey("side-picture"),
                 "side-picture is " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                     " pixels; the side panel of the welcome and finish pages is " +
                     std::to_string(pw::kSidePictureWidth) + " x " + std::to_string(pw::kSidePictureHeight));
    *slot = std::move(p);
  }
  return true;
}

bool ManifestReader::ReadPages(TableReader& top) {
  const toml::table* t = top.Table("pages");
  if (diag_.failed()) return false;
  bool information = false, licence = false;
  if (t) {
    TableReader r(*t, "[pages]", diag_, {"welcome", "information", "licence", "folder", "ready", "progress", "finish"});
    if (!r.CheckKeys()) return false;
    for (const Word& page : kPages) {
      if (page.value >= kComponentsPage) break;  // their texts are the "choices" group
      const toml::table* p = r.Table(page.name);
      if (diag_.failed()) return false;
      if (!p) continue;
      std::string name = "[pages." + std::string(page.name) + "]";
      TableReader pr(*p, name, diag_, {"title", "subtitle", "text", "file"});
      std::string title, subtitle, text, file;
      if (!pr.CheckKeys() || !pr.String("title", &title) || !pr.String("subtitle", &subtitle) ||
          !pr.String("text", &text) || !pr.String("file", &file))
        return false;
      if (!file.empty() && !text.empty()) return diag_.Fail(pr.line(), name + " takes a text or a file, not both");
      if (!file.empty() && !ReadTextFile(file, pr.LineOfKey("file"), &text)) return false;
      if (std::string bad = file.empty() ? "" : RefusedLinkTarget(text); !bad.empty())
        return diag_.Fail(pr.LineOfKey("file"), file + ": " + bad);
      int g = static_cast<int>(page.value);
      if (!pages_.empty() && std::find(pages_.begin(), pages_.end(), page.value) == pages_.end())
        diag_.Warn(pr.line(), name + " is for a page that [setup] pages does not show");
      if (!title.empty()) page_texts_[{g, 0}] = title;
      if (!subtitle.empty()) page_texts_[{g, 1}] = subtitle;
      if (!text.empty()) page_texts_[{g, static_cast<int>(kPageBodyText[page.value].value)}] = text;
      information = information || (page.value == 1 && !text.empty());
      licence = licence || (page.value == 2 && !text.empty());
    }
  }
  if (pages_.empty()) {
    // The usual sequence, with the information and licence pages when they
    // have something to show.
    pages_.push_back(0);
    if (information) pages_.push_back(1);
    if (licence) pages_.push_back(2);
    for (uint8_t p : {3, 4, 5, 6}) pages_.push_back(p);
    default_pages_ = true;
  }
  return true;
}

bool ManifestReader::ReadBackgrounds(TableReader& top) {
  const toml::array* a = top.Array("background");
  if (diag_.failed()) return false;
  if (!a) return true;
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "[[background]] entries must be tables");
    TableReader r(*n.as_table(), "[[background]]", diag_, {"file", "width", "height"});
    std::string file;
    int64_t width = 0, height = 0;
    if (!r.CheckKeys() || !r.String("file", &file) || !r.Integer("width", &width, 1, 65535) ||
        !r.Integer("height", &height, 1, 65535))
      return false;
    if (file.empty()) return diag_.Fail(r.line(), "[[background]] needs a file");
    Picture p;
    std::string error;
    if (!LoadPicture(Resolve(file), &p, &error)) return diag_.Fail(r.LineOfKey("file"), error);
    if (width) p.width = static_cast<int>(width);
    if (height) p.height = static_cast<int>(height);
    backgrounds_.emplace_back(r.line(), std::move(p));
  }
  return true;
}

bool ManifestReader::ReadLanguageTexts(const toml::table& texts, pw::LanguageInput& language) {
  for (auto&& [k, v] : texts) {
    std::string group_name(k.str());
    if (group_name == "uninstaller") {
      if (!ReadUninstallerTexts(v)) return false;
      continue;
    }
    const Word* g = FindWord(kGroups, group_name);
    if (!g) return diag_.Fail(LineOf(v), UnknownWord("text group", group_name, kGroupNames));
    if (!v.is_table()) return diag_.Fail(LineOf(v), "texts." + group_name + " must be a table");
    auto& group = language.groups[g->value];
    if (!group) group.emplace();
    for (auto&& [ik, iv] : *v.as_table()) {
      std::string key(ik.str());
      size_t index;
      if (key == "title")
        index = 0;
      else if (key == "subtitle")
        index = 1;
      else if (!key.empty() && key.size() < 4 && std::all_of(key.begin(), key.end(), ::isdigit))
        index = std::stoul(key);
      else
        return diag_.Fail(LineOf(iv), "texts." + group_name + " takes title, subtitle or a text number, not '" + key + "'");
      if (!iv.is_string()) return diag_.Fail(LineOf(iv), "texts." + group_name + "." + key + " must be a text");
      if (group->size() <= index) group->resize(index + 1);
      (*group)[index] = iv.value<std::string>().value_or("");
      text_lines_[{languages_.size(), g->value, index}] = LineOf(iv);
    }
  }
  return true;
}

// texts.uninstaller = { 2 = "..." }: the uninstaller's texts 1 to 7 of
// section 4660, "%s" as there.
bool ManifestReader::ReadUninstallerTexts(const toml::node& texts) {
  if (!texts.is_table()) return diag_.Fail(LineOf(texts), "texts.uninstaller must be a table");
  for (auto&& [ik, iv] : *texts.as_table()) {
    std::string key(ik.str());
    if (key.size() != 1 || key[0] < '1' || key[0] >= '0' + tarnix::uninstall::kTextCount)
      return diag_.Fail(LineOf(iv), "texts.uninstaller takes the text numbers 1 to 7, not '" + key + "'");
    if (!iv.is_string()) return diag_.Fail(LineOf(iv), "texts.uninstaller." + key + " must be a text");
    language_uninstaller_texts_.back()[static_cast<size_t>(key[0] - '0')] = {*iv.value<std::string>(), LineOf(iv)};
  }
  return true;
}

bool ManifestReader::ReadLanguages(TableReader& top) {
  const toml::array* a = top.Array("language");
  if (diag_.failed()) return false;
  if (!a) {
    languages_.emplace_back();
    languages_.back().lang_id = 0x0409;
    languages_.back().language_name = "English";
    code_pages_.push_back(1252);
    built_in_languages_.push_back(nullptr);
    language_products_.emplace_back();
    language_folders_.emplace_back();
    language_uninstaller_texts_.emplace_back();
    return true;
  }
  if (a->size() > kMaxLanguages) return diag_.Fail(LineOf(*a), "a setup holds at most 16 languages");
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "[[language]] entries must be tables");
    TableReader r(*n.as_table(), "[[language]]", diag_, {"name", "code-page", "lang-id", "texts", "test"});
    std::string name;
    if (!r.CheckKeys() || !r.String("name", &name)) return false;
    // A language the builder knows brings its texts, its code page and its
    // identifier.
    const pw::BuiltInLanguage* built_in = pw::FindBuiltInLanguage(name);
    int64_t code_page = built_in ? built_in->code_page : 1252;
    int64_t lang_id = built_in ? built_in->lang_id : 0;
    if (!r.Integer("code-page", &code_page, 437, 65000) || !r.Integer("lang-id", &lang_id, 1, 0xFFFF)) return false;
    code_pages_.push_back(static_cast<int>(code_page));
    built_in_languages_.push_back(built_in);
    std::optional<std::string> product, folder;
    if (const toml::table* t = r.Table("test")) {
      TableReader tr(*t, "the test part of a [[language]]", diag_, {"product", "folder"});
      if (!tr.CheckKeys() || !tr.OptionalString("product", &product) || !tr.OptionalString("folder", &folder))
        return false;
      if (std::string bad = folder ? RefusedDefaultFolder(*folder) : ""; !bad.empty())
        return diag_.Fail(tr.LineOfKey("folder"), bad);
    } else if (diag_.failed()) {
      return false;
    }
    language_products_.push_back(product);
    language_folders_.push_back(folder);
    language_uninstaller_texts_.emplace_back();
    pw::LanguageInput language;
    language.lang_id = static_cast<uint16_t>(lang_id);
    if (!name.empty()) language.language_name = name;
    if (const toml::table* texts = r.Table("texts")) {
      if (!ReadLanguageTexts(*texts, language)) return false;
    } else if (diag_.failed()) {
      return false;
    }
    languages_.push_back(std::move(language));
  }
  return true;
}

bool ManifestReader::ReadTest(TableReader& top) {
  const toml::table* t = top.Table("test");
  if (diag_.failed()) return false;
  if (!t) return true;
  // Only tests need these: a stand-in uninstaller, raw data cuts, a raw
  // registry list, a packed file list, a preview marker and texts that
  // English would fill.
  TableReader r(*t, "[test]", diag_,
                {"uninstaller-image-size", "volumes", "registry-list-hex", "list-compression", "preview",
                 "empty-texts", "uninstaller-texts", "extra-chunks", "item-digests"});
  int64_t image_size = -1;
  std::string list = "zlib";
  if (!r.CheckKeys() || !r.Integer("uninstaller-image-size", &image_size, 0, 1 << 24) ||
      !r.String("registry-list-hex", &registry_list_hex_) || !r.String("list-compression", &list) ||
      !r.Bool("item-digests", &plan_.item_digests))
    return false;
  if (image_size > 0) {
    uninstaller_image_.assign(static_cast<size_t>(image_size), 0xCC);
    uninstaller_image_[0] = 'M';
    if (image_size > 1) uninstaller_image_[1] = 'Z';
    has_uninstaller_image_ = true;
  }
  test_without_uninstaller_image_ = image_size == 0;
  plan_.list_packing = list == "bzip2" ? pw::Packing::kBzip2 : pw::Packing::kZlib;
  if (const toml::array* v = r.Array("volumes")) {
    for (const toml::node& n : *v) {
      if (!n.is_integer() || n.value<int64_t>().value_or(0) <= 0)
        return diag_.Fail(LineOf(n), "volumes in [test] must be sizes in bytes");
      plan_.segment_sizes.push_back(static_cast<uint32_t>(*n.value<int64_t>()));
    }
  } else if (diag_.failed()) {
    return false;
  }
  if (!ReadTestPreview(r) || !ReadTestTexts(r) || !ReadTestChunks(r)) return false;
  if (registry_list_hex_.size() % 2 != 0 ||
      registry_list_hex_.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return diag_.Fail(r.LineOfKey("registry-list-hex"), "registry-list-hex must be pairs of hexadecimal digits");
  return true;
}

bool ManifestReader::ReadUpgrade(TableReader& top) {
  const toml::table* t = top.Table("upgrade");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "[upgrade]", diag_, {"allow-downgrade"});
  bool allow = true;
  if (!r.CheckKeys() || !r.Bool("allow-downgrade", &allow)) return false;
  if (!allow && product_version_.empty())
    return diag_.Fail(r.LineOfKey("allow-downgrade"), "refusing a downgrade needs a version in [product]");
  // The installed version is found by its uninstall entry.
  if (!allow && !(uninstaller_ && uninstall_entry_))
    diag_.Warn(r.LineOfKey("allow-downgrade"), "allow-downgrade = false compares with the version of the uninstall "
                                               "entry, and the setup writes none: no installed version is found, "
                                               "and every one is installed over");
  if (!allow) product_details_.options |= 0x1;
  return true;
}

// preview = { page = N, language = L }: the preview marker, which shows page
// type N alone (0xFFFF: the whole sequence) in language L.
bool ManifestReader::ReadTestPreview(TableReader& test) {
  const toml::table* t = test.Table("preview");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "[test] preview", diag_, {"page", "language"});
  int64_t page = 0xFFFF, language = 0;
  if (!r.CheckKeys() || !r.Integer("page", &page, 0, 0xFFFF) ||
      !r.Integer("language", &language, 0, static_cast<int64_t>(kMaxLanguages) - 1))
    return false;
  pw::Bytes marker;
  pw::Put16(marker, static_cast<uint16_t>(page));
  pw::Put16(marker, static_cast<uint16_t>(language));
  preview_marker_ = marker;
  return true;
}

// empty-texts = ["messages.29", "welcome.title"]: texts that stay empty where
// the English set would fill them; uninstaller-texts = { 1 = "..." }: the
// uninstaller's texts by number.
bool ManifestReader::ReadTestTexts(TableReader& test) {
  std::vector<std::string> empty;
  if (!test.StringList("empty-texts", &empty)) return false;
  for (const std::string& e : empty) {
    size_t dot = e.find('.');
    const Word* g = dot == std::string::npos ? nullptr : FindWord(kGroups, e.substr(0, dot));
    std::string key = dot == std::string::npos ? "" : e.substr(dot + 1);
    int index = key == "title" ? 0 : key == "subtitle" ? 1 : -1;
    if (index < 0 && !key.empty() && key.size() < 4 && std::all_of(key.begin(), key.end(), ::isdigit))
      index = std::stoi(key);
    if (!g || index < 0)
      return diag_.Fail(test.LineOfKey("empty-texts"), "empty-texts names texts as group.number, not '" + e + "'");
    empty_texts_.emplace_back(static_cast<int>(g->value), index);
  }
  const toml::table* u = test.Table("uninstaller-texts");
  if (diag_.failed()) return false;
  if (!u) return true;
  for (auto&& [k, v] : *u) {
    std::string key(k.str());
    if (key.empty() || key.size() > 2 || !std::all_of(key.begin(), key.end(), ::isdigit) || !v.is_string())
      return diag_.Fail(LineOf(v), "uninstaller-texts takes texts by number");
    uninstaller_texts_[std::stoul(key)] = *v.value<std::string>();
  }
  return true;
}

// extra-chunks = [{ id = 5300, hex = "0102", compression = "zlib" }]: chunks
// of ids the setup may not know, before the languages.
bool ManifestReader::ReadTestChunks(TableReader& test) {
  const toml::array* a = test.Array("extra-chunks");
  if (diag_.failed()) return false;
  if (!a) return true;
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "extra-chunks in [test] must be tables");
    TableReader r(*n.as_table(), "an extra chunk in [test]", diag_, {"id", "hex", "compression"});
    int64_t id = -1;
    std::string hex, compression = "stored";
    if (!r.CheckKeys() || !r.Integer("id", &id, 0, 0xFFFF) || !r.String("hex", &hex) ||
        !r.String("compression", &compression))
      return false;
    if (id < 0) return diag_.Fail(r.line(), "an extra chunk needs an id");
    if (hex.size() % 2 != 0 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return diag_.Fail(r.LineOfKey("hex"), "hex must be pairs of hexadecimal digits");
    pw::Chunk c;
    c.id = static_cast<uint16_t>(id);
    for (size_t k = 0; k < hex.size(); k += 2)
      c.content.push_back(static_cast<uint8_t>(std::stoul(hex.substr(k, 2), nullptr, 16)));
    if (compression == "zlib")
      c.packing = pw::Packing::kZlib;
    else if (compression == "bzip2")
      c.packing = pw::Packing::kBzip2;
    else if (compression != "stored")
      return diag_.Fail(r.LineOfKey("compression"), "an extra chunk is \"stored\", \"zlib\" or \"bzip2\"");
    extra_chunks_.push_back(std::move(c));
  }
  return true;
}

bool ManifestReader::ReadUninstall(TableReader& top) {
  const toml::table* t = top.Table("uninstall");
  if (diag_.failed()) return false;
  std::string image = options_.default_uninstaller;
  bool wanted = true, extend = false, ask_shared = false;
  int line = 0;
  if (t) {
    TableReader r(*t, "[uninstall]", diag_, {"enabled", "entry", "program", "image", "ask-shared", "extend"});
    if (!r.CheckKeys() || !r.Bool("enabled", &wanted) || !r.Bool("entry", &uninstall_entry_) ||
        !r.String("program", &uninstaller_name_) || !r.String("image", &image) ||
        !r.Bool("ask-shared", &ask_shared) || !r.Bool("extend", &extend))
      return false;
    if (r.Has("image")) image = Resolve(image);
    line = r.LineOfKey("image");
    if (uninstaller_name_.empty() || uninstaller_name_.size() > kPathLimit)
      return diag_.Fail(r.LineOfKey("program"), "the uninstaller's name must have 1 to 259 characters");
    if (!StaysBelow(Backslashes(uninstaller_name_)))
      return diag_.Fail(r.LineOfKey("program"), "the uninstaller '" + uninstaller_name_ + "' must lie in the install folder");
    std::string path = Backslashes(uninstaller_name_);
    if (std::string bad = RefusedComponent(path); !bad.empty() || path.back() == '\\')
      return diag_.Fail(r.LineOfKey("program"), "the uninstaller '" + uninstaller_name_ + "' holds " +
                                                    (bad.empty() ? "''" : bad) + ", which is no plain file name");
  }
  if (!wanted) return true;
  // A test may keep the uninstaller item without its program.
  if (!has_uninstaller_image_ && !test_without_uninstaller_image_) {
    if (image.empty()) return true;  // no uninstaller program: no uninstaller
    // Bounds the read only: the chunk the program goes into says its size
    // when it is too large for the setup.
    std::string why;
    if (!ReadRegularFile(image, 2 * kLargestChunkContent, &uninstaller_image_, &why))
      return diag_.Fail(line, "cannot read the uninstaller program " + image + ": " + why);
    has_uninstaller_image_ = true;
  }
  uninstaller_ = true;
  plan_.uninstaller.options = static_cast<uint16_t>((ask_shared ? 1 : 0) | (user_scope_ ? 2 : 0));
  plan_.uninstaller.own_path = pw::PathBelowInstallFolder(Backslashes(uninstaller_name_), kToInstall);
  if (uninstall_entry_) folder_rules_.first_flags |= kUninstallEntry;
  if (extend) folder_rules_.first_flags |= kExtendUninstallData;
  return true;
}

bool ManifestReader::ReadShortcut(TableReader& entry, const std::string& file_name, pw::FileItemInput& item) {
  const toml::table* t = entry.Table("shortcut");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "the shortcut of " + file_name, diag_,
                {"name", "folders", "arguments", "icon", "icon-index", "task"});
  std::string name = product_name_, arguments, icon;
  // With a Start-menu folder of its own the shortcut goes where the user
  // chooses.
  std::vector<std::string> folders = {start_menu_ ? "group" : product_name_};
  int64_t icon_index = 0;
  if (!r.CheckKeys() || !r.String("name", &name) || !r.StringList("folders", &folders) ||
      !r.String("arguments", &arguments) || !r.String("icon", &icon) ||
      !r.Integer("icon-index", &icon_index, 0, 65535) || !ReadTaskKey(r, &binding_.menu_task))
    return false;
  if (std::string bad = RefusedPathVariable("the shortcut's arguments", arguments); !bad.empty())
    return diag_.Fail(r.LineOfKey("arguments"), bad);
  std::string joined;
  for (size_t i = 0; i < folders.size(); ++i) {
    std::string f = folders[i];
    if (f == "start-menu") f = "#Start Menu#";
    if (f == "startup") f = "#Startup#";
    if (f == "desktop") f = "#Desktop#";
    if (f == "programs") f = "";
    if (f == "group" || f.rfind("group/", 0) == 0 || f.rfind("group\\", 0) == 0) {
      if (!start_menu_) return diag_.Fail(r.LineOfKey("folders"), "the folder 'group' needs a [start-menu] table");
      f = "#Group#" + f.substr(5);
    }
    if (f.find(';') != std::string::npos) return diag_.Fail(r.LineOfKey("folders"), "a shortcut folder cannot hold ';'");
    f = Backslashes(f);
    // The named folders stand alone; "#Group#" may have folders below it.
    bool named = f.empty() || f == "#Start Menu#" || f == "#Startup#" || f == "#Desktop#" || f == "#Group#";
    if (!named) {
      std::string below = f.rfind("#Group#\\", 0) == 0 ? f.substr(8) : f;
      // A trailing backslash would count as one more folder made for it.
      std::string bad = below.empty() || below.back() == '\\' ? "''" : RefusedComponent(below);
      if (!bad.empty())
        return diag_.Fail(r.LineOfKey("folders"), "the shortcut folder '" + f + "' holds " + bad +
                                                      ", which is no plain folder name");
    }
    joined += (i ? ";" : "") + f;
  }
  if (!tarnix::IsPlainName(name.data(), name.size()) || tarnix::HoldsDeviceName(name.data(), name.size()))
    return diag_.Fail(r.LineOfKey("name"), "the shortcut name '" + name + "' is no plain file name");
  name = LinkFileName(name);
  item.strings[1] = joined;
  item.strings[2] = name;
  item.strings[3] = arguments;
  item.strings[4] = Backslashes(icon);
  item.icon_index = static_cast<uint16_t>(icon_index);
  return true;
}

bool ManifestReader::ReadDesktop(TableReader& entry, const std::string& file_name, pw::FileItemInput& item) {
  if (!entry.Has("desktop")) return true;
  std::string name = product_name_, arguments, icon;
  if (entry.table().get("desktop")->is_boolean()) {
    bool on = false;
    entry.Bool("desktop", &on);
    if (!on) return true;
    if (!item.strings[2].empty()) name = item.strings[2];
  } else {
    const toml::table* t = entry.Table("desktop");
    if (!t) return false;
    TableReader r(*t, "the desktop shortcut of " + file_name, diag_, {"name", "arguments", "icon", "task"});
    if (!r.CheckKeys() || !r.String("name", &name) || !r.String("arguments", &arguments) || !r.String("icon", &icon) ||
        !ReadTaskKey(r, &binding_.desktop_task))
      return false;
    if (std::string bad = RefusedPathVariable("the desktop shortcut's arguments", arguments); !bad.empty())
      return diag_.Fail(r.LineOfKey("arguments"), bad);
  }
  if (!tarnix::IsPlainName(name.data(), name.size()) || tarnix::HoldsDeviceName(name.data(), name.size()))
    return diag_.Fail(entry.LineOfKey("desktop"), "the desktop shortcut name '" + name + "' is no plain file name");
  name = LinkFileName(name);
  item.strings[5] = name;
  item.strings[6] = arguments;
  item.strings[7] = Backslashes(icon);
  return true;
}

bool ManifestReader::ReadLaunch(TableReader& entry, const std::string& file_name, pw::FileItemInput& item) {
  const toml::table* t = entry.Table("launch");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "the launch of " + file_name, diag_,
                {"when", "arguments", "wait", "after-restart", "document", "task"});
  std::string when = "finish-page", arguments;
  std::string lower = file_name;
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  bool program = lower.size() > 4 && (lower.compare(lower.size() - 4, 4, ".exe") == 0 ||
                                      lower.compare(lower.size() - 4, 4, ".com") == 0);
  bool document = !program, wait = false, after_restart = false;
  if (!r.CheckKeys() || !r.String("when", &when) || !r.String("arguments", &arguments) || !r.Bool("wait", &wait) ||
      !r.Bool("after-restart", &after_restart) || !r.Bool("document", &document) ||
      !ReadTaskKey(r, &binding_.launch_task))
    return false;
  if (std::string bad = RefusedPathVariable("the launch's arguments", arguments); !bad.empty())
    return diag_.Fail(r.LineOfKey("arguments"), bad);
  const Word* moment = FindWord(kMoments, when);
  if (!moment) return diag_.Fail(r.LineOfKey("when"), UnknownWord("moment", when, kMomentNames));
  if (after_restart && moment->value > 2)
    return diag_.Fail(r.LineOfKey("after-restart"), "only after-install and finish-page launches wait for a restart");
  item.flags |= moment->value << 24;
  if (document) item.flags |= 0x8000000;
  if (wait) item.flags |= 0x10000000;
  if (after_restart) item.flags |= 0x80000000u;
  item.strings[8] = arguments;
  if (moment->value == 4) (document ? launch_document_on_request_ : launch_program_on_request_) = true;
  return true;
}

bool ManifestReader::ReadFileTest(TableReader& entry, PlannedFile& file) {
  const toml::table* t = entry.Table("test");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "the test part of a [[files]] entry", diag_,
                {"content", "size", "kind", "seed", "bad-checksum", "declared-size", "flags", "status",
                 "destination", "corrupt-data", "times", "always-pack", "strings"});
  std::optional<std::string> content;
  int64_t size = -1, seed = 1, declared = -1, flags = -1, status = -1, destination = -1;
  std::string kind = "text";
  if (!r.CheckKeys() || !r.OptionalString("content", &content) || !r.Integer("size", &size, 0, 1ll << 32) ||
      !r.String("kind", &kind) || !r.Integer("seed", &seed, 0, 0xFFFFFFFFll) ||
      !r.Bool("bad-checksum", &file.bad_checksum) || !r.Integer("declared-size", &declared, 0, 0xFFFFFFFFll) ||
      !r.Integer("flags", &flags, 0, 0xFFFFFFFFll) || !r.Integer("status", &status, 0, 0xFFFF) ||
      !r.Integer("destination", &destination, 0, 0xFFFFFFFFll) || !r.Bool("corrupt-data", &file.corrupt_data) ||
      !r.Bool("always-pack", &file.always_pack))
    return false;
  if (const toml::array* times = r.Array("times")) {
    if (times->size() != 3 || !std::all_of(times->begin(), times->end(), [](const toml::node& n) { return n.is_integer(); }))
      return diag_.Fail(r.LineOfKey("times"), "times are three file times: created, last access, last write");
    for (size_t i = 0; i < 3; ++i) file.item.times[i] = static_cast<uint64_t>(*(*times)[i].value<int64_t>());
  } else if (diag_.failed()) {
    return false;
  }
  // Strings as a hostile Package would have them: the setup's own checks
  // meet them.
  if (const toml::table* strings = r.Table("strings")) {
    for (auto&& [k, v] : *strings) {
      std::string key(k.str());
      if (key.size() != 1 || !std::isdigit(static_cast<unsigned char>(key[0])) || !v.is_string())
        return diag_.Fail(LineOf(v), "strings takes the FileItem's strings by number, 0 to 9");
      file.raw_strings[static_cast<size_t>(key[0] - '0')] = *v.value<std::string>();
    }
  } else if (diag_.failed()) {
    return false;
  }
  // A destination number of its own, also one that no word names.
  if (destination >= 0) file.item.destination = static_cast<uint32_t>(destination);
  if (content) file.content.literal = content;
  if (size >= 0) {
    if (kind != "text" && kind != "random" && kind != "zeros")
      return diag_.Fail(r.LineOfKey("kind"), "kind must be \"text\", \"random\" or \"zeros\"");
    file.content.generated = GeneratedContent{kind, static_cast<uint64_t>(size), static_cast<uint32_t>(seed)};
  }
  if (declared >= 0) file.declared_size = static_cast<uint32_t>(declared);
  if (flags >= 0) file.item.flags = static_cast<uint32_t>(flags);
  if (status >= 0) file.item.status = static_cast<uint16_t>(status);
  return true;
}

// A component or task name: parts of letters, digits, '-' and '_', joined by
// backslashes; the part before the last backslash names the parent.
bool IsChoiceName(const std::string& name) {
  if (name.empty() || name.front() == '\\' || name.back() == '\\' || name.find("\\\\") != std::string::npos)
    return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '\\'; });
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ManifestReader::FindChoice(const std::vector<pw::ChoiceNodeInput>& nodes, const std::string& name, int line,
                                const char* what, uint8_t* out) {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (SameName(nodes[i].name, name)) {
      *out = static_cast<uint8_t>(i);
      return true;
    }
  std::vector<const char*> names;
  for (const pw::ChoiceNodeInput& n : nodes) names.push_back(n.name.c_str());
  std::string message = "unknown " + std::string(what) + " '" + name + "'";
  std::string near = names.empty() ? "" : NearestWord(name, names.data(), names.size());
  if (!near.empty()) message += " (did you mean '" + near + "'?)";
  return diag_.Fail(line, message);
}

bool ManifestReader::ReadChoiceNodes(TableReader& top, const char* key, bool components,
                                     std::vector<pw::ChoiceNodeInput>* nodes, std::vector<uint32_t>* sizes) {
  const toml::array* a = top.Array(key);
  if (diag_.failed()) return false;
  if (!a) return true;
  const std::string entry = "a [[" + std::string(key) + "]] entry";
  const char* what = components ? "component" : "task";
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "[[" + std::string(key) + "]] entries must be tables");
    TableReader r = components ? TableReader(*n.as_table(), entry, diag_,
                                             {"name", "description", "default", "exclusive", "fixed", "size"})
                               : TableReader(*n.as_table(), entry, diag_, {"name", "description", "default", "exclusive"});
    pw::ChoiceNodeInput node;
    bool fixed = false, on = true, exclusive = false;
    int64_t size = 0;
    if (!r.CheckKeys() || !r.String("name", &node.name) || !r.String("description", &node.description) ||
        !r.Bool("default", &on) || !r.Bool("exclusive", &exclusive) || !r.Bool("fixed", &fixed) ||
        !r.Integer("size", &size, 0, 0xFFFFFFFFll))
      return false;
    node.name = Backslashes(node.name);
    if (!IsChoiceName(node.name))
      return diag_.Fail(r.LineOfKey("name"), "a " + std::string(what) +
                                                 " name is letters, digits, '-' and '_', with '\\' before a part below another");
    if (node.description.size() > 255)
      return diag_.Fail(r.LineOfKey("description"), "a description has at most 255 characters");
    for (const pw::ChoiceNodeInput& o : *nodes)
      if (SameName(o.name, node.name)) return diag_.Fail(r.LineOfKey("name"), "the " + std::string(what) + " '" + node.name + "' is named twice");
    if (nodes->size() == 32) return diag_.Fail(r.line(), "a setup has at most 32 " + std::string(what) + "s");
    size_t slash = node.name.rfind('\\');
    if (slash != std::string::npos) {
      uint8_t parent = 0;
      std::string parent_name = node.name.substr(0, slash);
      bool known = false;
      for (size_t i = 0; i < nodes->size(); ++i)
        if (SameName((*nodes)[i].name, parent_name)) {
          parent = static_cast<uint8_t>(i);
          known = true;
        }
      if (!known) return diag_.Fail(r.LineOfKey("name"), "'" + parent_name + "' must come before '" + node.name + "'");
      node.parent = parent;
      if (fixed && !((*nodes)[parent].flags & 1))
        return diag_.Fail(r.LineOfKey("fixed"), "a fixed component's parent must be fixed too");
    }
    if (fixed && exclusive) return diag_.Fail(r.LineOfKey("fixed"), "a fixed component cannot be an exclusive option");
    node.flags = static_cast<uint8_t>((fixed ? 1 : 0) | (on || fixed ? 2 : 0) | (exclusive ? 4 : 0));
    nodes->push_back(node);
    if (sizes) sizes->push_back(static_cast<uint32_t>(size));
  }
  return true;
}

bool ManifestReader::ReadTypes(TableReader& top) {
  const toml::array* a = top.Array("type");
  if (diag_.failed()) return false;
  if (!a) return true;
  if (choices_.components.empty()) return diag_.Fail(LineOf(*a), "setup types need [[component]] entries");
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "[[type]] entries must be tables");
    TableReader r(*n.as_table(), "a [[type]] entry", diag_, {"name", "description", "components"});
    pw::SetupTypeInput type;
    std::vector<std::string> components;
    if (!r.CheckKeys() || !r.String("name", &type.name) || !r.String("description", &type.description) ||
        !r.StringList("components", &components))
      return false;
    if (!IsChoiceName(type.name) || type.name.find('\\') != std::string::npos)
      return diag_.Fail(r.LineOfKey("name"), "a type name is letters, digits, '-' and '_'");
    for (const pw::SetupTypeInput& o : choices_.types)
      if (SameName(o.name, type.name)) return diag_.Fail(r.LineOfKey("name"), "the type '" + type.name + "' is named twice");
    if (choices_.types.size() == 16) return diag_.Fail(r.line(), "a setup has at most 16 types");
    for (const std::string& c : components) {
      uint8_t index = 0;
      if (!FindChoice(choices_.components, Backslashes(c), r.LineOfKey("components"), "component", &index)) return false;
      type.components |= 1u << index;
    }
    choices_.types.push_back(type);
  }
  return true;
}

bool ManifestReader::ReadStartMenu(TableReader& top) {
  const toml::table* t = top.Table("start-menu");
  if (diag_.failed()) return false;
  if (!t) return true;
  TableReader r(*t, "[start-menu]", diag_, {"folder"});
  std::string folder = product_name_;
  if (!r.CheckKeys() || !r.String("folder", &folder)) return false;
  folder = Backslashes(folder);
  bool bad = folder.empty() || folder.size() > 200 || !StaysBelow(folder) || folder.back() == '\\' ||
             !RefusedComponent(folder).empty();
  if (bad) return diag_.Fail(r.LineOfKey("folder"), "the Start-menu folder '" + folder + "' cannot be a folder below Programs");
  choices_.start_menu_folder = folder;
  start_menu_ = true;
  return true;
}

bool ManifestReader::ReadChoices(TableReader& top) {
  if (!ReadChoiceNodes(top, "component", true, &choices_.components, &component_sizes_) || !ReadTypes(top) ||
      !ReadChoiceNodes(top, "task", false, &choices_.tasks, nullptr) || !ReadStartMenu(top))
    return false;
  if (!default_pages_) {
    struct {
      uint8_t page;
      bool offered;
      const char* needs;
    } needs[] = {{kComponentsPage, !choices_.components.empty(), "[[component]] entries"},
                 {kTasksPage, !choices_.tasks.empty(), "[[task]] entries"},
                 {kStartMenuPage, start_menu_, "a [start-menu] table"}};
    for (auto& n : needs)
      if (!n.offered && std::find(pages_.begin(), pages_.end(), n.page) != pages_.end())
        return diag_.Fail(pages_line_, "the page '" + std::string(kPageNames[n.page]) + "' needs " + n.needs);
    return true;
  }
  // The usual places: after the folder the components, the Start-menu
  // folder and the tasks.
  std::vector<uint8_t> extra;
  if (!choices_.components.empty()) extra.push_back(kComponentsPage);
  if (start_menu_) extra.push_back(kStartMenuPage);
  if (!choices_.tasks.empty()) extra.push_back(kTasksPage);
  auto folder = std::find(pages_.begin(), pages_.end(), 3);
  pages_.insert(folder + 1, extra.begin(), extra.end());
  if (pages_.size() > kMaxPages)
    return diag_.Fail(0, "with the pages of the choices the wizard has more than " + std::to_string(kMaxPages) +
                             " pages; name them in [setup] pages");
  return true;
}

bool ManifestReader::ReadTaskKey(TableReader& r, uint8_t* out) {
  if (!r.Has("task")) return true;
  std::string task;
  if (!r.String("task", &task)) return false;
  return FindChoice(choices_.tasks, Backslashes(task), r.LineOfKey("task"), "task", out);
}

// Sizes the components page shows: a size given in the manifest, else what
// the component's files take, with everything below it.
bool ManifestReader::FinishChoices() {
  // Registry values, associations and environment entries of components and tasks.
  for (const SystemBinding& b : system_.bindings) {
    pw::EntryBindingInput e;
    if (!b.component.empty() && !FindChoice(choices_.components, Backslashes(b.component), b.line, "component", &e.component))
      return false;
    if (!b.task.empty() && !FindChoice(choices_.tasks, Backslashes(b.task), b.line, "task", &e.task)) return false;
    choices_.entry_bindings.push_back(e);
  }
  bool any = !choices_.components.empty() || !choices_.tasks.empty() || start_menu_;
  if (!any) return true;
  std::vector<uint64_t> sums(choices_.components.size(), 0);
  for (const PlannedFile& f : plan_.files) {
    uint8_t c = f.binding.component;
    if (c == pw::kNoBinding) continue;
    uint64_t size = 0;
    if (f.content.literal) size = f.content.literal->size();
    else if (f.content.generated) size = f.content.generated->size;
    else if (f.content.stamp) size = f.content.stamp->size;
    for (int n = c; n != pw::kNoBinding; n = choices_.components[n].parent) sums[n] += size;
  }
  for (size_t i = 0; i < choices_.components.size(); ++i)
    choices_.components[i].size =
        component_sizes_[i] ? component_sizes_[i] : static_cast<uint32_t>(std::min<uint64_t>(sums[i], 0xFFFFFFFFu));
  for (pw::ChoiceNodeInput& n : choices_.components)
    if (!ToCodePage(n.description, code_pages_[0], "'" + n.description + "'")) return false;
  for (pw::ChoiceNodeInput& n : choices_.tasks)
    if (!ToCodePage(n.description, code_pages_[0], "'" + n.description + "'")) return false;
  for (pw::SetupTypeInput& t : choices_.types)
    if (!ToCodePage(t.description, code_pages_[0], "'" + t.description + "'")) return false;
  for (const PlannedFile& f : plan_.files) choices_.bindings.push_back(f.binding);
  plan_.chunks.push_back({pw::kChoicesChunkId, pw::BuildChoicesChunk(choices_), pw::Packing::kZlib});
  return true;
}

bool ManifestReader::ReadFileEntry(const toml::table& entry) {
  TableReader r(entry, "a [[files]] entry", diag_,
                {"source", "name", "to", "folder", "options", "compression", "platforms", "shortcut", "desktop",
                 "launch", "test", "component"});
  std::string name, to = "install", folder, compression;
  std::vector<std::string> sources, options, platforms;
  if (!r.CheckKeys() || !r.StringList("source", &sources) || !r.String("name", &name) || !r.String("to", &to) ||
      !r.String("folder", &folder) || !r.StringList("options", &options) ||
      !r.String("compression", &compression) || !r.StringList("platforms", &platforms))
    return false;

  PlannedFile base;
  base.packing = default_packing_;
  base.line = r.line();
  if (r.Has("component")) {
    std::string component;
    if (!r.String("component", &component) ||
        !FindChoice(choices_.components, Backslashes(component), r.LineOfKey("component"), "component",
                    &base.binding.component))
      return false;
  }
  if (!compression.empty()) {
    if (!PackingOf(compression, &base.packing))
      return diag_.Fail(r.LineOfKey("compression"), kCompressionChoices);
  }
  pw::FileItemInput& item = base.item;
  item.strings.assign(10, "");
  item.flags = 0;
  if (platforms.empty()) {
    item.flags |= kAllPlatforms;
  } else {
    for (const std::string& p : platforms) {
      const Word* w = FindWord(kPlatforms, p);
      if (!w) return diag_.Fail(r.LineOfKey("platforms"), UnknownWord("platform", p, kPlatformNames));
      item.flags |= w->value;
    }
  }
  bool font = false;
  for (const std::string& o : options) {
    const Word* w = FindWord(kOptions, o);
    if (!w) return diag_.Fail(r.LineOfKey("options"), UnknownWord("option", o, kOptionNames));
    if (std::strcmp(w->name, "font") == 0) font = true;
    if (w->value & kStatusBit)
      item.status |= static_cast<uint16_t>(w->value);
    else
      item.flags |= w->value;
  }
  if (const Word* d = FindWord(kDestinations, to)) {
    item.destination = d->value;
  } else if (to.find('#') != std::string::npos || (to.size() > 2 && to[1] == ':')) {
    item.destination = kToCustom;
    item.strings[9] = Backslashes(to);
    if (std::string bad = RefusedInCustomFolder(item.strings[9]); !bad.empty())
      return diag_.Fail(r.LineOfKey("to"), "the folder '" + to + "' holds " + bad +
                                               ", which is no plain folder name; it starts with a drive or a path variable");
    if (std::string bad = RefusedPathVariable("the folder", to); !bad.empty()) return diag_.Fail(r.LineOfKey("to"), bad);
  } else {
    return diag_.Fail(r.LineOfKey("to"), UnknownWord("destination", to, kDestinationNames) +
                                             "; a folder of its own starts with a path variable such as #Windows#");
  }
  if (font) {
    if (r.Has("to") && item.destination != kToFonts)
      return diag_.Fail(r.LineOfKey("options"), "a font goes to the fonts folder, not to '" + to + "'");
    item.destination = kToFonts;
  }
  bool keeps_folders = item.destination == kToInstall || item.destination == kToDocuments || item.destination == kToAppData;
  if (!folder.empty() && !keeps_folders)
    return diag_.Fail(r.LineOfKey("folder"), "files that go to '" + to + "' cannot have a folder of their own");

  // What every user of the machine shares needs administrator rights.
  if (user_scope_) {
    // A folder of its own below #Windows# or #System# is the machine's too.
    std::string first = item.destination == kToCustom ? item.strings[9].substr(0, item.strings[9].find('\\')) : "";
    bool machine_folder = strcasecmp(first.c_str(), "#Windows#") == 0 || strcasecmp(first.c_str(), "#System#") == 0;
    if (item.destination == kToWindows || item.destination == kToSystem || item.destination == kToFonts || machine_folder)
      return diag_.Fail(r.Has("to") ? r.LineOfKey("to") : r.LineOfKey("options"),
                        "an installation for the current user installs nothing into the Windows, system or fonts folder");
    if (item.flags & (0x400 | 0x1000))
      return diag_.Fail(r.LineOfKey("options"),
                        "an installation for the current user counts no shared files and registers no components");
  }
  if (!ReadFileTest(r, base)) return false;
  const bool generated = base.content.literal || base.content.generated;
  std::vector<GlobMatch> matches;
  if (generated) {
    if (name.empty()) return diag_.Fail(r.line(), "a file with test content needs a name");
    matches.push_back({"", name});
  } else {
    if (sources.empty()) return diag_.Fail(r.line(), "a [[files]] entry needs a source");
    for (const std::string& source : sources) {
      std::vector<GlobMatch> found = ExpandGlob(base_dir_, source);
      if (found.empty())
        return diag_.Fail(r.LineOfKey("source"), HasWildcard(source) ? "the pattern '" + source + "' matches no file"
                                                                     : "the source file '" + source + "' does not exist");
      for (const GlobMatch& m : found)
        if (!links_outside_ && LinkLeadsOutside(base_dir_, m.path))
          return diag_.Fail(r.LineOfKey("source"), "'" + m.relative + "' is a link to " +
                                                       fs::weakly_canonical(m.path).string() +
                                                       ", outside the manifest's folder ([setup] links-outside = true allows it)");
      matches.insert(matches.end(), found.begin(), found.end());
    }
  }
  std::string source = sources.empty() ? name : sources[0];
  bool single = r.Has("name") || r.Has("shortcut") || r.Has("desktop") || r.Has("launch");
  if (single && matches.size() != 1)
    return diag_.Fail(r.line(), "the pattern '" + source + "' matches " + std::to_string(matches.size()) +
                                    " files; a name, shortcut, desktop shortcut or launch needs exactly one");

  for (const GlobMatch& m : matches) {
    PlannedFile f = base;
    std::string relative = Backslashes(name.empty() ? m.relative : name);
    if (!keeps_folders) relative = NamePart(relative);
    std::string prefix = Backslashes(folder);
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    f.item.strings[0] = prefix + relative;
    if (!StaysBelow(f.item.strings[0]))
      return diag_.Fail(r.line(), "'" + f.item.strings[0] + "' leads out of its folder; 'to' names other folders");
    std::string bad = RefusedComponent(f.item.strings[0]);
    if (bad.empty() && f.item.strings[0].back() == '\\' && !(f.item.flags & kFolderItem)) bad = "''";  // a file needs a name
    if (!bad.empty())
      return diag_.Fail(r.line(), "'" + f.item.strings[0] + "' holds " + bad +
                                      ", which is no plain file name (no trailing dot or space, no ?*\"<>| or control characters)");
    if (!generated) {
      f.content.path = m.path;
      SourceStamp stamp;
      if (!TakeStamp(m.path, &stamp)) return diag_.Fail(r.LineOfKey("source"), "cannot read " + m.path);
      f.content.stamp = stamp;
    }
    uint64_t size = f.content.stamp ? f.content.stamp->size : f.content.generated ? f.content.generated->size : 0;
    if (f.packing == pw::Packing::kBzip2 && size > pw::kLargestBzip2Input)
      return diag_.Fail(r.LineOfKey(r.Has("compression") ? "compression" : "source"),
                        "'" + f.item.strings[0] + "' is larger than the " + std::to_string(pw::kLargestBzip2Input) +
                            " bytes bzip2 packs; choose zlib or lzma");
    if (f.item.flags & 0x6) {
      if (!f.content.path) return diag_.Fail(r.LineOfKey("options"), "version checks need a source file");
      pw::Bytes bytes;
      if (!pw::ReadFile(*f.content.path, &bytes)) return diag_.Fail(r.LineOfKey("source"), "cannot read " + *f.content.path);
      auto v = ReadPeVersion(bytes.data(), bytes.size());
      if (!v) return diag_.Fail(r.LineOfKey("options"), m.relative + " has no version resource to compare with");
      if ((f.item.flags & 0x4) && !v->language)
        return diag_.Fail(r.LineOfKey("options"), m.relative + " names no language in its version resource");
      f.item.version_ms = v->version_ms;
      f.item.version_ls = v->version_ls;
      f.item.language_id = v->language.value_or(0);
    }
    if ((f.item.flags & 0x8) && f.content.path)
      for (uint64_t& t : f.item.times) t = FileTimeOf(*f.content.path);
    f.has_data = !(f.item.flags & (kFolderItem | kSourceMedium));
    binding_ = f.binding;
    if (!ReadShortcut(r, relative, f.item) || !ReadDesktop(r, relative, f.item) || !ReadLaunch(r, relative, f.item))
      return false;
    f.binding = binding_;
    for (const std::string& s : f.item.strings)
      if (s.size() > kPathLimit)
        return diag_.Fail(r.line(), "'" + s.substr(0, 40) + "...' is longer than the 259 characters of a path");
    files_.push_back(std::move(f));
  }
  return true;
}

bool ManifestReader::ReadFiles(TableReader& top) {
  const toml::array* a = top.Array("files");
  if (diag_.failed()) return false;
  if (!a || a->empty()) return diag_.Fail(0, "the manifest lists no [[files]]");
  // A target installed twice: the second copy replaces the first.
  std::map<std::string, int> targets;
  auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  const std::string uninstaller = lower(Backslashes(uninstaller_name_));
  for (const toml::node& n : *a) {
    if (!n.is_table()) return diag_.Fail(LineOf(n), "[[files]] entries must be tables");
    size_t first = files_.size();
    if (!ReadFileEntry(*n.as_table())) return false;
    for (size_t i = first; i < files_.size(); ++i) {
      const pw::FileItemInput& item = files_[i].item;
      // Its place in the install folder, if it has one: the uninstaller's
      // would leave nothing that removes the product.
      std::string below;
      if (item.flags & (kFolderItem | kSourceMedium)) {
      } else if (item.destination == kToInstall) {
        below = item.strings[0];
      } else if (item.destination == kToCustom && lower(item.strings[9]).rfind("#installdir#", 0) == 0) {
        below = item.strings[9].substr(12);
        if (!below.empty() && below.back() != '\\') below += '\\';
        size_t slash = item.strings[0].rfind('\\');
        below = (below.empty() || below[0] != '\\' ? below : below.substr(1)) +
                item.strings[0].substr(slash == std::string::npos ? 0 : slash + 1);
      }
      if (uninstaller_ && !below.empty() && lower(below) == uninstaller)
        return diag_.Fail(LineOf(n), "'" + item.strings[0] + "' is the uninstaller's name: the file would replace the uninstaller");
      std::string target = lower(std::to_string(item.destination) + "|" + item.strings[9] + "|" + item.strings[0]);
      auto [at, fresh] = targets.emplace(target, LineOf(n));
      if (!fresh)
        diag_.Warn(LineOf(n), "'" + item.strings[0] + "' is installed twice (also by the entry at line " +
                                  std::to_string(at->second) + "); the later one wins");
    }
  }
  return true;
}

bool ManifestReader::ReadSystem(TableReader& top) {
  std::vector<std::string> install_files;
  for (const PlannedFile& f : files_)
    if (f.item.destination == kToInstall && !(f.item.flags & kFolderItem)) install_files.push_back(f.item.strings[0]);
  return ReadSystemTables(top, user_scope_, install_files, diag_, &system_);
}

bool ManifestReader::CheckTexts(const pw::LanguageInput& language, size_t index) {
  std::string where = languages_.size() > 1 ? " of language " + std::to_string(index + 1) : "";
  for (int g = 0; g < 10; ++g) {
    if (!language.groups[g]) continue;
    for (size_t i = 0; i < language.groups[g]->size(); ++i) {
      const std::string& t = (*language.groups[g])[i];
      // Messages and the texts formatted with a file name or the install
      // folder go through buffers of 1024 bytes.
      bool formatted = g == 7 || (g == 4 && i == 3) || (g == 6 && i == 5);
      if (formatted && t.size() > kMessageLimit)
        return diag_.Fail(0, "text " + std::string(kGroupNames[g]) + "." + std::to_string(i) + where + " has " +
                                 std::to_string(t.size()) + " characters; at most 1023 fit");
    }
  }
  return true;
}

namespace {

// A character of a name that its code page writes as a byte no name may
// hold: in code page 932 the yen sign is the backslash, so "a¥b" would be a
// folder and a file there. Empty when there is none.
std::string ReservedInCodePage(const std::string& text, int code_page) {
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::string one = text.substr(i, n), out;
    if (n > 1 && ConvertFromUtf8(one, code_page, &out) && out.size() == 1 && out[0] != '\0' &&
        std::strchr("\\/:*?\"<>|", out[0]) != nullptr)
      return one;
    i += n;
  }
  return {};
}

// The strings of a file item that name files and folders.
constexpr int kNameStrings[] = {tarnix::item::kName, tarnix::item::kMenuFolders, tarnix::item::kMenuLinkName,
                                tarnix::item::kDesktopLinkName, tarnix::item::kCustomFolder};

}  // namespace

// The manifest is UTF-8; the setup shows 8-bit texts of the language's code
// page.
bool ManifestReader::ToCodePage(std::string& text, int code_page, const std::string& what, int line) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
  std::string converted;
  if (!ConvertFromUtf8(text, code_page, &converted)) {
    std::string quoted = what.front() == '\'' ? "" : " (\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\")";
    return diag_.Fail(line, what + quoted + " holds characters that code page " + std::to_string(code_page) +
                                " cannot show; give its [[language]] a code-page that has them (1250 Central European, "
                                "1251 Cyrillic, 1253 Greek, 1254 Turkish, ...)");
  }
  text = std::move(converted);
  return true;
}

// The uninstaller's texts of language i, in its code page: the product
// name as its uninstall entry is named (the key the uninstaller removes), the
// language's own texts before the built-in ones, the test's before all; an
// empty one is the uninstaller's English default.
bool ManifestReader::UninstallerTexts(size_t i, const std::string& product_name) {
  std::vector<std::string> texts = {product_name};
  std::vector<int> lines(tarnix::uninstall::kTextCount, 0);
  if (built_in_languages_[i]) {
    const std::vector<std::string> built_in = built_in_languages_[i]->texts().uninstaller;
    if (texts.size() < built_in.size()) texts.resize(built_in.size());
    for (size_t k = 1; k < built_in.size(); ++k) texts[k] = built_in[k];
  }
  for (auto& [index, given] : language_uninstaller_texts_[i]) {
    if (texts.size() <= index) texts.resize(index + 1);
    texts[index] = given.first;
    lines[index] = given.second;
  }
  for (size_t k = 1; k < texts.size(); ++k)
    if (!ToCodePage(texts[k], code_pages_[i], "the uninstaller's text " + std::to_string(k), lines[k])) return false;
  for (auto& [index, text] : uninstaller_texts_) {
    if (texts.size() <= index) texts.resize(index + 1);
    texts[index] = text;
  }
  if (i == 0) plan_.uninstaller.texts = texts;
  plan_.uninstaller_texts.push_back(std::move(texts));
  return true;
}

bool ManifestReader::Finish() {
  pw::Theme theme = pw::DefaultTheme(theme_);
  if (visual_styles_) {
    theme.settings.second_flags &= ~kVisualStyles;
    if (*visual_styles_) theme.settings.second_flags |= kVisualStyles;
  }
  for (uint8_t p : pages_)
    if (theme.settings.template_slots[p] == 0)
      return diag_.Fail(pages_line_, "the page '" + std::string(kPageNames[p]) + "' has no template in the theme");
  if (side_picture_ && !ReplaceTableBitmap(theme.page_images, pw::kSideBitmapNumber, side_picture_->dib))
    return diag_.Fail(0, "the theme's page image table is unreadable");
  if (header_picture_ && !ReplaceTableBitmap(theme.page_images, pw::kHeaderBitmapNumber, header_picture_->dib))
    return diag_.Fail(0, "the theme's page image table is unreadable");

  // Chunks in the order the setup expects: settings first, file data last.
  plan_.chunks.push_back({5173, pw::BuildSettingsBlock(theme.settings), pw::Packing::kZlib});
  if (!theme.page_images.empty()) plan_.chunks.push_back({5174, theme.page_images, pw::Packing::kZlib});
  if (preview_marker_) plan_.chunks.push_back({5179, *preview_marker_, pw::Packing::kStored});
  if (ask_language_) plan_.chunks.push_back({6131, {}, pw::Packing::kStored});
  if (!backgrounds_.empty()) {
    pw::Bytes list;
    pw::Put32(list, static_cast<uint32_t>(backgrounds_.size()));
    for (auto& [line, p] : backgrounds_) {
      pw::Put32(list, static_cast<uint32_t>(p.width));
      pw::Put32(list, static_cast<uint32_t>(p.height));
    }
    plan_.chunks.push_back({5188, list, pw::Packing::kStored});
    for (auto& [line, p] : backgrounds_) plan_.chunks.push_back({5175, BitmapFile(p.dib), pw::Packing::kZlib});
  }
  if (!theme.title.empty()) plan_.chunks.push_back({5176, theme.title, pw::Packing::kStored});
  if (!theme.background_settings.empty()) plan_.chunks.push_back({5181, theme.background_settings, pw::Packing::kStored});
  if (uninstaller_ && has_uninstaller_image_) plan_.chunks.push_back({5183, uninstaller_image_, pw::Packing::kZlib});
  plan_.chunks.insert(plan_.chunks.end(), extra_chunks_.begin(), extra_chunks_.end());
  // The uninstall entry's icon: the first program with a shortcut, unless
  // the manifest names one.
  if (product_details_.icon.empty())
    for (const PlannedFile& f : files_) {
      const auto& str = f.item.strings;
      std::string lower = str.empty() ? "" : str[0];
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      bool program = str.size() > 2 && !str[2].empty() && lower.size() > 4 &&
                     lower.compare(lower.size() - 4, 4, ".exe") == 0;
      if (program && f.item.destination == kToInstall && StaysBelow(str[0])) {
        product_details_.icon = str[0];
        details_lines_[4] = f.line;
        break;
      }
    }
  // The setup writes them into the uninstall entry as they are, as it does
  // the names: in the code page, like the file names the icon is one of.
  std::string* details_texts[] = {&product_details_.version, &product_details_.publisher, &product_details_.about_url,
                                  &product_details_.help_url, &product_details_.icon};
  for (size_t i = 0; i < std::size(details_texts); ++i)
    if (!ToCodePage(*details_texts[i], code_pages_[0], "'" + *details_texts[i] + "'", details_lines_[i])) return false;
  pw::Bytes details = pw::BuildProductDetails(product_details_);
  if (!details.empty()) plan_.chunks.push_back({pw::kChunkProductDetails, details, pw::Packing::kStored});

  if (!system_.entries.empty()) {
    for (size_t i = 0; i < system_.entries.size(); ++i) {
      pw::SystemEntryInput& e = system_.entries[i];
      int line = i < system_.bindings.size() ? system_.bindings[i].line : 0;
      for (std::string* s : {&e.key, &e.name, &e.variable})
        if (!ToCodePage(*s, code_pages_[0], "'" + *s + "'", line)) return false;
      for (std::string& s : e.texts)
        if (!ToCodePage(s, code_pages_[0], "'" + s + "'", line)) return false;
    }
    for (pw::OwnedKey& k : system_.owned_keys)
      if (!ToCodePage(k.key, code_pages_[0], "'" + k.key + "'")) return false;
    plan_.chunks.push_back({pw::kSystemEntriesChunk, pw::BuildSystemEntries(system_.entries), pw::Packing::kZlib});
  }

  // The file list: the uninstaller first, then the folders, then the files.
  if (uninstaller_) {
    PlannedFile u;
    u.item.status = kStatusUninstaller;
    u.item.flags = kAllPlatforms;
    u.item.strings = {Backslashes(uninstaller_name_)};
    u.content.uninstaller = true;
    plan_.files.push_back(std::move(u));
  }
  for (const std::string& c : create_folders_) {
    PlannedFile f;
    f.item.flags = kAllPlatforms | kFolderItem;
    std::string path = Backslashes(c);
    if (path.back() != '\\') path += '\\';
    f.item.strings = {path};
    f.has_data = false;
    plan_.files.push_back(std::move(f));
  }
  for (PlannedFile& f : files_) {
    for (auto& [index, text] : f.raw_strings) {
      if (f.item.strings.size() <= index) f.item.strings.resize(index + 1);
      f.item.strings[index] = text;
    }
    for (int index : kNameStrings) {
      if (static_cast<size_t>(index) >= f.item.strings.size()) continue;
      const std::string& name = f.item.strings[static_cast<size_t>(index)];
      std::string reserved = ReservedInCodePage(name, code_pages_[0]);
      if (!reserved.empty())
        return diag_.Fail(f.line, "'" + name + "': in code page " + std::to_string(code_pages_[0]) + " '" + reserved +
                                 "' is a character no file or folder name may hold (write '\\' for a separator)");
    }
    for (std::string& str : f.item.strings)
      if (!ToCodePage(str, code_pages_[0], "'" + str + "'", f.line)) return false;
    while (f.item.strings.size() > 1 && f.item.strings.back().empty()) f.item.strings.pop_back();
    plan_.files.push_back(std::move(f));
  }
  if (!FinishChoices()) return false;

  for (size_t i = 0; i < languages_.size(); ++i) {
    pw::LanguageInput l = languages_[i];
    pw::LanguageInput& rules = folder_rules_;
    l.first_flags = rules.first_flags;
    if (launch_document_on_request_) l.first_flags |= kDocumentsButton;
    if (launch_program_on_request_) l.first_flags |= kLaunchCheckBox;
    bool progress = std::find(pages_.begin(), pages_.end(), 5) != pages_.end();
    l.second_flags = progress ? 0 : kInstallWithoutProgressPage;
    if (user_scope_) l.second_flags |= kPerUserInstallation;
    if (all_users_shortcuts_) l.second_flags |= kAllUsersShortcuts;
    l.code_page = static_cast<uint16_t>(code_pages_[i]);
    plan_.user_scope = user_scope_;
    l.product_name = language_products_[i].value_or(product_name_);
    l.root_index = rules.root_index;
    l.registry_key = rules.registry_key;
    l.registry_value = rules.registry_value;
    l.default_folder = language_folders_[i] ? language_folders_[i] : rules.default_folder;
    l.ini_file = rules.ini_file;
    l.ini_section = rules.ini_section;
    l.ini_key = rules.ini_key;
    l.page_sequence = pages_;
    for (auto& [at, text] : page_texts_) {
      auto& group = l.groups[at.first];
      if (!group) group.emplace();
      if (group->size() <= static_cast<size_t>(at.second)) group->resize(at.second + 1);
      if ((*group)[at.second].empty()) (*group)[at.second] = text;
    }
    if (built_in_languages_[i])
      pw::ApplyBuiltInTexts(l, *built_in_languages_[i], *l.product_name);
    else
      pw::ApplyEnglishTexts(l, *l.product_name);
    for (auto [group, index] : empty_texts_)
      if (l.groups[group] && static_cast<size_t>(index) < l.groups[group]->size()) (*l.groups[group])[index].clear();
    if (!CheckTexts(l, i)) return false;
    // The names first: a product name outside the code page is in the texts too.
    const std::pair<std::optional<std::string>*, int> fields[] = {
        {&l.language_name, 0}, {&l.product_name, product_line_}, {&l.registry_key, 0}, {&l.registry_value, 0},
        {&l.default_folder, folder_line_}, {&l.ini_file, 0}, {&l.ini_section, 0}, {&l.ini_key, 0}};
    for (auto [field, line] : fields)
      if (*field && !ToCodePage(**field, code_pages_[i], "'" + **field + "'", line)) return false;
    for (int g = 0; g < 10; ++g)
      if (l.groups[g])
        for (size_t t = 0; t < l.groups[g]->size(); ++t) {
          auto line = text_lines_.find({i, static_cast<uint32_t>(g), t});
          if (!ToCodePage((*l.groups[g])[t], code_pages_[i],
                          "text " + std::string(g < 9 ? kGroupNames[g] : "9") + "." + std::to_string(t),
                          line == text_lines_.end() ? 0 : line->second))
            return false;
        }
    if (uninstaller_ && !UninstallerTexts(i, *l.product_name)) return false;
    plan_.languages.push_back(std::move(l));
    pw::Bytes list;
    for (size_t k = 0; k + 1 < registry_list_hex_.size(); k += 2)
      list.push_back(static_cast<uint8_t>(std::stoul(registry_list_hex_.substr(k, 2), nullptr, 16)));
    if (!system_.owned_keys.empty()) {
      pw::Bytes keys = pw::BuildRegistryKeysSection(system_.owned_keys);
      list.insert(list.end(), keys.begin(), keys.end());
    }
    plan_.registry_lists.push_back(std::move(list));
  }
  return true;
}

}  // namespace

bool ReadManifest(const std::string& path, const ManifestOptions& options, BuildPlan* plan, Diagnostics& diag) {
  *plan = BuildPlan();
  ManifestReader reader(path, options, plan, diag);
  return reader.Read();
}

}  // namespace tarnix_pack

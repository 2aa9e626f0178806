// A Host for unit tests: folders, registry and INI values come from maps the
// test fills; message boxes are recorded and answered from a script.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/host.h"
#include "common/path_names.h"
#include "common/text.h"

namespace tarnix::testing {

inline std::string Upper(std::string s) {
  for (char& c : s) c = AsciiUpper(c);
  return s;
}

class FakeHost : public Host {
 public:
  struct Box {
    std::string text, caption;
    unsigned type;
  };
  std::vector<Box> boxes;
  std::deque<int> answers;  // buttons pressed, in order; IDOK when empty
  std::function<void()> on_box;  // runs while a box is shown
  int pumps = 0;
  int screen_w = 1024, screen_h = 768;
  std::map<std::string, std::string> registry;  // "root|KEY|value" -> text
  std::map<std::string, std::string> ini;       // "file|section|key" -> text
  std::set<std::string> folders;                // existing folders, upper case
  std::map<std::string, std::string> stored_names;  // upper-case path -> stored name
  std::map<int, std::string> special;
  std::string windows = "C:\\WINDOWS", system = "C:\\WINDOWS\\SYSTEM";
  std::string shared_folder;  // what VerFindFileA would recommend
  std::string current_folder;
  LocalDate today{2003, 12, 10};

  static std::string RegKey(unsigned root, const std::string& key, const char* value) {
    return std::to_string(root) + "|" + Upper(key) + "|" + Upper(value ? value : "");
  }
  void SetRegistry(unsigned root, const std::string& key, const char* value, std::string text) {
    registry[RegKey(root, key, value)] = std::move(text);
  }
  void AddFolder(const std::string& path) { folders.insert(Upper(path)); }

  int ShowMessageBox(const char* text, const char* caption, unsigned type) override {
    boxes.push_back({text, caption, type});
    if (on_box) on_box();
    if (answers.empty()) return 1;
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  void PumpMessages() override { ++pumps; }
  void ScreenSize(int* w, int* h) override {
    *w = screen_w;
    *h = screen_h;
  }
  bool ReadRegistryText(unsigned root, const char* key, const char* value, char* out,
                        size_t capacity) override {
    auto it = registry.find(RegKey(root > 3 ? 1 : root, key, value));
    if (it == registry.end()) return false;
    CopyText(out, capacity, it->second.c_str());
    return true;
  }
  void ReadIniText(const char* file, const char* section, const char* key, char* out,
                   size_t capacity) override {
    auto it = ini.find(std::string(file) + "|" + section + "|" + key);
    CopyText(out, capacity, it == ini.end() ? "" : it->second.c_str());
  }
  bool SetCurrentFolder(const char* path) override {
    std::string p = Upper(path);
    if (p.size() > 3 && EndsWithSeparator(p.data(), p.size())) p.pop_back();
    if (!folders.count(p)) return false;
    current_folder = path;
    return true;
  }
  bool FindFileName(const char* path, char* out, size_t capacity) override {
    auto it = stored_names.find(Upper(path));
    if (it == stored_names.end()) return false;
    CopyText(out, capacity, it->second.c_str());
    return true;
  }
  bool WindowsFolder(char* out, size_t capacity) override {
    CopyText(out, capacity, windows.c_str());
    return true;
  }
  bool SystemFolder(char* out, size_t capacity) override {
    CopyText(out, capacity, system.c_str());
    return true;
  }
  bool SpecialFolder(int csidl, char* out, size_t capacity) override {
    auto it = special.find(csidl);
    if (it == special.end()) return false;
    CopyText(out, capacity, it->second.c_str());
    return true;
  }
  bool SharedFileFolder(const char*, const char*, const char*, char* out, size_t capacity) override {
    if (shared_folder.empty()) return false;
    CopyText(out, capacity, shared_folder.c_str());
    return true;
  }
  LocalDate Today() override { return today; }
};

}  // namespace tarnix::testing

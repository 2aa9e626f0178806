#include "common/path_variables.h"

#include <cstring>

#include "common/path_names.h"
#include "common/path_variable_names.h"
#include "common/text.h"

namespace tarnix {

namespace {

constexpr char kCurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
constexpr unsigned kLocalMachine = 2;

enum class Variable {
  kWindows, kSystem, kCommonFiles, kProgramFiles, kMyDocuments, kAppData, kLocalAppData, kInstallDir,
  kSourceDir, kDate, kHash,
};

// In the order of kPathVariableNames.
static_assert(static_cast<size_t>(Variable::kHash) + 1 == kPathVariableCount);

bool ReadCurrentVersion(Host* host, const char* value, char* out) {
  return host && host->ReadRegistryText(kLocalMachine, kCurrentVersionKey, value, out, kPathCapacity);
}

// Produces the value of one variable into out (260 bytes). False when it
// cannot be obtained, so that the name stays in the text.
bool ValueOf(SetupState& state, Variable v, char* out) {
  Host* host = state.host;
  out[0] = '\0';
  switch (v) {
    case Variable::kWindows:
      return host && host->WindowsFolder(out, kPathCapacity);
    case Variable::kSystem:
      return host && host->SystemFolder(out, kPathCapacity);
    case Variable::kCommonFiles:
      if (ReadCurrentVersion(host, "CommonFilesDir", out)) return true;
      if (!ReadCurrentVersion(host, "ProgramFilesDir", out)) return false;
      {
        size_t n = std::strlen(out);
        if (!EndsWithSeparator(out, n)) AppendText(out, kPathCapacity, "\\");
        AppendText(out, kPathCapacity, "Common Files");
      }
      return true;
    case Variable::kProgramFiles:
      return ReadCurrentVersion(host, "ProgramFilesDir", out);
    case Variable::kMyDocuments:
      return GetSpecialFolderPath(state, out, csidl::kPersonal);
    case Variable::kAppData:
      return GetSpecialFolderPath(state, out, csidl::kAppData);
    case Variable::kLocalAppData:
      // Windows before 2000 has no local application data: the roaming one.
      return GetSpecialFolderPath(state, out, csidl::kLocalAppData) || GetSpecialFolderPath(state, out, csidl::kAppData);
    case Variable::kInstallDir:
      CopyText(out, kPathCapacity, state.install_folder);
      return true;
    case Variable::kSourceDir: {
      const char* slash = LastSeparator(state.setup_path);
      size_t n = slash ? static_cast<size_t>(slash - state.setup_path) : std::strlen(state.setup_path);
      CopyTextN(out, kPathCapacity, state.setup_path, n);
      return true;
    }
    case Variable::kDate: {
      if (!host) return false;
      LocalDate d = host->Today();
      unsigned long value = d.year * 10000ul + d.month * 100ul + d.day;
      out[0] = '\0';
      AppendNumber(out, kPathCapacity, value);
      return true;
    }
    case Variable::kHash:
      CopyText(out, kPathCapacity, "#");
      return true;
  }
  return false;
}

// Appends to the work buffer, never past its end.
struct Work {
  char* text;
  size_t used = 0;
  void Append(const char* s, size_t n) {
    size_t room = kExpansionWorkSize - 1 - used;
    if (n > room) n = room;
    std::memcpy(text + used, s, n);
    used += n;
  }
};

void Deliver(char* destination, size_t capacity, const char* text, size_t length) {
  if (destination == nullptr || capacity == 0) return;
  CopyTextN(destination, capacity, text, length);
}

}  // namespace

int ExpandPathVariables(SetupState& state, char* destination, const char* source, size_t capacity) {
  MemSlot buffer;
  if (!buffer.Alloc(kExpansionWorkSize)) {
    size_t n = std::strlen(source);
    Deliver(destination, capacity, source, n);
    return static_cast<int>(n);
  }
  Work work{buffer.text()};
  const char* read = source;
  for (;;) {
    const char* open = std::strchr(read, '#');
    if (open == nullptr) {
      work.Append(read, std::strlen(read));
      break;
    }
    work.Append(read, static_cast<size_t>(open - read));
    const char* close = std::strchr(open + 1, '#');
    if (close == nullptr) {
      work.Append(open, std::strlen(open));
      break;
    }
    size_t name_length = static_cast<size_t>(close - open) + 1;
    char value[kPathCapacity] = {};
    bool obtained = true;
    for (size_t i = 0; i < kPathVariableCount; ++i) {
      const char* name = kPathVariableNames[i];
      if (std::strlen(name) == name_length && EqualsNoCaseN(open, name, name_length)) {
        obtained = ValueOf(state, static_cast<Variable>(i), value);
        break;
      }
    }
    if (!obtained) {
      work.Append(open, name_length);
    } else {
      size_t n = std::strlen(value);
      if (n > 3 && EndsWithSeparator(value, n)) value[--n] = '\0';
      work.Append(value, n);
    }
    read = close + 1;
  }
  work.text[work.used] = '\0';
  Deliver(destination, capacity, work.text, work.used);
  return static_cast<int>(work.used);
}

void ExpandIntoSlot(SetupState& state, const char* text, MemSlot* out) {
  int n = ExpandPathVariables(state, nullptr, text, kExpansionWorkSize);
  if (!out->Alloc(static_cast<size_t>(n) + 1)) return;
  ExpandPathVariables(state, out->text(), text, static_cast<size_t>(n) + 1);
}

bool GetSpecialFolderPath(SetupState& state, char* buffer, int csidl_number) {
  return state.host && state.host->SpecialFolder(csidl_number, buffer, kPathCapacity);
}

}  // namespace tarnix

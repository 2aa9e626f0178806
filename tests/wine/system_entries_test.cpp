// System entries against Wine's real registry: a value that another program
// changes while the setup reads it.
#include <cstring>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "common/system_entries.h"
#include "engine/system_changes_win32.h"
#include "engine/uninstall_data.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

using namespace system_entry;

constexpr int kRuns = 2000;

CountedBytes Bytes(const char* text) {
  return CountedBytes{reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(std::strlen(text))};
}

struct Resizer {
  const char* key;
  const char* name;
  volatile LONG stop = 0;
};

// Sets the value, short and long in turn, until told to stop: a read
// between the setup's two calls meets a value that grew.
DWORD WINAPI Resize(void* arg) {
  auto* r = static_cast<Resizer*>(arg);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, r->key, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return 1;
  const std::string values[] = {"C:\\keep", "C:\\keep;" + std::string(4000, 'x')};
  for (unsigned i = 0; !r->stop; ++i) {
    const std::string& v = values[i & 1];
    RegSetValueExA(key, r->name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                   static_cast<DWORD>(v.size() + 1));
  }
  RegCloseKey(key);
  return 0;
}

// Applies the entry kRuns times while HKCU\key\name keeps changing its size
// (it holds "C:\keep" at the start), and returns each run's records.
void ApplyWhileResized(SetupState& state, const SystemEntry& e, const char* key, const char* name,
                       std::vector<std::vector<SystemEntry>>* sections, std::vector<uint8_t>* bytes) {
  size_t size = EncodedSystemEntrySize(e);
  ASSERT_TRUE(state.package.system_entries.Alloc(4 + size));
  PutU32(state.package.system_entries.data(), 1);
  ASSERT_EQ(EncodeSystemEntry(e, state.package.system_entries.data() + 4, size), size);

  std::string path = WindowsDir() + "\\growing.dat";
  UniqueFile file(CreateFileForWrite(path.c_str()));
  ASSERT_TRUE(file.valid());
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\keep"), 8);
  Resizer resizer{key, name};
  HANDLE thread = CreateThread(nullptr, 0, Resize, &resizer, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  for (int i = 0; i < kRuns; ++i) ApplySystemEntries(state, file.get());
  resizer.stop = 1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  file.reset();

  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  bytes->resize(GetFileSize(h, nullptr));
  DWORD got = 0;
  ReadFile(h, bytes->data(), static_cast<DWORD>(bytes->size()), &got, nullptr);
  CloseHandle(h);
  DeleteFileA(path.c_str());
  RegDeleteValueA(k, name);
  RegCloseKey(k);

  ByteView all{bytes->data(), got};
  for (size_t at = 0; all.Has(at, uninstall::kSectionHeadSize);) {
    uint32_t length = 0;
    ASSERT_TRUE(all.U32(at + 4, &length));
    ASSERT_TRUE(all.Has(at + uninstall::kSectionHeadSize, length));
    ByteView body{bytes->data() + at + uninstall::kSectionHeadSize, length};
    ASSERT_TRUE(CheckSystemEntries(body));
    SystemEntryWalk walk(body);
    sections->emplace_back();
    for (SystemEntry r; walk.Next(&r);) sections->back().push_back(r);
    at += uninstall::kSectionHeadSize + length;
  }
  ASSERT_EQ(sections->size(), size_t{kRuns});
}

TEST_F(WineTest, AVariableThatGrowsWhileReadIsNeverTakenForAbsent) {
  state.nt = true;
  SystemEntry e;
  e.kind = kEnvironment;
  e.scope = kUserScope;
  e.operation = kAppend;
  e.variable = Bytes("TARNIX_GROWING");
  e.data = Bytes("C:\\new");
  std::vector<std::vector<SystemEntry>> sections;
  std::vector<uint8_t> bytes;
  ApplyWhileResized(state, e, "Environment", "TARNIX_GROWING", &sections, &bytes);

  // The variable was always there, so no record may say that the setup
  // created it (and wrote "C:\new" alone).
  int records = 0;
  for (size_t s = 0; s < sections.size(); ++s)
    for (const SystemEntry& r : sections[s]) {
      EXPECT_FALSE(r.flags & kCreatedVariable) << "section " << s;
      ++records;
    }
  EXPECT_GT(records, 0);
}

TEST_F(WineTest, AValueThatGrowsWhileReadIsNeverWrittenOverUnrecorded) {
  SystemEntry e;
  e.kind = kRegistryValue;
  e.root = 1;  // HKEY_CURRENT_USER
  e.type = REG_SZ;
  e.key = Bytes("Software\\Classes\\.tarnixgrow");
  e.data = Bytes("Tarnix.Grow");
  std::vector<std::vector<SystemEntry>> sections;
  std::vector<uint8_t> bytes;
  ApplyWhileResized(state, e, "Software\\Classes\\.tarnixgrow", "", &sections, &bytes);
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Classes\\.tarnixgrow");

  // The value was always there: every run that wrote it first recorded what
  // it replaced, so that the uninstaller gives that back.
  int written = 0;
  for (size_t s = 0; s < sections.size(); ++s) {
    const std::vector<SystemEntry>& r = sections[s];
    if (r.empty()) continue;
    ++written;
    ASSERT_EQ(r.size(), 2u) << "section " << s;
    EXPECT_EQ(r[0].kind, kReplacedValue) << "section " << s;
    EXPECT_EQ(r[1].kind, kRegistryValue) << "section " << s;
  }
  EXPECT_GT(written, 0);
}

}  // namespace
}  // namespace tarnix::wine

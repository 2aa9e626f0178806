// Environment entries against Wine's real registry: a variable that another
// program changes while the setup reads it.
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

constexpr char kVariable[] = "TARNIX_GROWING";
constexpr int kRuns = 2000;

struct Resizer {
  volatile LONG stop = 0;
};

// Sets the variable, short and long in turn, until told to stop: a read
// between the setup's two calls meets a value that grew.
DWORD WINAPI Resize(void* arg) {
  auto* r = static_cast<Resizer*>(arg);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Environment", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return 1;
  const std::string values[] = {"C:\\keep", "C:\\keep;" + std::string(4000, 'x')};
  for (unsigned i = 0; !r->stop; ++i) {
    const std::string& v = values[i & 1];
    RegSetValueExA(key, kVariable, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                   static_cast<DWORD>(v.size() + 1));
  }
  RegCloseKey(key);
  return 0;
}

TEST_F(WineTest, AVariableThatGrowsWhileReadIsNeverTakenForAbsent) {
  state.nt = true;
  SystemEntry e;
  e.kind = kEnvironment;
  e.scope = kUserScope;
  e.operation = kAppend;
  e.variable = CountedBytes{reinterpret_cast<const uint8_t*>(kVariable), sizeof kVariable - 1};
  e.data = CountedBytes{reinterpret_cast<const uint8_t*>("C:\\new"), 6};
  size_t size = EncodedSystemEntrySize(e);
  ASSERT_TRUE(state.package.system_entries.Alloc(4 + size));
  PutU32(state.package.system_entries.data(), 1);
  ASSERT_EQ(EncodeSystemEntry(e, state.package.system_entries.data() + 4, size), size);

  std::string path = WindowsDir() + "\\growing.dat";
  UniqueFile file(CreateFileForWrite(path.c_str()));
  ASSERT_TRUE(file.valid());
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Environment", 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  RegSetValueExA(key, kVariable, 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\keep"), 8);
  Resizer resizer;
  HANDLE thread = CreateThread(nullptr, 0, Resize, &resizer, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  for (int i = 0; i < kRuns; ++i) ApplySystemEntries(state, file.get());
  resizer.stop = 1;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  file.reset();

  // Every record of the sections: the variable was always there, so none
  // may say that the setup created it (and wrote "C:\new" alone).
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> bytes(GetFileSize(h, nullptr));
  DWORD got = 0;
  ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(h);
  DeleteFileA(path.c_str());
  RegDeleteValueA(key, kVariable);
  RegCloseKey(key);

  ByteView all{bytes.data(), got};
  int sections = 0, records = 0;
  for (size_t at = 0; all.Has(at, uninstall::kSectionHeadSize); ++sections) {
    uint32_t length = 0;
    ASSERT_TRUE(all.U32(at + 4, &length));
    ASSERT_TRUE(all.Has(at + uninstall::kSectionHeadSize, length));
    ByteView body{bytes.data() + at + uninstall::kSectionHeadSize, length};
    ASSERT_TRUE(CheckSystemEntries(body));
    SystemEntryWalk walk(body);
    for (SystemEntry r; walk.Next(&r); ++records) EXPECT_FALSE(r.flags & kCreatedVariable) << "section " << sections;
    at += uninstall::kSectionHeadSize + length;
  }
  EXPECT_EQ(sections, kRuns);
  EXPECT_GT(records, 0);
}

}  // namespace
}  // namespace tarnix::wine

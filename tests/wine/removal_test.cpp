// The uninstaller's removal steps against Wine's real files and registry:
// what cannot be looked at or opened is not taken for gone.
#include <aclapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/system_entries.h"
#include "engine/system_changes_win32.h"
#include "uninstall/removal_win32.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

constexpr char kFolder[] = "C:\\removal_steps";

TEST_F(WineTest, RemovingAFileCountsOnlyWhatIsNotThereAsGone) {
  CreateDirectoryA(kFolder, nullptr);
  const std::string f = kFolder;
  WriteText(f + "\\there.txt", "x");
  WriteText(f + "\\read_only.txt", "x");
  SetFileAttributesA((f + "\\read_only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  CreateDirectoryA((f + "\\folder.txt").c_str(), nullptr);
  struct Case {
    std::string path;
    bool removed;
  };
  const Case cases[] = {
      {f + "\\there.txt", true},
      {f + "\\read_only.txt", true},
      {f + "\\missing.txt", true},
      {f + "\\no_folder\\missing.txt", true},
      {f + "\\folder.txt", false},  // a folder in the file's place
      {f + "\\bad?name.txt", false},  // a name that cannot be looked up
      {f + "\\bad\"folder\\file.txt", false},
  };
  RemovalContext c;
  c.state = &state;
  for (const Case& k : cases) {
    EXPECT_EQ(RemoveFileNowOrAtRestart(c, k.path.c_str()), k.removed) << k.path;
    if (k.removed) EXPECT_EQ(GetFileAttributesA(k.path.c_str()), INVALID_FILE_ATTRIBUTES) << k.path;
  }
  EXPECT_FALSE(c.restart_pending);
  RemoveDirectoryA((f + "\\folder.txt").c_str());
  EXPECT_TRUE(RemoveDirectoryA(kFolder));
}

// With lock, lets everyone read the key and change its permissions, nothing
// else, and gives the key back the permissions it had when it goes.
class ReadOnlyKey {
 public:
  ReadOnlyKey(HKEY root, const char* path, bool lock) {
    if (!lock || RegOpenKeyExA(root, path, 0, READ_CONTROL | WRITE_DAC, &key_) != ERROR_SUCCESS) return;
    DWORD size = 0;
    RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
    saved_.resize(size);
    if (size == 0 || RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data(), &size) != ERROR_SUCCESS)
      return;
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
    EXPLICIT_ACCESSA access = {};
    access.grfAccessPermissions = KEY_READ | WRITE_DAC;
    access.grfAccessMode = SET_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.ptstrName = static_cast<LPSTR>(everyone);
    PACL acl = nullptr;
    SECURITY_DESCRIPTOR sd;
    locked_ = SetEntriesInAclA(1, &access, nullptr, &acl) == ERROR_SUCCESS &&
              InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE) &&
              RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
    LocalFree(acl);
    FreeSid(everyone);
  }
  ~ReadOnlyKey() {
    if (locked_) EXPECT_EQ(RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, saved_.data()), ERROR_SUCCESS);
    if (key_) RegCloseKey(key_);
  }
  bool locked() const { return locked_; }

 private:
  HKEY key_ = nullptr;
  std::vector<BYTE> saved_;
  bool locked_ = false;
};

CountedBytes Counted(const char* text) {
  return CountedBytes{reinterpret_cast<const uint8_t*>(text), static_cast<uint16_t>(std::strlen(text))};
}

// A section body of one record.
std::vector<uint8_t> OneRecord(const SystemEntry& e) {
  std::vector<uint8_t> body(4 + EncodedSystemEntrySize(e));
  body[0] = 1;
  EXPECT_EQ(EncodeSystemEntry(e, body.data() + 4, body.size() - 4), body.size() - 4);
  return body;
}

std::string ValueText(HKEY root, const char* key, const char* name) {
  char text[256] = {};
  DWORD size = sizeof text - 1;
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return "<no key>";
  LONG r = RegQueryValueExA(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(k);
  return r == ERROR_SUCCESS ? text : "<none>";
}

void SetText(HKEY root, const char* key, const char* name, const char* text) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(k);
}

// A value or environment entry whose key exists but cannot be opened for
// writing stays, and the undo says so; a key that is not there is done.
TEST_F(WineTest, UndoingASystemChangeWhoseKeyCannotBeOpenedIsIncomplete) {
  constexpr char kKey[] = "Software\\TarnixRemovalSteps\\Denied";
  constexpr char kValueText[] = "ours";
  constexpr char kVariable[] = "TARNIX_REMOVAL_STEPS";
  constexpr char kEntry[] = "C:\\removal_steps\\bin";
  SystemEntry value;
  value.kind = system_entry::kRegistryValue;
  value.root = 1;  // HKEY_CURRENT_USER
  value.depth = 1;
  value.type = REG_SZ;
  value.key = Counted(kKey);
  value.name = Counted("v");
  value.data = CountedBytes{reinterpret_cast<const uint8_t*>(kValueText), sizeof kValueText};
  SystemEntry missing = value;
  missing.key = Counted("Software\\TarnixRemovalSteps\\Missing");
  SystemEntry replaced = value;  // given back where no value is left
  replaced.kind = system_entry::kReplacedValue;
  replaced.key = Counted("Software\\TarnixRemovalSteps\\Replaced");
  SystemEntry path;
  path.kind = system_entry::kEnvironment;
  path.scope = system_entry::kUserScope;
  path.operation = system_entry::kAppend;
  path.variable = Counted(kVariable);
  path.data = Counted(kEntry);

  struct Case {
    const SystemEntry* record;
    HKEY root;
    const char* key;
    const char* name;
    bool locked;
    bool undone;
    const char* left;
  };
  const Case cases[] = {
      {&missing, HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps\\Missing", "v", false, true, "<no key>"},
      {&value, HKEY_CURRENT_USER, kKey, "v", true, false, kValueText},
      {&value, HKEY_CURRENT_USER, kKey, "v", false, true, "<no key>"},
      {&replaced, HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps\\Replaced", "v", true, false, "<none>"},
      {&replaced, HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps\\Replaced", "v", false, true, kValueText},
      {&path, HKEY_CURRENT_USER, "Environment", kVariable, true, false, "C:\\a;C:\\removal_steps\\bin"},
      {&path, HKEY_CURRENT_USER, "Environment", kVariable, false, true, "C:\\a"},
  };
  SetText(HKEY_CURRENT_USER, kKey, "v", kValueText);
  SetText(HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps\\Replaced", "other", "");
  SetText(HKEY_CURRENT_USER, "Environment", kVariable, "C:\\a;C:\\removal_steps\\bin");
  for (const Case& k : cases) {
    std::vector<uint8_t> body = OneRecord(*k.record);
    bool undone;
    {
      ReadOnlyKey lock(k.root, k.key, k.locked);
      ASSERT_EQ(lock.locked(), k.locked) << k.key;
      undone = UndoSystemChanges(ByteView{body.data(), body.size()});
    }
    EXPECT_EQ(undone, k.undone) << k.key << (k.locked ? " locked" : "");
    EXPECT_EQ(ValueText(k.root, k.key, k.name), k.left) << k.key << (k.locked ? " locked" : "");
  }
  HKEY env = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Environment", 0, KEY_SET_VALUE, &env) == ERROR_SUCCESS) {
    RegDeleteValueA(env, kVariable);
    RegCloseKey(env);
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps\\Replaced");
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TarnixRemovalSteps"), ERROR_SUCCESS);
}

}  // namespace
}  // namespace tarnix::wine

// Opening a document through its file type's keys when the shell knows no
// association: odd values on the user's machine give an error, never a
// command read past its text.
#include <string>

#include "actions/actions.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

// The default value of HKCR\KEY as BYTES bytes with no terminating zero, as
// text or as binary data: the registry takes either as it is.
void SetUnterminated(const std::string& key, size_t bytes, DWORD type) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, key.c_str(), &k), ERROR_SUCCESS) << key;
  std::string text(bytes, 'a');
  RegSetValueExA(k, nullptr, 0, type, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(bytes));
  RegCloseKey(k);
}

void SetText(const std::string& key, const std::string& text) {
  ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, text.c_str(), 0), ERROR_SUCCESS) << key;
}

TEST_F(WineTest, AFileTypeValueThatFillsItsBufferIsAnError) {
  const std::string doc = "C:\\TarnixLaunch\\doc.tnxnone";
  CreateDirectoryA("C:\\TarnixLaunch", nullptr);
  WriteText(doc, "a document");
  // The type's name, then its open command, exactly as long as the room for
  // them, and so without room for the zero that ends them.
  for (DWORD value_type : {REG_SZ, REG_BINARY}) {
    SetUnterminated("Tarnix.LongName", kPathCapacity, value_type);
    SetText("Tarnix.LongCommand", "Tarnix.LongCommandType");
    SetUnterminated("Tarnix.LongCommandType\\shell\\open\\command", kPathCapacity, value_type);
    for (const char* type : {"Tarnix.LongName", "Tarnix.LongCommand"})
      EXPECT_EQ(OpenDocument(doc.c_str(), type), ERROR_MORE_DATA) << type << " " << value_type;
  }
  for (const char* key : {"Tarnix.LongName", "Tarnix.LongCommand", "Tarnix.LongCommandType\\shell\\open\\command",
                          "Tarnix.LongCommandType\\shell\\open", "Tarnix.LongCommandType\\shell",
                          "Tarnix.LongCommandType"})
    RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
  DeleteFileA(doc.c_str());
  RemoveDirectoryA("C:\\TarnixLaunch");
}

}  // namespace
}  // namespace tarnix::wine

// The uninstaller's own section of the uninstall data (4660), written by the
// package writer into the uninstaller item's data, and the RegistryList
// sections the uninstaller understands. All numbers little-endian. The
// package writer includes this header too, so it stands on its own.
//
// Section 4660 body:
//   u16             layout (kLayout; a larger one is refused as too new).
//                   Layout 2: the setup writes a place section (4664, see
//                   engine/uninstall_data.h) before every files section, and
//                   data without one is refused. Layout 1 data is read as
//                   before: the install folder follows from the own path.
//   u16             options (kAskBeforeSharedRemoval)
//   counted string  the uninstaller's path below the install folder, as the
//                   FileItem named it ("uninst.exe", "bin\uninst.exe"); empty
//                   when it lies outside, and then no "."-record is removed
//   u16             number of texts
//   counted strings the texts, by the indices below; a missing or empty one
//                   takes the English default
//
// Section 4663 body (registry keys): u32 count; per key a u32 predefined root
// handle (0x80000000 to 0x80000003) and a counted string with the key path.
#pragma once

#include <cstdint>

namespace tarnix {

namespace uninstall {

constexpr uint16_t kOwnSection = 4660;
constexpr uint16_t kRegistryKeysSection = 4663;
constexpr uint16_t kLayout = 2;
constexpr uint16_t kFirstPlacedLayout = 2;

// Options of section 4660.
constexpr uint16_t kAskBeforeSharedRemoval = 0x0001;
// The uninstall entry lies under HKEY_CURRENT_USER: an installation for the
// current user only.
constexpr uint16_t kPerUserEntry = 0x0002;

// Texts of section 4660. "%s" is the product name, in kProgress the file.
enum TextIndex : uint16_t {
  kProductName = 0,
  kWindowTitle = 1,
  kConfirmRemoval = 2,
  kProgress = 3,
  kRemoved = 4,
  kRemovedRestart = 5,
  kIncomplete = 6,
  kAskSharedRemoval = 7,
  kTextCount = 8,
};

constexpr const char* kDefaultTexts[kTextCount] = {
    "",
    "%s Uninstall",
    "Remove %s and all of its components?",
    "Removing %s",
    "%s was removed from your computer.",
    "%s was removed. Some files will be removed when Windows restarts.",
    "Some parts of %s could not be removed. Run the uninstaller again to remove what is left.",
    "The shared file %s is no longer used by any other program. Remove it?",
};

// Predefined registry roots a 4663 record may name.
constexpr uint32_t kFirstRootHandle = 0x80000000;  // HKEY_CLASSES_ROOT
constexpr uint32_t kLastRootHandle = 0x80000003;   // HKEY_USERS

}  // namespace uninstall

}  // namespace tarnix

// Byte layout of the Package appended to the setup program.
//
// Map of a setup file:
//   program image | signature (u16 0x7777, u32 0x48295467) | chunks ... |
//   file data chunk 32639: u32 S0, S0 bytes of the data stream
// Every chunk has an 8-byte header (u16 id, u16 flags, u32 length) and a body
// of length bytes; a packed body is u32 unpacked size, u8 method, stream.
// The data stream continues in volume files name.D01, name.D02, ... each of
// which is u32 S(k) followed by S(k) stream bytes.
#pragma once

#include <cstdint>

#include "common/package_limits.h"

namespace tarnix {

// The signature is kept as two numbers, never as six bytes in a row, so that
// the program image itself never contains it.
constexpr uint16_t kSignatureWord = 0x7777;
constexpr uint32_t kSignatureLong = 0x48295467;
constexpr uint32_t kSignatureSize = 6;

// The search window: 198988 bytes from file offset 1012, examined from buffer
// position 8, so the signature may start at file offsets 1020 to 199994.
constexpr uint32_t kLocatorStart = 1012;
constexpr uint32_t kLocatorLength = 198988;
constexpr uint32_t kLocatorFirstPosition = 8;

constexpr uint32_t kChunkHeaderSize = 8;
constexpr uint16_t kChunkPacked = 0x0001;

enum ChunkId : uint16_t {
  kChunkSettings = 5173,
  kChunkPageImages = 5174,
  kChunkBackgroundPicture = 5175,
  kChunkTitle = 5176,
  kChunkFileList = 5178,
  kChunkPreviewMarker = 5179,
  kChunkBackgroundSettings = 5181,
  kChunkLanguage = 5182,
  kChunkUninstaller = 5183,
  kChunkScreenList = 5188,
  kChunkRegistryList = 5189,
  kChunkSolidBlocks = 6100,  // the solid-block map of the FileList before it
  kChunkItemDigests = 6110,
  kChunkAskLanguage = 6131,  // no body: ask for the language before the first page
  kChunkFileData = 32639,
};

enum PackMethod : uint8_t { kMethodZlib = 1, kMethodBzip2 = 2, kMethodLzma = 3 };

// Largest chunk content the loader accepts. The builder's largest chunks (the
// uninstaller, a screen-sized picture) are a few MiB; a declared size beyond
// this is a damaged or hostile Package, not a reason to allocate.
constexpr uint32_t kMaxChunkContent = 64u << 20;

// SettingsBlock (5173).
namespace settings {
constexpr uint32_t kFlags = 0;
constexpr uint32_t kBackgroundColour = 4;
constexpr uint32_t kGradientColour = 8;
constexpr uint32_t kWizardWidth = 12;
constexpr uint32_t kWizardHeight = 16;
constexpr uint32_t kSecondFlags = 20;
constexpr uint32_t kDialogFont = 24;
constexpr uint32_t kButtonBarColour = 84;
constexpr uint32_t kButtonBarHeight = 88;
constexpr uint32_t kButtonCount = 92;
constexpr uint32_t kButtonRecords = 96;
constexpr uint32_t kTemplateSlots = 126;
constexpr int kTemplateSlotCount = 11;
constexpr int kBuiltInSlot = 10;
constexpr uint32_t kHeadSize = 170;
}  // namespace settings

// BackgroundSettings (5181).
namespace background {
constexpr uint32_t kShadowColour = 0;
constexpr uint32_t kTitleColour = 4;
constexpr uint32_t kAlignment = 8;
constexpr uint32_t kTitleFont = 12;
constexpr uint32_t kSize = 72;
}  // namespace background

constexpr uint32_t kLogFontSize = 60;

// LanguageBlock (5182).
namespace language {
constexpr uint32_t kFirstFlags = 0;
constexpr uint32_t kSecondFlags = 2;
constexpr uint32_t kProductName = 10;
constexpr uint32_t kLanguageName = 14;  // the language's own name; older setups resolve it, read nothing
constexpr uint32_t kLanguageId = 6;     // u32: the Windows language identifier; older setups skip it
constexpr uint32_t kRootIndex = 18;
constexpr uint32_t kRegistryKey = 22;
constexpr uint32_t kRegistryValue = 26;
constexpr uint32_t kDefaultFolder = 30;
constexpr uint32_t kIniFile = 38;
constexpr uint32_t kIniSection = 42;
constexpr uint32_t kIniKey = 46;
constexpr uint32_t kPageSequence = 50;
constexpr uint32_t kPageSequenceLength = 12;
constexpr uint32_t kTextGroups = 62;
constexpr int kGroupCount = 10;
constexpr uint32_t kHeadSize = 102;
constexpr uint8_t kSequenceEnd = 0xFF;
constexpr uint8_t kClosingPage = 10;
// The text offsets that the loader resolves, in the order it resolves them.
constexpr uint32_t kTextFields[] = {kProductName, kLanguageName, kRegistryKey, kRegistryValue,
                                    kDefaultFolder, kIniFile,  kIniSection,  kIniKey};

// Second flags word: an installation for the current user only (its
// uninstall entry under HKEY_CURRENT_USER); older setups ignore the bit.
constexpr uint32_t kPerUserInstallation = 0x00010000;
// Second flags word: a machine installation's shortcuts go to the all-users
// Start menu and desktop on the NT family; older setups ignore the bit and
// make them in the running user's.
constexpr uint32_t kAllUsersShortcuts = 0x00020000;

// First flags word.
constexpr uint16_t kSimpleSpaceRule = 0x01;
constexpr uint16_t kFolderChangeable = 0x02;
constexpr uint16_t kWriteFolderToRegistry = 0x04;
constexpr uint16_t kWriteFolderToIni = 0x08;
constexpr uint16_t kUninstallerOverExisting = 0x10;
constexpr uint16_t kRegisterUninstallEntry = 0x20;
constexpr uint16_t kOfferDocuments = 0x40;
constexpr uint16_t kOfferLaunch = 0x80;
}  // namespace language

// Preview marker (5179).
constexpr uint32_t kPreviewMarkerSize = 4;

}  // namespace tarnix

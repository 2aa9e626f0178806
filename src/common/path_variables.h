// Path variables ("#Windows#", "#InstallDir#", ...) in texts from the Package.
#pragma once

#include <cstddef>

#include "common/setup_state.h"

namespace tarnix {

constexpr size_t kExpansionWorkSize = 65500;

// Shell special folders (CSIDL numbers) that the setup uses.
namespace csidl {
constexpr int kPrograms = 2;
constexpr int kPersonal = 5;
constexpr int kStartup = 7;
constexpr int kStartMenu = 11;
constexpr int kDesktopDirectory = 16;
constexpr int kFonts = 20;
constexpr int kAppData = 26;
constexpr int kCommonStartMenu = 22;
constexpr int kCommonPrograms = 23;
constexpr int kCommonStartup = 24;
constexpr int kCommonDesktopDirectory = 25;
constexpr int kLocalAppData = 28;
}  // namespace csidl

// Expands the variables of source into destination (which may be source
// itself). Without a destination or with capacity 0 nothing is written.
// Returns the length of the whole expansion, whatever the capacity.
int ExpandPathVariables(SetupState& state, char* destination, const char* source, size_t capacity);

// Expands text into a new block of exactly the needed size (measure, then
// fill); the slot stays empty when no memory is to be had.
void ExpandIntoSlot(SetupState& state, const char* text, MemSlot* out);

// The path of a special folder into buffer (at least 260 bytes).
bool GetSpecialFolderPath(SetupState& state, char* buffer, int csidl_number);

}  // namespace tarnix

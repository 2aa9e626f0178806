// Loading the Package from the setup file into the SetupState.
#pragma once

#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"
#include "package/package_format.h"

namespace tarnix {

// Searches the first 200000 bytes of file for the signature; on success sets
// the first chunk offset. The search window stays in the state's slot.
bool LocatePackage(SetupState& state, FileHandle file);
// The signature's position in a block of bytes that starts at file offset
// kLocatorStart, or -1.
long FindSignature(const uint8_t* window, size_t size);

// Index of the screen-resolution entry for a screen of cx by cy, or -1.
int ChooseScreenEntry(ByteView list, int cx, int cy);

bool LoadPackage(SetupState& state);
void FreePackage(SetupState& state);
void SelectLanguage(SetupState& state, int index);

// Chunk checks: false means the bytes break the layout.
bool CheckLanguageBlock(ByteView block);
bool CheckSettingsBlock(ByteView block);

// Text field of a LanguageBlock (offset field at field), or nullptr when absent.
const char* LanguageField(ByteView block, uint32_t field);
// The current language's block and the fields everyone reads.
ByteView CurrentLanguageBlock(const SetupState& state);
uint16_t LanguageFirstFlags(const SetupState& state);
uint32_t LanguageSecondFlags(const SetupState& state);

}  // namespace tarnix

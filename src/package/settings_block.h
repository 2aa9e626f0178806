// Accessors of the SettingsBlock (window, colours, button bar, page
// templates) and of the BackgroundSettings (title colours and font).
#pragma once

#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"
#include "package/package_format.h"

namespace tarnix {

namespace page_template {
constexpr uint32_t kFlags = 0;
constexpr uint32_t kBodyColour = 4;
constexpr uint32_t kBodyTextColour = 8;
constexpr uint32_t kEditColour = 12;
constexpr uint32_t kSideWidth = 16;
constexpr uint32_t kSideColour = 20;
constexpr uint32_t kSideBitmap = 24;
constexpr uint32_t kHeaderHeight = 28;
constexpr uint32_t kHeaderColour = 32;
constexpr uint32_t kHeaderTextColour = 36;
constexpr uint32_t kHeaderBitmap = 40;
constexpr uint32_t kBodyCount = 44;
constexpr uint32_t kHeaderCount = 46;
constexpr uint32_t kBodyRecords = 48;
constexpr uint32_t kHeaderRecords = 52;
constexpr uint32_t kHeadSize = 56;
constexpr uint32_t kControlRecordSize = 32;
}  // namespace page_template

constexpr uint32_t kUnsetColour = 0xFFFFFFFF;

// The template the program carries for the closing page.
ByteView BuiltInTemplate();

uint32_t SettingsFlags(const SetupState& state);
uint32_t SettingsSecondFlags(const SetupState& state);
uint32_t BackgroundColour(const SetupState& state);
uint32_t GradientColour(const SetupState& state);
int32_t WizardWidth(const SetupState& state);
int32_t WizardHeight(const SetupState& state);
int32_t ButtonBarHeight(const SetupState& state);
uint32_t ButtonBarColour(const SetupState& state);
// The dialog font as the 60 bytes of a LOGFONTA; empty without a block.
ByteView DialogFont(const SetupState& state);
// The button bar's ControlRecords (count records of 32 bytes).
ByteView ButtonRecords(const SetupState& state, uint32_t* count);
// The PageTemplate of page type t, from its start to the end of the block;
// empty when the type has none. Type 10 is always the built-in template.
ByteView TemplateFor(const SetupState& state, int page_type);
// The records of one panel of a template (count records of 32 bytes).
ByteView TemplateRecords(ByteView page, bool header, uint32_t* count);

// BackgroundSettings; defaults when the Package has none.
bool HasBackgroundSettings(const SetupState& state);
uint32_t TitleShadowColour(const SetupState& state);
uint32_t TitleColour(const SetupState& state);
bool TitleRightAligned(const SetupState& state);
ByteView TitleFont(const SetupState& state);

// Layout checks used by the loader.
bool CheckPageTemplate(ByteView page);

}  // namespace tarnix

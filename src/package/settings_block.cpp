/*
 * Reads single values, fonts, page templates and control records out of the settings and
 * background blocks held in the state. Nothing is copied: the views returned point into those
 * blocks or into the constant built-in template, so they must not be used after the block is
 * freed. A page goes through TemplateFor first and its result through TemplateRecords, and each
 * record list is checked against the bytes present before it is handed out.
 */
#include "package/settings_block.h"

namespace tarnix {

namespace {

// Head of the built-in template and its one record: a read-only, multi-line
// rich text control filling the page.
constexpr uint8_t kBuiltIn[] = {
    0x00, 0x00, 0x00, 0x00,  // flags
    0xFF, 0xFF, 0xFF, 0x00,  // body colour white
    0x00, 0x00, 0x00, 0x00,  // body text colour black
    0xFF, 0xFF, 0xFF, 0x00,  // edit colour white
    0x00, 0x00, 0x00, 0x00,  // side width 0
    0xFF, 0xFF, 0xFF, 0xFF,  // side colour unset
    0x00, 0x00, 0x00, 0x00,  // side bitmap
    0x00, 0x00, 0x00, 0x00,  // header height 0
    0xFF, 0xFF, 0xFF, 0xFF,  // header colour unset
    0xFF, 0xFF, 0xFF, 0xFF,  // header text colour unset
    0x00, 0x00, 0x00, 0x00,  // header bitmap
    0x01, 0x00,              // body count 1
    0x00, 0x00,              // header count 0
    0x38, 0x00, 0x00, 0x00,  // body records at 56
    0x00, 0x00, 0x00, 0x00,  // header records
    // Record: type 15, id 100, style 0x50000844, rectangle (8, 8, 0xFFFF, 0xFFFF).
    0x0F, 0x00, 0x64, 0x00, 0x44, 0x08, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
};

ByteView Settings(const SetupState& s) { return s.package.settings.view(); }
ByteView Background(const SetupState& s) { return s.package.background_settings.view(); }

// The view runs to the end of v, not to the end of the template or record list that starts at
// offset, so callers need a count as well.
ByteView Slice(ByteView v, uint32_t offset) {
  if (offset >= v.size) return {};
  return ByteView{v.data + offset, v.size - offset};
}

// Dividing the bytes left avoids the overflow that count times record size could cause, and
// testing offset first keeps the subtraction from wrapping. In the built-in template of 88 bytes,
// records at 56 leave 32 bytes for its one record. A count of 0 passes whatever the offset.
bool RecordsFit(ByteView v, uint32_t offset, uint32_t count) {
  return count == 0 ||
         (offset < v.size && (v.size - offset) / page_template::kControlRecordSize >= count);
}

}  // namespace

ByteView BuiltInTemplate() { return ByteView{kBuiltIn, sizeof kBuiltIn}; }

uint32_t SettingsFlags(const SetupState& s) { return Settings(s).U32Or0(settings::kFlags); }
uint32_t SettingsSecondFlags(const SetupState& s) { return Settings(s).U32Or0(settings::kSecondFlags); }
uint32_t BackgroundColour(const SetupState& s) { return Settings(s).U32Or0(settings::kBackgroundColour); }
uint32_t GradientColour(const SetupState& s) { return Settings(s).U32Or0(settings::kGradientColour); }
int32_t WizardWidth(const SetupState& s) {
  return static_cast<int32_t>(Settings(s).U32Or0(settings::kWizardWidth));
}
int32_t WizardHeight(const SetupState& s) {
  return static_cast<int32_t>(Settings(s).U32Or0(settings::kWizardHeight));
}
int32_t ButtonBarHeight(const SetupState& s) {
  return static_cast<int32_t>(Settings(s).U32Or0(settings::kButtonBarHeight));
}
uint32_t ButtonBarColour(const SetupState& s) {
  ByteView v = Settings(s);
  // Zero is a real colour, black, so a missing block has to give kUnsetColour instead.
  return v.size ? v.U32Or0(settings::kButtonBarColour) : kUnsetColour;
}

ByteView DialogFont(const SetupState& s) {
  ByteView v = Settings(s);
  // The font is handed out whole or not at all; an empty view means there is none.
  if (!v.Has(settings::kDialogFont, kLogFontSize)) return {};
  return ByteView{v.data + settings::kDialogFont, kLogFontSize};
}

ByteView ButtonRecords(const SetupState& s, uint32_t* count) {
  ByteView v = Settings(s);
  *count = v.U32Or0(settings::kButtonCount);
  uint32_t offset = v.U32Or0(settings::kButtonRecords);
  // Count and view are cleared together, so a caller looping up to count never reads past the
  // block.
  if (*count == 0 || !RecordsFit(v, offset, *count)) {
    *count = 0;
    return {};
  }
  return Slice(v, offset);
}

ByteView TemplateFor(const SetupState& s, int page_type) {
  if (page_type == settings::kBuiltInSlot) return BuiltInTemplate();
  // Negative types must be turned away before the cast below makes them huge offsets.
  if (page_type < 0 || page_type >= settings::kBuiltInSlot) return {};
  ByteView v = Settings(s);
  // Slots are four bytes each, so page type 3 is read 12 bytes past kTemplateSlots. An offset of 0
  // marks a page without a template.
  uint32_t offset = v.U32Or0(settings::kTemplateSlots + 4u * static_cast<uint32_t>(page_type));
  return offset == 0 ? ByteView{} : Slice(v, offset);
}

ByteView TemplateRecords(ByteView page, bool header, uint32_t* count) {
  *count = page.U16Or0(header ? page_template::kHeaderCount : page_template::kBodyCount);
  // This offset counts from the start of the page template, not of the settings block, so page
  // must be the view as TemplateFor returns it.
  uint32_t offset = page.U32Or0(header ? page_template::kHeaderRecords : page_template::kBodyRecords);
  if (*count == 0 || !RecordsFit(page, offset, *count)) {
    *count = 0;
    return {};
  }
  return Slice(page, offset);
}

bool CheckPageTemplate(ByteView page) {
  // The head has to be complete before its counts and offsets mean anything; an empty view fails
  // here.
  if (page.size < page_template::kHeadSize) return false;
  return RecordsFit(page, page.U32Or0(page_template::kBodyRecords), page.U16Or0(page_template::kBodyCount)) &&
         RecordsFit(page, page.U32Or0(page_template::kHeaderRecords),
                    page.U16Or0(page_template::kHeaderCount));
}

bool HasBackgroundSettings(const SetupState& s) { return !s.package.background_settings.empty(); }
uint32_t TitleShadowColour(const SetupState& s) { return Background(s).U32Or0(background::kShadowColour); }
uint32_t TitleColour(const SetupState& s) { return Background(s).U32Or0(background::kTitleColour); }
bool TitleRightAligned(const SetupState& s) { return Background(s).U32Or0(background::kAlignment) != 0; }
ByteView TitleFont(const SetupState& s) {
  ByteView v = Background(s);
  // As with the dialog font, a block too short for the whole font gives an empty view.
  if (!v.Has(background::kTitleFont, kLogFontSize)) return {};
  return ByteView{v.data + background::kTitleFont, kLogFontSize};
}

}  // namespace tarnix

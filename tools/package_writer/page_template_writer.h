// Writes PageTemplates and ControlRecords and places them, with the button
// bar's records, in the data area of a settings block.
#pragma once

#include <cstdint>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

constexpr uint32_t kUnset = 0xFFFFFFFF;  // a colour left to the system

// Control type codes of a ControlRecord.
enum ControlType : uint16_t {
  kStaticText = 1,
  kEditBox = 2,
  kPushButton = 3,
  kCheckBox = 4,
  kRadioButton = 5,
  kGroupBox = 6,
  kProgressBar = 12,
  kRichText = 15,
  kTreeView = 16,
  kListBox = 17,
  kComboBox = 18,
};

// Window styles the templates use.
namespace style {
constexpr uint32_t kChild = 0x40000000, kVisible = 0x10000000, kDisabled = 0x08000000;
constexpr uint32_t kVScroll = 0x00200000, kGroup = 0x00020000, kTabStop = 0x00010000;
constexpr uint32_t kMultiLine = 0x4, kAutoVScroll = 0x40, kAutoHScroll = 0x80;
constexpr uint32_t kReadOnly = 0x800, kDisableNoScroll = 0x2000;
constexpr uint32_t kRight = 0x2, kNoPrefix = 0x80, kPathEllipsis = 0x8000;
constexpr uint32_t kDefPushButton = 0x1, kAutoCheckBox = 0x3, kAutoRadioButton = 0x9;
constexpr uint32_t kSmooth = 0x1;            // progress bar
constexpr uint32_t kClientEdge = 0x200;      // extended style
constexpr uint32_t kTreeButtons = 0x1, kTreeLines = 0x2, kTreeLinesAtRoot = 0x4, kTreeNoDrag = 0x10,
                   kTreeShowSelection = 0x20;
constexpr uint32_t kListNotify = 0x1, kListSort = 0x2, kListNoIntegralHeight = 0x100;
constexpr uint32_t kDropDownList = 0x3;      // combo box
}  // namespace style

constexpr uint32_t kRichTextEditLook = 0x1;  // ControlRecord options bit 0

struct ControlInput {
  uint16_t type = 0;
  uint16_t id = 0;
  uint32_t style = 0;
  uint32_t extended_style = 0;
  uint32_t options = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PageTemplateInput {
  uint32_t flags = 0;
  uint32_t body_colour = kUnset;
  uint32_t body_text_colour = kUnset;
  uint32_t edit_colour = kUnset;
  int32_t side_width = 0;
  uint32_t side_colour = kUnset;
  uint32_t side_bitmap = 0;
  int32_t header_height = 0;
  uint32_t header_colour = kUnset;
  uint32_t header_text_colour = kUnset;
  uint32_t header_bitmap = 0;
  std::vector<ControlInput> body;
  std::vector<ControlInput> header;
};

// Template flag bits.
namespace template_flags {
constexpr uint32_t kSideLine = 0x010, kSideCentred = 0x020, kSideFrame = 0x040;
constexpr uint32_t kHeaderLine = 0x100, kHeaderCentred = 0x200, kHeaderFrame = 0x400;
constexpr uint32_t kHeaderRight = 0x800;
}  // namespace template_flags

Bytes BuildControlRecord(const ControlInput& control);
// The 56-byte head, the body records right after it, then the header records.
Bytes BuildPageTemplate(const PageTemplateInput& page);

// Appends the button bar's records to the data area and points the settings
// block's button count and offset at them.
void SetButtonBar(SettingsInput& settings, const std::vector<ControlInput>& buttons);
// Appends the template to the data area and points slot page_type at it.
void SetPageTemplate(SettingsInput& settings, int page_type, const PageTemplateInput& page);

}  // namespace package_writer

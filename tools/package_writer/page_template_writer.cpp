#include "package_writer/page_template_writer.h"

namespace package_writer {

namespace {
constexpr uint32_t kDataAreaStart = 170;
constexpr uint32_t kTemplateHead = 56;
constexpr uint32_t kRecordSize = 32;

uint32_t NextDataOffset(const SettingsInput& settings) {
  return kDataAreaStart + static_cast<uint32_t>(settings.data_area.size());
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
}  // namespace

Bytes BuildControlRecord(const ControlInput& c) {
  Bytes b;
  Put16(b, c.type);
  Put16(b, c.id);
  Put32(b, c.style);
  Put32(b, c.extended_style);
  Put32(b, c.options);
  Put32(b, static_cast<uint32_t>(c.left));
  Put32(b, static_cast<uint32_t>(c.top));
  Put32(b, static_cast<uint32_t>(c.right));
  Put32(b, static_cast<uint32_t>(c.bottom));
  return b;
}

Bytes BuildPageTemplate(const PageTemplateInput& p) {
  Bytes b;
  Put32(b, p.flags);
  Put32(b, p.body_colour);
  Put32(b, p.body_text_colour);
  Put32(b, p.edit_colour);
  Put32(b, static_cast<uint32_t>(p.side_width));
  Put32(b, p.side_colour);
  Put32(b, p.side_bitmap);
  Put32(b, static_cast<uint32_t>(p.header_height));
  Put32(b, p.header_colour);
  Put32(b, p.header_text_colour);
  Put32(b, p.header_bitmap);
  Put16(b, static_cast<uint16_t>(p.body.size()));
  Put16(b, static_cast<uint16_t>(p.header.size()));
  uint32_t body_at = kTemplateHead;
  uint32_t header_at = body_at + kRecordSize * static_cast<uint32_t>(p.body.size());
  Put32(b, p.body.empty() ? 0 : body_at);
  Put32(b, p.header.empty() ? 0 : header_at);
  for (const ControlInput& c : p.body) Append(b, BuildControlRecord(c));
  for (const ControlInput& c : p.header) Append(b, BuildControlRecord(c));
  return b;
}

void SetButtonBar(SettingsInput& settings, const std::vector<ControlInput>& buttons) {
  settings.button_records = NextDataOffset(settings);
  settings.button_count = static_cast<uint32_t>(buttons.size());
  for (const ControlInput& c : buttons) Append(settings.data_area, BuildControlRecord(c));
}

void SetPageTemplate(SettingsInput& settings, int page_type, const PageTemplateInput& page) {
  if (page_type < 0 || page_type > 9) return;  // slot 10 belongs to the program
  settings.template_slots[page_type] = NextDataOffset(settings);
  Append(settings.data_area, BuildPageTemplate(page));
}

}  // namespace package_writer

// Page templates and control records read out of an arbitrary settings
// block: every slot, both panels, the button bar, with the counts the block
// claims as well as the counts that fit.
#include <initializer_list>

#include "common/setup_state.h"
#include "package/settings_block.h"
#include "wizard/page_template.h"

using namespace tarnix;

namespace {

void ReadRecords(ByteView records, uint32_t count, int w, int h, int bar) {
  ControlRecord r{};
  for (uint32_t i = 0; i <= count; ++i) {
    if (!ReadControlRecord(records, i, &r)) continue;
    (void)ControlClassName(r.type, true);
    (void)ControlClassName(r.type, false);
    (void)ControlRectangle(r, w, h, bar);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetupState state;
  if (!state.package.settings.Alloc(size)) return 0;
  for (size_t i = 0; i < size; ++i) state.package.settings.data()[i] = data[i];
  int w = WizardWidth(state), h = WizardHeight(state), bar = ButtonBarHeight(state);

  uint32_t count = 0;
  ReadRecords(ButtonRecords(state, &count), count, w, h, bar);
  for (int type = -1; type <= 11; ++type) {
    ByteView page = TemplateFor(state, type);
    (void)CheckPageTemplate(page);
    TemplateHead head{};
    if (ReadTemplateHead(page, &head))
      (void)ComputePanelLayout(w, h, bar, head.side_width, head.header_height);
    for (bool header : {false, true}) {
      ReadRecords(TemplateRecords(page, header, &count), count, w, h, bar);
      // The raw count and offset, as a careless reader would take them.
      uint32_t claimed = page.U16Or0(header ? page_template::kHeaderCount : page_template::kBodyCount);
      uint32_t offset = page.U32Or0(header ? page_template::kHeaderRecords : page_template::kBodyRecords);
      ByteView from = offset < page.size ? ByteView{page.data + offset, page.size - offset} : ByteView{};
      ReadRecords(from, claimed, w, h, bar);
    }
  }
  return 0;
}

// The choices chunk as a hostile Package may carry it, then the rules,
// texts and the record of the choices over whatever it accepted.
#include <cstddef>
#include <cstdint>

#include "engine/choice_record.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "package/choices_chunk.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ChoiceState choices;
  if (!ReadChoicesChunk(ByteView{data, size}, &choices.catalog)) return 0;
  const ChoiceCatalog& k = choices.catalog;
  static SetupState state;
  state.choices = &choices;
  InitChoices(state);
  for (int i = 0; i < k.components.count; ++i) {
    choices.components = ToggleNode(k.components, choices.components, i);
    (void)MatchingType(k, choices.components);
    (void)NodeDepth(k.components, i);
  }
  for (int i = 0; i < k.tasks.count; ++i) choices.tasks = ToggleNode(k.tasks, choices.tasks, i);
  for (int t = 0; t < k.type_count; ++t) (void)TypeChoice(k, t);
  for (uint32_t i = 0; i < k.binding_count + 2; ++i) {
    (void)ItemChosen(state, i);
    for (int w = 0; w < 4; ++w) (void)BindingChosen(state, i, w);
  }
  for (uint32_t i = 0; i < k.entry_binding_count + 2; ++i) (void)SystemEntryChosen(state, i);
  char summary[512] = {};
  AppendChoiceSummary(state, summary, sizeof summary);
  char bad[64];
  uint32_t mask = 0;
  (void)ApplyNameList(k.components, "main,!help\\samples,x", &mask, bad, sizeof bad);
  // The record of these choices reads back and applies; so does whatever
  // record the same bytes make, as damaged uninstall data may hold it.
  MemSlot bytes;
  ChoiceRecord record;
  if (BuildChoiceRecord(choices, &bytes) &&
      (!ReadChoiceRecord(bytes.view(), &record) || !ApplyChoiceRecord(choices, record)))
    __builtin_trap();
  if (ReadChoiceRecord(ByteView{data, size}, &record)) (void)ApplyChoiceRecord(choices, record);
  return 0;
}

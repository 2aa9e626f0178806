#include "package_writer/choices_writer.h"

namespace package_writer {

namespace {

void PutNodes(Bytes& out, const std::vector<ChoiceNodeInput>& nodes) {
  out.push_back(static_cast<uint8_t>(nodes.size()));
  for (const ChoiceNodeInput& n : nodes) {
    out.push_back(n.parent);
    out.push_back(n.flags);
    Put32(out, n.size);
    PutText(out, n.name);
    PutText(out, n.description);
  }
}

}  // namespace

Bytes BuildChoicesChunk(const ChoicesInput& choices) {
  Bytes out;
  Put16(out, 1);  // layout
  Put16(out, 0);  // flags
  PutNodes(out, choices.components);
  out.push_back(static_cast<uint8_t>(choices.types.size()));
  for (const SetupTypeInput& t : choices.types) {
    Put32(out, t.components);
    PutText(out, t.name);
    PutText(out, t.description);
  }
  PutNodes(out, choices.tasks);
  PutText(out, choices.start_menu_folder);
  Put32(out, static_cast<uint32_t>(choices.bindings.size()));
  for (const ItemBindingInput& b : choices.bindings) {
    out.push_back(b.component);
    out.push_back(b.menu_task);
    out.push_back(b.desktop_task);
    out.push_back(b.launch_task);
  }
  Put32(out, static_cast<uint32_t>(choices.entry_bindings.size()));
  for (const EntryBindingInput& b : choices.entry_bindings) {
    out.push_back(b.component);
    out.push_back(b.task);
  }
  return out;
}

}  // namespace package_writer

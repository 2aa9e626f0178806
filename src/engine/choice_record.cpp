#include "engine/choice_record.h"

#include <cstring>

#include "common/text.h"
#include "engine/choice_rules.h"

namespace tarnix {

namespace {

constexpr size_t kMaxCounted = 0xFFFF;

size_t ListLength(const ChoiceTree& tree, uint32_t mask) {
  size_t n = 0;
  for (int i = 0; i < tree.count; ++i)
    n += std::strlen(tree.nodes[i].name) + (IsChosen(mask, i) ? 0 : 1) + (i > 0 ? 1 : 0);
  return n;
}

uint8_t* PutCounted(uint8_t* at, const char* text, size_t n) {
  PutU16(at, static_cast<uint16_t>(n));
  if (n > 0) std::memcpy(at + 2, text, n);
  return at + 2 + n;
}

uint8_t* PutList(uint8_t* at, const ChoiceTree& tree, uint32_t mask, size_t length) {
  PutU16(at, static_cast<uint16_t>(length));
  at += 2;
  for (int i = 0; i < tree.count; ++i) {
    if (i > 0) *at++ = ',';
    if (!IsChosen(mask, i)) *at++ = '!';
    size_t n = std::strlen(tree.nodes[i].name);
    std::memcpy(at, tree.nodes[i].name, n);
    at += n;
  }
  return at;
}

bool ReadCounted(ByteView b, size_t* pos, RecordText* out) {
  uint16_t n;
  if (!b.U16(*pos, &n) || !b.Has(*pos + 2, n)) return false;
  out->data = reinterpret_cast<const char*>(b.data + *pos + 2);
  out->size = n;
  *pos += 2 + size_t{n};
  return true;
}

// The nodes a list names, and of them the chosen ones.
struct NamedNodes {
  uint32_t named = 0;
  uint32_t chosen = 0;
};

NamedNodes FindNamed(const ChoiceTree& tree, RecordText list) {
  NamedNodes r;
  size_t i = 0;
  while (i < list.size) {
    size_t start = i;
    while (i < list.size && list.data[i] != ',') ++i;
    size_t end = i++;
    bool cleared = start < end && list.data[start] == '!';
    if (cleared) ++start;
    int node = FindNode(tree, list.data + start, end - start);
    if (node < 0) continue;
    r.named |= ChoiceBit(node);
    if (!cleared) r.chosen |= ChoiceBit(node);
  }
  return r;
}

// Whether an exclusive sibling of node i is among the chosen.
bool SiblingOptionChosen(const ChoiceTree& tree, uint32_t chosen, int i) {
  const ChoiceNode& n = tree.nodes[i];
  if (!(n.flags & choice_flag::kExclusive)) return false;
  for (int s = 0; s < tree.count; ++s)
    if (s != i && IsChosen(chosen, s) && tree.nodes[s].parent == n.parent &&
        (tree.nodes[s].flags & choice_flag::kExclusive))
      return true;
  return false;
}

// The nodes whose own default is on, whatever their parents' is.
uint32_t OnByDefault(const ChoiceTree& tree) {
  uint32_t mask = 0;
  for (int i = 0; i < tree.count; ++i)
    if (tree.nodes[i].flags & choice_flag::kOnByDefault) mask |= ChoiceBit(i);
  return mask;
}

// Below a chosen parent only: named nodes as remembered, the others as fresh
// says, but not as a second option beside a remembered one.
uint32_t Merge(const ChoiceTree& tree, RecordText list, uint32_t fresh) {
  NamedNodes r = FindNamed(tree, list);
  uint32_t mask = 0;
  for (int i = 0; i < tree.count; ++i) {
    int parent = tree.nodes[i].parent;
    if (parent != kNoChoice && !IsChosen(mask, parent)) continue;
    bool on = IsChosen(r.named, i) ? IsChosen(r.chosen, i)
                                   : IsChosen(fresh, i) && !SiblingOptionChosen(tree, r.chosen, i);
    if (on) mask |= ChoiceBit(i);
  }
  return NormalizeChoice(tree, mask);
}

}  // namespace

bool BuildChoiceRecord(const ChoiceState& choices, MemSlot* out) {
  const ChoiceCatalog& k = choices.catalog;
  if (!k.present) return false;
  int t = MatchingType(k, choices.components);
  const char* type = t < 0 ? "" : k.types[t].name;
  const char* group = HasStartMenuFolder(k) ? choices.group : "";
  size_t components = ListLength(k.components, choices.components);
  size_t tasks = ListLength(k.tasks, choices.tasks);
  size_t type_length = std::strlen(type), group_length = std::strlen(group);
  if (components > kMaxCounted || tasks > kMaxCounted || type_length > kMaxCounted) return false;
  if (!out->Alloc(4 + 8 + components + tasks + type_length + group_length)) return false;
  uint8_t* at = out->data();
  PutU16(at, kChoiceRecordLayout);
  PutU16(at + 2, HasStartMenuFolder(k) && choices.no_group ? kRecordNoGroup : 0);
  at = PutList(at + 4, k.components, choices.components, components);
  at = PutCounted(at, type, type_length);
  at = PutList(at, k.tasks, choices.tasks, tasks);
  PutCounted(at, group, group_length);
  return true;
}

bool ReadChoiceRecord(ByteView body, ChoiceRecord* out) {
  *out = ChoiceRecord{};
  uint16_t layout = 0;
  size_t pos = 4;
  if (!body.U16(0, &layout) || layout == 0 || !body.U16(2, &out->flags)) return false;
  return ReadCounted(body, &pos, &out->components) && ReadCounted(body, &pos, &out->type) &&
         ReadCounted(body, &pos, &out->tasks) && ReadCounted(body, &pos, &out->group);
}

bool ApplyChoiceRecord(ChoiceState& choices, const ChoiceRecord& record) {
  const ChoiceCatalog& k = choices.catalog;
  if (!k.present) return false;
  int t = record.type.size > 0 ? FindType(k, record.type.data, record.type.size) : -1;
  uint32_t fresh = t >= 0 ? TypeChoice(k, t) : OnByDefault(k.components);
  choices.components = Merge(k.components, record.components, fresh);
  choices.tasks = Merge(k.tasks, record.tasks, OnByDefault(k.tasks));
  if (!HasStartMenuFolder(k)) return true;
  char group[kPathCapacity];
  if (record.group.size > 0 && CopyTextN(group, sizeof group, record.group.data, record.group.size) &&
      IsValidGroupName(group))
    CopyText(choices.group, sizeof choices.group, group);
  if (record.flags & kRecordNoGroup) choices.no_group = true;
  return true;
}

}  // namespace tarnix

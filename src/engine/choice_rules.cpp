#include "engine/choice_rules.h"

#include <cstring>

#include "common/path_names.h"
#include "engine/disk_space.h"
#include "package/file_list.h"
#include "package/choices_chunk.h"

namespace tarnix {

namespace {

bool Has(const ChoiceNode& n, uint8_t flag) { return (n.flags & flag) != 0; }

// Whether node d lies below node a.
bool IsBelow(const ChoiceTree& tree, int d, int a) {
  for (int p = tree.nodes[d].parent; p != kNoChoice; p = tree.nodes[p].parent)
    if (p == a) return true;
  return false;
}

uint32_t ValidBits(const ChoiceTree& tree) {
  return tree.count >= 32 ? 0xFFFFFFFFu : (1u << tree.count) - 1;
}

// Clears the exclusive siblings of node i with everything below them.
uint32_t ClearSiblingOptions(const ChoiceTree& tree, uint32_t mask, int i) {
  const ChoiceNode& n = tree.nodes[i];
  if (!Has(n, choice_flag::kExclusive)) return mask;
  for (int s = 0; s < tree.count; ++s) {
    const ChoiceNode& o = tree.nodes[s];
    if (s == i || o.parent != n.parent || !Has(o, choice_flag::kExclusive)) continue;
    mask &= ~ChoiceBit(s);
  }
  return mask;
}

// The option a chosen parent gets when none of its options is chosen: the
// first one on by default, else the first one.
int DefaultOption(const ChoiceTree& tree, int parent) {
  int first = -1;
  for (int c = parent + 1; c < tree.count; ++c) {
    const ChoiceNode& n = tree.nodes[c];
    if (n.parent != parent || !Has(n, choice_flag::kExclusive)) continue;
    if (Has(n, choice_flag::kOnByDefault)) return c;
    if (first < 0) first = c;
  }
  return first;
}

bool NameIs(const char* node, const char* name, size_t length) {
  size_t n = 0;
  while (node[n] != '\0') ++n;
  return n == length && EqualsNoCaseN(node, name, length);
}

}  // namespace

uint32_t NormalizeChoice(const ChoiceTree& tree, uint32_t mask) {
  const int count = tree.count;
  mask &= ValidBits(tree);
  for (int i = 0; i < count; ++i)
    if (Has(tree.nodes[i], choice_flag::kFixed)) mask |= ChoiceBit(i);
  // Parents come before their children, so one pass from the end carries a
  // choice up to the top.
  for (int i = count - 1; i >= 0; --i)
    if (IsChosen(mask, i) && tree.nodes[i].parent != kNoChoice) mask |= ChoiceBit(tree.nodes[i].parent);
  // Of chosen options the first stays.
  for (int i = 0; i < count; ++i)
    if (IsChosen(mask, i)) mask = ClearSiblingOptions(tree, mask, i) | ChoiceBit(i);
  // A chosen parent has one of its options chosen.
  for (int p = 0; p < count; ++p) {
    if (!IsChosen(mask, p)) continue;
    int option = DefaultOption(tree, p);
    if (option < 0) continue;
    bool any = false;
    for (int c = p + 1; c < count; ++c)
      any = any || (tree.nodes[c].parent == p && Has(tree.nodes[c], choice_flag::kExclusive) && IsChosen(mask, c));
    if (!any) mask |= ChoiceBit(option);
  }
  // Nothing stays chosen below a node that is not.
  for (int i = 0; i < count; ++i) {
    int p = tree.nodes[i].parent;
    if (p != kNoChoice && !IsChosen(mask, p)) mask &= ~ChoiceBit(i);
  }
  return mask;
}

uint32_t DefaultChoice(const ChoiceTree& tree) {
  // A node on by default below one that is not stays off with it.
  uint32_t mask = 0;
  for (int i = 0; i < tree.count; ++i) {
    int p = tree.nodes[i].parent;
    if (Has(tree.nodes[i], choice_flag::kOnByDefault) && (p == kNoChoice || IsChosen(mask, p))) mask |= ChoiceBit(i);
  }
  return NormalizeChoice(tree, mask);
}

uint32_t ChooseNode(const ChoiceTree& tree, uint32_t mask, int i) {
  if (i < 0 || i >= tree.count) return mask;
  for (int a = i; a != kNoChoice; a = tree.nodes[a].parent)
    mask = ClearSiblingOptions(tree, mask, a) | ChoiceBit(a);
  if (!IsChosen(mask, i)) return mask;
  for (int d = i + 1; d < tree.count; ++d)
    if (IsBelow(tree, d, i) && Has(tree.nodes[d], choice_flag::kOnByDefault) &&
        !Has(tree.nodes[d], choice_flag::kExclusive))
      mask |= ChoiceBit(d);
  return NormalizeChoice(tree, mask);
}

uint32_t ClearNode(const ChoiceTree& tree, uint32_t mask, int i) {
  if (i < 0 || i >= tree.count) return mask;
  const ChoiceNode& n = tree.nodes[i];
  if (Has(n, choice_flag::kFixed)) return mask;
  // An option is left by choosing another one.
  if (Has(n, choice_flag::kExclusive) && n.parent != kNoChoice && IsChosen(mask, n.parent)) return mask;
  mask &= ~ChoiceBit(i);
  for (int d = i + 1; d < tree.count; ++d)
    if (IsBelow(tree, d, i)) mask &= ~ChoiceBit(d);
  return NormalizeChoice(tree, mask);
}

uint32_t ToggleNode(const ChoiceTree& tree, uint32_t mask, int i) {
  return IsChosen(mask, i) ? ClearNode(tree, mask, i) : ChooseNode(tree, mask, i);
}

int NodeDepth(const ChoiceTree& tree, int i) {
  int depth = 0;
  if (i < 0 || i >= tree.count) return 0;
  for (int p = tree.nodes[i].parent; p != kNoChoice && depth < kMaxChoiceNodes; p = tree.nodes[p].parent)
    ++depth;
  return depth;
}

uint32_t TypeChoice(const ChoiceCatalog& catalog, int t) {
  if (t < 0 || t >= catalog.type_count) return NormalizeChoice(catalog.components, 0);
  return NormalizeChoice(catalog.components, catalog.types[t].components);
}

int MatchingType(const ChoiceCatalog& catalog, uint32_t components) {
  uint32_t chosen = NormalizeChoice(catalog.components, components);
  for (int t = 0; t < catalog.type_count; ++t)
    if (TypeChoice(catalog, t) == chosen) return t;
  return -1;
}

int FindNode(const ChoiceTree& tree, const char* name, size_t length) {
  for (int i = 0; i < tree.count; ++i)
    if (NameIs(tree.nodes[i].name, name, length)) return i;
  return -1;
}

int FindType(const ChoiceCatalog& catalog, const char* name, size_t length) {
  for (int t = 0; t < catalog.type_count; ++t)
    if (NameIs(catalog.types[t].name, name, length)) return t;
  return -1;
}

bool ApplyNameList(const ChoiceTree& tree, const char* list, uint32_t* mask, char* bad,
                   size_t bad_capacity) {
  const char* p = list;
  for (;;) {
    while (*p == ' ') ++p;
    if (*p == '\0') return true;
    bool clear = *p == '!';
    if (clear) ++p;
    const char* start = p;
    while (*p != '\0' && *p != ',') ++p;
    const char* end = p;
    while (end > start && end[-1] == ' ') --end;
    size_t length = static_cast<size_t>(end - start);
    int node = FindNode(tree, start, length);
    if (node < 0) {
      CopyTextN(bad, bad_capacity, start, length);
      return false;
    }
    *mask = clear ? ClearNode(tree, *mask, node) : ChooseNode(tree, *mask, node);
    if (*p == ',') ++p;
  }
}

// A folder named for a device ("aux", "nul.txt") cannot be made: the
// shortcuts would fail while the installation says it succeeded.
bool IsValidGroupName(const char* name) {
  if (name == nullptr) return false;
  size_t n = std::strlen(name);
  return ArePlainComponents(name, n) && !HoldsDeviceName(name, n);
}

void InitChoices(SetupState& state) {
  if (state.choices == nullptr) return;
  ChoiceState& c = *state.choices;
  c.components = DefaultChoice(c.catalog.components);
  c.tasks = DefaultChoice(c.catalog.tasks);
  CopyText(c.group, sizeof c.group, HasStartMenuFolder(c.catalog) ? c.catalog.start_menu_folder : "");
  c.no_group = false;
}

uint32_t ChosenComponents(const SetupState& state) {
  return state.choices ? state.choices->components : 0xFFFFFFFFu;
}

bool ItemChosen(const SetupState& state, uint32_t index) {
  if (state.choices == nullptr) return true;
  const ChoiceCatalog& k = state.choices->catalog;
  if (!k.present || index >= k.binding_count) return true;
  uint8_t component = k.bindings[index * kBindingSize + binding::kComponent];
  return component == kNoChoice || IsChosen(state.choices->components, component);
}

bool BindingChosen(const SetupState& state, uint32_t index, int which) {
  if (state.choices == nullptr) return true;
  const ChoiceCatalog& k = state.choices->catalog;
  if (!k.present || index >= k.binding_count || which < 0 || which >= static_cast<int>(kBindingSize))
    return true;
  uint8_t task = k.bindings[index * kBindingSize + static_cast<uint32_t>(which)];
  return task == kNoChoice || IsChosen(state.choices->tasks, task);
}

bool SystemEntryChosen(const SetupState& state, uint32_t index) {
  if (state.choices == nullptr) return true;
  const ChoiceCatalog& k = state.choices->catalog;
  if (!k.present || index >= k.entry_binding_count) return true;
  const uint8_t* b = k.entry_bindings + index * kEntryBindingSize;
  return (b[0] == kNoChoice || IsChosen(state.choices->components, b[0])) &&
         (b[1] == kNoChoice || IsChosen(state.choices->tasks, b[1]));
}

uint64_t ComponentBytes(SetupState& state, uint32_t components, uint64_t cluster) {
  const ChoiceCatalog* k = state.choices ? &state.choices->catalog : nullptr;
  uint64_t sum = 0;
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
    if (it.flags() & (item::kOnSourceMedium | item::kFolderItem)) continue;
    uint8_t c = k && k->present && i < k->binding_count ? k->bindings[i * kBindingSize + binding::kComponent]
                                                          : kNoChoice;
    if (c == kNoChoice || IsChosen(components, c)) sum += RoundedSize(it.size(), cluster);
  }
  return sum;
}

uint32_t CountChosenItems(SetupState& state) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < state.item_count; ++i)
    if (ItemChosen(state, i)) ++n;
  return n;
}

}  // namespace tarnix

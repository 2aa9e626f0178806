// The rules of choosing components and tasks: fixed nodes stay chosen, a
// chosen node has its parent chosen, exclusive siblings are options of which
// one is chosen, a setup type is a set of components; and which items, shortcuts
// and launches the choices keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/choice_state.h"
#include "common/setup_state.h"
#include "package/choices_chunk.h"

namespace tarnix {

inline uint32_t ChoiceBit(int i) { return i >= 0 && i < kMaxChoiceNodes ? 1u << i : 0; }
inline bool IsChosen(uint32_t mask, int i) { return (mask & ChoiceBit(i)) != 0; }

// The selection made whole: fixed nodes on, the parents of chosen nodes on,
// one option of each chosen parent's exclusive children, nothing below a
// node that is off.
uint32_t NormalizeChoice(const ChoiceTree& tree, uint32_t mask);
// The nodes on by default, made whole.
uint32_t DefaultChoice(const ChoiceTree& tree);
// Chooses node i with its parents and its children that are on by default;
// an exclusive node clears its sibling options.
uint32_t ChooseNode(const ChoiceTree& tree, uint32_t mask, int i);
// Clears node i and everything below it; a fixed node, or the chosen option
// of a chosen parent, stays.
uint32_t ClearNode(const ChoiceTree& tree, uint32_t mask, int i);
uint32_t ToggleNode(const ChoiceTree& tree, uint32_t mask, int i);
// Number of ancestors of node i.
int NodeDepth(const ChoiceTree& tree, int i);

// The components of setup type t, made whole.
uint32_t TypeChoice(const ChoiceCatalog& catalog, int t);
// The first type whose components are exactly the selection; -1 for none.
int MatchingType(const ChoiceCatalog& catalog, uint32_t components);

// Index of the node or type of that name (any letter case); -1 for none.
int FindNode(const ChoiceTree& tree, const char* name, size_t length);
int FindType(const ChoiceCatalog& catalog, const char* name, size_t length);

// Applies "a,b\c,!d" to *mask in order: a name chooses its node, "!name"
// clears it. False at an unknown name, copied into bad.
bool ApplyNameList(const ChoiceTree& tree, const char* list, uint32_t* mask, char* bad,
                   size_t bad_capacity);

// A folder name below Programs that stays there, of names the uninstaller
// accepts (see common/path_names.h): no drive, no leading or trailing
// backslash, no "." or ".." part, none of < > : " / | ? *, no trailing dot
// or space.
bool IsValidGroupName(const char* name);

// The choices the Package starts with.
void InitChoices(SetupState& state);

// Whether FileItem index of the list belongs to the chosen components. Every
// item of a Package without choices, and every unbound item, is chosen.
bool ItemChosen(const SetupState& state, uint32_t index);
// Whether a shortcut or launch (binding::kMenuTask ...) of FileItem index is
// kept by the chosen tasks.
bool BindingChosen(const SetupState& state, uint32_t index, int which);
// The chosen components; all of them in a program without choices.
uint32_t ChosenComponents(const SetupState& state);
// Whether registry value or environment entry index of chunk 6130 belongs
// to the chosen components and tasks.
bool SystemEntryChosen(const SetupState& state, uint32_t index);
// Bytes the items of the components take, each rounded to whole clusters.
uint64_t ComponentBytes(SetupState& state, uint32_t components, uint64_t cluster);
// Number of chosen items.
uint32_t CountChosenItems(SetupState& state);

}  // namespace tarnix

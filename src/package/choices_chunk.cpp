#include "package/choices_chunk.h"

#include <new>

namespace tarnix {

namespace {

class Cursor {
 public:
  explicit Cursor(ByteView v) : v_(v) {}
  bool U8(uint8_t* out) { return v_.U8(at_, out) && Skip(1); }
  bool U16(uint16_t* out) { return v_.U16(at_, out) && Skip(2); }
  bool U32(uint32_t* out) { return v_.U32(at_, out) && Skip(4); }
  bool Text(const char** out) {
    ptrdiff_t n = v_.TextLength(at_);
    if (n < 0) return false;
    *out = v_.TextAt(at_);
    return Skip(static_cast<size_t>(n) + 1);
  }
  bool Bytes(size_t n, const uint8_t** out) {
    if (!v_.Has(at_, n)) return false;
    *out = v_.data + at_;
    return Skip(n);
  }

 private:
  bool Skip(size_t n) {
    at_ += n;
    return true;
  }
  ByteView v_;
  size_t at_ = 0;
};

uint32_t MaskOf(int count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

bool ReadTree(Cursor& c, ChoiceTree* tree) {
  uint8_t count = 0;
  if (!c.U8(&count) || count > kMaxChoiceNodes) return false;
  tree->count = count;
  for (int i = 0; i < count; ++i) {
    ChoiceNode& n = tree->nodes[i];
    if (!c.U8(&n.parent) || !c.U8(&n.flags) || !c.U32(&n.size) || !c.Text(&n.name) ||
        !c.Text(&n.description))
      return false;
    // A parent after its child could make a loop of parents.
    if (n.parent != kNoChoice && n.parent >= i) return false;
    if (*n.name == '\0') return false;
  }
  return true;
}

bool BindingFits(uint8_t index, int count) { return index == kNoChoice || index < count; }

bool ReadAll(ByteView chunk, ChoiceCatalog* k) {
  Cursor c(chunk);
  uint16_t layout = 0, flags = 0;
  if (!c.U16(&layout) || layout != kChoicesLayout || !c.U16(&flags)) return false;
  if (!ReadTree(c, &k->components)) return false;
  uint8_t types = 0;
  if (!c.U8(&types) || types > kMaxSetupTypes) return false;
  k->type_count = types;
  for (int i = 0; i < types; ++i) {
    SetupType& t = k->types[i];
    if (!c.U32(&t.components) || !c.Text(&t.name) || !c.Text(&t.description)) return false;
    if (t.components & ~MaskOf(k->components.count)) return false;
  }
  if (!ReadTree(c, &k->tasks) || !c.Text(&k->start_menu_folder)) return false;
  if (!c.U32(&k->binding_count) || k->binding_count > chunk.size / kBindingSize ||
      !c.Bytes(size_t{k->binding_count} * kBindingSize, &k->bindings))
    return false;
  for (uint32_t i = 0; i < k->binding_count; ++i) {
    const uint8_t* b = k->bindings + i * kBindingSize;
    if (!BindingFits(b[binding::kComponent], k->components.count) ||
        !BindingFits(b[binding::kMenuTask], k->tasks.count) ||
        !BindingFits(b[binding::kDesktopTask], k->tasks.count) ||
        !BindingFits(b[binding::kLaunchTask], k->tasks.count))
      return false;
  }
  if (!c.U32(&k->entry_binding_count) || k->entry_binding_count > chunk.size / kEntryBindingSize ||
      !c.Bytes(size_t{k->entry_binding_count} * kEntryBindingSize, &k->entry_bindings))
    return false;
  for (uint32_t i = 0; i < k->entry_binding_count; ++i) {
    const uint8_t* b = k->entry_bindings + i * kEntryBindingSize;
    if (!BindingFits(b[0], k->components.count) || !BindingFits(b[1], k->tasks.count)) return false;
  }
  return true;
}

}  // namespace

// In place: the catalog holds nothing to destroy, and no temporary is copied.
void ClearChoicesCatalog(ChoiceCatalog* catalog) { new (catalog) ChoiceCatalog(); }

bool ReadChoicesChunk(ByteView chunk, ChoiceCatalog* catalog) {
  ClearChoicesCatalog(catalog);
  if (!ReadAll(chunk, catalog)) {
    ClearChoicesCatalog(catalog);
    return false;
  }
  catalog->present = true;
  return true;
}

}  // namespace tarnix

#include "common/mem_slot.h"

#include <cstdlib>
#ifdef _WIN32
#include <malloc.h>
#endif

namespace tarnix {

namespace {
void CompactHeap() {
#ifdef _WIN32
  _heapmin();
#endif
}
}  // namespace

namespace {

void* Allocate(size_t bytes, bool zeroed) { return zeroed ? std::calloc(bytes, 1) : std::malloc(bytes); }

}  // namespace

bool MemSlot::Alloc(size_t size) { return Take(size, true); }

bool MemSlot::AllocForWriting(size_t size) { return Take(size, false); }

bool MemSlot::Take(size_t size, bool zeroed) {
  Free();
  // A zero-sized block still gets a real allocation so that "empty" keeps
  // meaning "nothing loaded".
  size_t bytes = size == 0 ? 1 : size;
  void* p = Allocate(bytes, zeroed);
  if (p == nullptr) {
    CompactHeap();
    p = Allocate(bytes, zeroed);
  }
  if (p == nullptr) return false;
  data_ = static_cast<uint8_t*>(p);
  size_ = size;
  return true;
}

void MemSlot::Free() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace tarnix

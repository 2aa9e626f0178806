// MemSlot: a pointer that owns one heap block or is empty.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

class MemSlot {
 public:
  MemSlot() = default;
  ~MemSlot() { Free(); }
  MemSlot(const MemSlot&) = delete;
  MemSlot& operator=(const MemSlot&) = delete;
  MemSlot(MemSlot&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  MemSlot& operator=(MemSlot&& other) noexcept {
    if (this != &other) {
      Free();
      data_ = other.data_;
      size_ = other.size_;
      other.data_ = nullptr;
      other.size_ = 0;
    }
    return *this;
  }

  // Allocates size bytes, zero-filled, into the slot (freeing what it held).
  // Retries once after asking the heap to give back free memory. False leaves
  // the slot empty.
  [[nodiscard]] bool Alloc(size_t size);
  // The same without the zeros, for memory that is written before it is
  // read (a read or a decoder's output): zeroing a block the heap hands out
  // again costs a pass over it.
  [[nodiscard]] bool AllocForWriting(size_t size);
  void Free();

  bool empty() const { return data_ == nullptr; }
  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  char* text() { return reinterpret_cast<char*>(data_); }
  const char* text() const { return reinterpret_cast<const char*>(data_); }
  ByteView view() const { return ByteView{data_, size_}; }

 private:
  bool Take(size_t size, bool zeroed);
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tarnix

// Owners for GDI objects and device contexts, and scoped selections into a
// context that put the previous object back.
#pragma once

#include <windows.h>

#include "common/win32_handles.h"

namespace tarnix {

template <typename T>
struct GdiObjectTraits {
  using Handle = T;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteObject(h); }
};
struct MemoryDcTraits {
  using Handle = HDC;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteDC(h); }
};
struct GlobalMemoryTraits {
  using Handle = HGLOBAL;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { GlobalFree(h); }
};

using UniqueBrush = Unique<GdiObjectTraits<HBRUSH>>;
using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;
using UniquePalette = Unique<GdiObjectTraits<HPALETTE>>;
using UniqueMemoryDc = Unique<MemoryDcTraits>;
using UniqueGlobal = Unique<GlobalMemoryTraits>;

// Selects an object into a context for the owner's lifetime; a missing
// object selects nothing.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc) {
    if (dc_ && object) previous_ = SelectObject(dc_, object);
  }
  ~ScopedSelection() {
    if (previous_) SelectObject(dc_, previous_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

// Selects and realises a palette in the foreground; the previous one goes
// back as a background palette.
class ScopedPalette {
 public:
  ScopedPalette(HDC dc, HPALETTE palette) : dc_(dc) {
    if (dc_ && palette) {
      previous_ = SelectPalette(dc_, palette, FALSE);
      RealizePalette(dc_);
    }
  }
  ~ScopedPalette() {
    if (previous_) SelectPalette(dc_, previous_, TRUE);
  }
  ScopedPalette(const ScopedPalette&) = delete;
  ScopedPalette& operator=(const ScopedPalette&) = delete;

 private:
  HDC dc_;
  HPALETTE previous_ = nullptr;
};

}  // namespace tarnix

// Which surface a meter's last frame went to, and how that surface stood
// afterwards. The same surface, bitmap and change count mean that its pixels
// are still that frame's, so the next frame need only repaint what changed.
#pragma once
#include <cstdint>

#include "platform/surface.h"

struct DrawnSurface {
  const Surface* surface = nullptr;  // null: no frame drawn yet
  std::uint64_t bitmap = 0;          // the selected bitmap's generation
  std::uint64_t changes = 0;         // the surface's change count

  bool operator==(const DrawnSurface&) const = default;
};

inline DrawnSurface DrawnSurfaceOf(const Surface& surface) {
  return DrawnSurface{&surface, surface.SelectedBitmap()->Generation(), surface.Changes()};
}

#include "res/bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "res/bitmap_art.h"

namespace {

const BitmapArt* FindArt(int id) {
  for (const auto group : {StatusIconArt(), IndicatorArt(), CycleTimeArt(), NameArt()})
    for (const BitmapArt& art : group)
      if (art.id == id) return &art;
  return nullptr;
}

std::array<int, 29> CollectIds() {
  std::array<int, 29> ids{};
  std::size_t n = 0;
  for (const auto group : {StatusIconArt(), IndicatorArt(), CycleTimeArt(), NameArt()})
    for (const BitmapArt& art : group)
      if (n < ids.size()) ids[n++] = art.id;
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

bool PaintBitmapArt(const BitmapArt& art, Bitmap& out) {
  out.Release();
  if (art.rows.empty()) return false;
  const std::size_t width = std::strlen(art.rows[0]);
  Bitmap painted(static_cast<int>(width), static_cast<int>(art.rows.size()));
  for (std::size_t y = 0; y < art.rows.size(); ++y) {
    const char* row = art.rows[y];
    if (std::strlen(row) != width) return false;
    for (std::size_t x = 0; x < width; ++x) {
      const auto entry = std::find_if(art.palette.begin(), art.palette.end(),
                                      [&](const ArtColor& c) { return c.key == row[x]; });
      if (entry == art.palette.end()) return false;
      painted.SetPixel(static_cast<int>(x), static_cast<int>(y), entry->color);
    }
  }
  out = std::move(painted);
  return true;
}

bool LoadResourceBitmap(int id, Bitmap& out) {
  const BitmapArt* art = FindArt(id);
  if (art == nullptr) return false;
  Bitmap loaded;
  if (!PaintBitmapArt(*art, loaded)) return false;
  out = std::move(loaded);
  return true;
}

std::span<const int> ResourceBitmapIds() {
  static const std::array<int, 29> ids = CollectIds();
  return ids;
}

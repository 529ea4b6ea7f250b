/*
 * Finds bitmaps by id in four groups of text art and paints them pixel by pixel. Loading goes from
 * the id to its art, through the painter into a temporary bitmap, and reaches the caller's bitmap
 * once the whole picture has succeeded. The sprites are filled and released by walking one table
 * that pairs ids with members, so both passes cover the same set.
 */
#include "res/bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "res/bitmap_art.h"

namespace {

// The groups are searched in order and the first match wins. The loop copies spans, not art, so
// the returned pointer refers to the group's own entry and stays good after the loop.
const BitmapArt* FindArt(int id) {
  for (const auto group : {StatusIconArt(), IndicatorArt(), CycleTimeArt(), NameArt()})
    for (const BitmapArt& art : group)
      if (art.id == id) return &art;
  return nullptr;
}

// The array's size is the limit: ids past the 29th are dropped, and with fewer the unused places
// would stay in the list as zeros.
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
  // The first row sets the width that every other row must match.
  const std::size_t width = std::strlen(art.rows[0]);
  // Painting goes into a local bitmap, so a bad row or character found halfway leaves out empty
  // instead of half painted.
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
  // PaintBitmapArt empties its target before it checks anything, so it gets a temporary here; that
  // is what keeps out untouched on failure.
  Bitmap loaded;
  if (!PaintBitmapArt(*art, loaded)) return false;
  out = std::move(loaded);
  return true;
}

std::span<const int> ResourceBitmapIds() {
  // Collected and sorted on the first call, then kept for the program's life, so the returned span
  // stays valid.
  static const std::array<int, 29> ids = CollectIds();
  return ids;
}

// The slots point into s, so they are good only while that object lives. The activity pictures
// take six consecutive ids; the digits take theirs from a table, where the index is the digit
// shown.
std::array<SpriteSlot, 29> SpriteSlots(Sprites& s) {
  return {{
      {IDB_INTRO_BANNER, &s.introBanner},
      {IDB_TITLE, &s.title},
      {IDB_BLOCK_STYLE, &s.blockStyle},
      {IDB_COLUMN_STYLE, &s.columnStyle},
      {IDB_FLOATING_STYLE, &s.floatingStyle},
      {IDB_SIGNATURE, &s.signature},
      {IDB_TOPMOST_ON, &s.topmostOn},
      {IDB_TOPMOST_OFF, &s.topmostOff},
      {IDB_FIXED_ICON, &s.fixedIcon},
      {IDB_SILENCE, &s.silence},
      {IDB_CLICK_THROUGH_ON, &s.clickThroughOn},
      {IDB_CLICK_THROUGH_OFF, &s.clickThroughOff},
      {IDB_ACTIVITY_BRIGHTEST, &s.activity[0]},
      {IDB_ACTIVITY_BRIGHTEST + 1, &s.activity[1]},
      {IDB_ACTIVITY_BRIGHTEST + 2, &s.activity[2]},
      {IDB_ACTIVITY_BRIGHTEST + 3, &s.activity[3]},
      {IDB_ACTIVITY_BRIGHTEST + 4, &s.activity[4]},
      {IDB_ACTIVITY_BRIGHTEST + 5, &s.activity[5]},
      {IDB_CYCLE_TIME_FRAME, &s.cycleTimeFrame},
      {kDigitBitmapIds[0], &s.digits[0]},
      {kDigitBitmapIds[1], &s.digits[1]},
      {kDigitBitmapIds[2], &s.digits[2]},
      {kDigitBitmapIds[3], &s.digits[3]},
      {kDigitBitmapIds[4], &s.digits[4]},
      {kDigitBitmapIds[5], &s.digits[5]},
      {kDigitBitmapIds[6], &s.digits[6]},
      {kDigitBitmapIds[7], &s.digits[7]},
      {kDigitBitmapIds[8], &s.digits[8]},
      {kDigitBitmapIds[9], &s.digits[9]},
  }};
}

// A slot whose id can't be loaded keeps the bitmap it had.
void LoadSprites(Sprites& sprites) {
  for (const SpriteSlot& slot : SpriteSlots(sprites)) LoadResourceBitmap(slot.id, *slot.bitmap);
}

void ReleaseSprites(Sprites& sprites) {
  for (const SpriteSlot& slot : SpriteSlots(sprites)) slot.bitmap->Release();
}

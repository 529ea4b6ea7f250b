// Off-screen drawing in plain C++: 24-bit RGB bitmaps, a memory surface that
// draws into whichever bitmap is selected, and the font that can be selected
// into it. No display is needed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

class PixelFont;

// Rows top-down, three bytes a pixel in the order red, green, blue, no padding.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height);
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  Bitmap(Bitmap&&) noexcept = default;
  Bitmap& operator=(Bitmap&&) noexcept = default;

  // Gives the bitmap a new size; the content is undefined afterwards.
  void Create(int width, int height);
  // The same, all black, for a size that may not fit in memory: without the
  // memory it returns false and leaves the bitmap empty.
  bool TryCreate(int width, int height);
  // Releases the pixels; the bitmap is empty afterwards.
  void Release();
  bool Empty() const { return width_ == 0 || height_ == 0; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 3; }
  std::uint8_t* Data() { return pixels_.get(); }
  const std::uint8_t* Data() const { return pixels_.get(); }

  COLORREF Pixel(int x, int y) const;  // 0 outside the bitmap
  void SetPixel(int x, int y, COLORREF color);  // ignored outside

  // Unique to this bitmap's pixels since they were last made or released,
  // among all bitmaps: a drawer that keeps what it drew can tell that the
  // pixels are no longer those.
  std::uint64_t Generation() const { return generation_; }

 private:
  std::uint64_t generation_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<std::uint8_t[]> pixels_;
};

class Font {
 public:
  Font() = default;
  // Cell height and average width in pixels; the face is the built-in pixel font.
  void Create(int height, int width);
  void Release() { face_ = nullptr; }
  bool Empty() const { return face_ == nullptr; }
  const PixelFont* Face() const { return face_; }

 private:
  const PixelFont* face_ = nullptr;
};

// A memory drawing surface. It draws into the selected bitmap; a new surface
// holds a 1 x 1 stock bitmap of its own, which Select hands back as the
// displaced bitmap, like every other displaced object.
class Surface {
 public:
  Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  Bitmap* Select(Bitmap* bitmap);
  Font* Select(Font* font);
  // Back to the surface's own 1 x 1 bitmap, so that the one it held may go.
  void SelectStockBitmap() { Select(&stock_bitmap_); }

  Bitmap* SelectedBitmap() const { return bitmap_; }
  Font* SelectedFont() const { return font_; }
  int Width() const { return bitmap_->Width(); }
  int Height() const { return bitmap_->Height(); }

  // Every pixel with left <= x < right and top <= y < bottom, clipped to the
  // surface. Leaves the colour as the text background colour.
  void FillSolidRect(const Rect& rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);

  // Copies cx x cy pixels from (sx, sy) of the source to (x, y) here, clipped to both.
  void BitBlt(int x, int y, int cx, int cy, const Surface& source, int sx, int sy);

  COLORREF SetTextColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  COLORREF TextColor() const { return text_color_; }
  COLORREF BkColor() const { return bk_color_; }
  // Opaque text in the selected font: each character cell is filled with the
  // background colour, then its glyph is drawn in the text colour.
  void TextOut(int x, int y, std::string_view text);

  COLORREF Pixel(int x, int y) const { return bitmap_->Pixel(x, y); }

  // Where this surface has drawn since the damage was last cleared, clipped
  // to the bitmap, as a few rectangles that may overlap: the whole bitmap
  // after another bitmap was selected. Lets a presenter copy only what
  // changed; writes straight into a bitmap are not seen.
  const std::vector<Rect>& Damage() const { return damage_; }
  void ClearDamage() { damage_.clear(); }
  // Grows with every drawing that reached the bitmap and every bitmap selected:
  // the same count twice means that nothing was drawn here in between.
  std::uint64_t Changes() const { return changes_; }

 private:
  void AddDamage(int left, int top, int right, int bottom);

  Bitmap stock_bitmap_;
  Font stock_font_;
  Bitmap* bitmap_;
  Font* font_;
  COLORREF text_color_ = 0x000000;
  COLORREF bk_color_ = 0xFFFFFF;
  std::vector<Rect> damage_;
  std::uint64_t changes_ = 0;
};

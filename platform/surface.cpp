#include "platform/surface.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

#include "platform/pixel_font.h"

namespace {

// A rectangle already clipped to a bitmap: empty when left >= right or top >= bottom.
struct Span {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

// Clips in 64 bits so that rectangles reaching past the int range cannot wrap.
Span ClipToBitmap(long long left, long long top, long long right, long long bottom, const Bitmap& bitmap) {
  return {static_cast<int>(std::clamp<long long>(left, 0, bitmap.Width())),
          static_cast<int>(std::clamp<long long>(top, 0, bitmap.Height())),
          static_cast<int>(std::clamp<long long>(right, 0, bitmap.Width())),
          static_cast<int>(std::clamp<long long>(bottom, 0, bitmap.Height()))};
}

// Eight pixels of one colour: 24 bytes, a whole number of pixels, so that
// any run of bytes at a pixel boundary can be copied from it in 8-byte words.
struct ColorPattern {
  std::uint8_t bytes[24];
  explicit ColorPattern(COLORREF color) {
    for (int i = 0; i < 24; i += 3) {
      bytes[i] = RedOf(color);
      bytes[i + 1] = GreenOf(color);
      bytes[i + 2] = BlueOf(color);
    }
  }
  void WriteRow(std::uint8_t* row, std::size_t n) const {
    std::size_t i = 0;
    for (; i + 24 <= n; i += 24) std::memcpy(row + i, bytes, 24);
    // What is left is shorter than the pattern and starts at its beginning.
    std::size_t k = 0;
    for (; i + k + 8 <= n; k += 8) std::memcpy(row + i + k, bytes + k, 8);
    for (; i + k < n; ++k) row[i + k] = bytes[k];
  }
};

// Narrow rows, like the meter's cells, are written word by word; a wide gray
// is a memset, any other wide colour is written once and copied row by row.
constexpr std::size_t kWideRowBytes = 256;

// Fills one clipped span.
void FillSpan(Bitmap& bitmap, const Span& span, COLORREF color) {
  if (span.Empty()) return;
  const std::uint8_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
  const std::size_t rowBytes = static_cast<std::size_t>(span.right - span.left) * 3;
  const std::size_t stride = static_cast<std::size_t>(bitmap.Stride());
  std::uint8_t* first = bitmap.Data() + static_cast<std::size_t>(span.top) * stride + span.left * 3;
  const int rows = span.bottom - span.top;
  const ColorPattern pattern(color);
  if (rowBytes < kWideRowBytes) {
    for (int y = 0; y < rows; ++y) pattern.WriteRow(first + y * stride, rowBytes);
    return;
  }
  if (r == g && g == b) {
    if (rowBytes == stride) {
      std::memset(first, r, rowBytes * static_cast<std::size_t>(rows));
      return;
    }
    for (int y = 0; y < rows; ++y) std::memset(first + y * stride, r, rowBytes);
    return;
  }
  pattern.WriteRow(first, rowBytes);
  for (int y = 1; y < rows; ++y) std::memcpy(first + y * stride, first, rowBytes);
}

}  // namespace

namespace {
std::atomic<std::uint64_t> g_nextBitmapGeneration{1};

// Fresh memory costs a page fault per 4 KiB page at its first touch: tens of
// microseconds each on a virtual machine, a quarter of a second for a 4K
// screen's surface. In 2 MiB pages it is a few dozen faults.
void PreferLargePages(std::uint8_t* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
  // Only advice: where the system has no large pages the pixels work as they are.
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

std::size_t PixelBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}
}  // namespace

Bitmap::Bitmap(int width, int height) { Create(width, height); }

Bitmap::Bitmap(const Bitmap& other) { *this = other; }

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this == &other) return *this;
  Create(other.width_, other.height_);
  if (!Empty()) std::memcpy(pixels_.get(), other.pixels_.get(), PixelBytes(width_, height_));
  return *this;
}

void Bitmap::Create(int width, int height) {
  generation_ = g_nextBitmapGeneration.fetch_add(1, std::memory_order_relaxed);
  if (width <= 0 || height <= 0) width = height = 0;
  pixels_.reset();
  width_ = height_ = 0;
  if (width == 0) return;
  pixels_ = std::make_unique<std::uint8_t[]>(PixelBytes(width, height));
  width_ = width;
  height_ = height;
}

bool Bitmap::TryCreate(int width, int height) {
  Release();
  if (width <= 0 || height <= 0) return true;
  const std::size_t bytes = PixelBytes(width, height);
  pixels_.reset(new (std::nothrow) std::uint8_t[bytes]);
  if (pixels_ == nullptr) return false;
  PreferLargePages(pixels_.get(), bytes);
  std::memset(pixels_.get(), 0, bytes);
  width_ = width;
  height_ = height;
  return true;
}

void Bitmap::Release() {
  generation_ = g_nextBitmapGeneration.fetch_add(1, std::memory_order_relaxed);
  width_ = height_ = 0;
  pixels_.reset();
}

COLORREF Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* p = pixels_.get() + static_cast<std::size_t>(y) * Stride() + x * 3;
  return MakeColor(p[0], p[1], p[2]);
}

void Bitmap::SetPixel(int x, int y, COLORREF color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = pixels_.get() + static_cast<std::size_t>(y) * Stride() + x * 3;
  p[0] = RedOf(color);
  p[1] = GreenOf(color);
  p[2] = BlueOf(color);
}

// There is one face; the requested cell size is that of the built-in font.
void Font::Create(int, int) { face_ = &SmallPixelFont(); }

Surface::Surface() : bitmap_(&stock_bitmap_), font_(&stock_font_) {
  stock_bitmap_.Create(1, 1);
}

// Selecting nothing fails and leaves the selection as it was, so a surface
// always has a bitmap to draw into.
Bitmap* Surface::Select(Bitmap* bitmap) {
  if (bitmap == nullptr) return nullptr;
  damage_.clear();
  AddDamage(0, 0, bitmap->Width(), bitmap->Height());
  return std::exchange(bitmap_, bitmap);
}
Font* Surface::Select(Font* font) {
  if (font == nullptr) return nullptr;
  return std::exchange(font_, font);
}
// Beyond this many rectangles the damage becomes their bounding box: more
// copying for the presenter, but no list that grows without end.
constexpr std::size_t kMaxDamageRects = 32;

void Surface::AddDamage(int left, int top, int right, int bottom) {
  if (left >= right || top >= bottom) return;
  ++changes_;
  const Rect added{left, top, right, bottom};
  const auto contains = [](const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
  };
  for (Rect& r : damage_) {
    if (contains(r, added)) return;
    // A column drawn cell after cell stays one rectangle.
    if (r.left == added.left && r.right == added.right && added.top <= r.bottom && added.bottom >= r.top) {
      r.top = std::min(r.top, added.top);
      r.bottom = std::max(r.bottom, added.bottom);
      return;
    }
  }
  damage_.erase(std::remove_if(damage_.begin(), damage_.end(), [&](const Rect& r) { return contains(added, r); }),
                damage_.end());
  damage_.push_back(added);
  if (damage_.size() <= kMaxDamageRects) return;
  Rect bounds = damage_.front();
  for (const Rect& r : damage_) {
    bounds.left = std::min(bounds.left, r.left);
    bounds.top = std::min(bounds.top, r.top);
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  damage_.assign(1, bounds);
}

void Surface::FillSolidRect(const Rect& rect, COLORREF color) {
  bk_color_ = color;
  const Span span = ClipToBitmap(rect.left, rect.top, rect.right, rect.bottom, *bitmap_);
  FillSpan(*bitmap_, span, color);
  AddDamage(span.left, span.top, span.right, span.bottom);
}

void Surface::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  FillSolidRect(Rect{x, y, static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + cx, INT_MIN, INT_MAX)),
                     static_cast<int>(std::clamp<long long>(static_cast<long long>(y) + cy, INT_MIN, INT_MAX))},
                color);
}

void Surface::BitBlt(int x, int y, int cx, int cy, const Surface& source, int sx, int sy) {
  const Bitmap& from = *source.bitmap_;
  Bitmap& to = *bitmap_;
  long long dx = x, dy = y, srcX = sx, srcY = sy, w = cx, h = cy;
  // Whatever lies outside either surface is dropped on both sides alike.
  const auto clipStart = [](long long& a, long long& b, long long& extent) {
    const long long cut = std::max({0LL, -a, -b});
    a += cut;
    b += cut;
    extent -= cut;
  };
  clipStart(dx, srcX, w);
  clipStart(dy, srcY, h);
  w = std::min({w, static_cast<long long>(to.Width()) - dx, static_cast<long long>(from.Width()) - srcX});
  h = std::min({h, static_cast<long long>(to.Height()) - dy, static_cast<long long>(from.Height()) - srcY});
  if (w <= 0 || h <= 0) return;
  AddDamage(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dx + w), static_cast<int>(dy + h));

  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  const auto copyRow = [&](long long row) {
    const std::uint8_t* src = from.Data() + (srcY + row) * from.Stride() + srcX * 3;
    std::uint8_t* dst = to.Data() + (dy + row) * to.Stride() + dx * 3;
    std::memmove(dst, src, rowBytes);  // the same bitmap may be on both sides
  };
  // Within one bitmap, a copy downwards must start at the bottom row so that
  // no source row is overwritten before it is read.
  if (&from == &to && dy > srcY) {
    for (long long row = h - 1; row >= 0; --row) copyRow(row);
  } else {
    for (long long row = 0; row < h; ++row) copyRow(row);
  }
}

COLORREF Surface::SetTextColor(COLORREF color) { return std::exchange(text_color_, color); }
COLORREF Surface::SetBkColor(COLORREF color) { return std::exchange(bk_color_, color); }

void Surface::TextOut(int x, int y, std::string_view text) {
  const PixelFont& face = font_->Face() != nullptr ? *font_->Face() : SmallPixelFont();
  const int cellWidth = face.CellWidth();
  const int cellHeight = face.CellHeight();
  const std::uint8_t ink[3] = {RedOf(text_color_), GreenOf(text_color_), BlueOf(text_color_)};
  const std::uint8_t paper[3] = {RedOf(bk_color_), GreenOf(bk_color_), BlueOf(bk_color_)};
  const long long width = bitmap_->Width(), height = bitmap_->Height();
  long long cellX = x;
  for (const char c : text) {
    const PixelFont::Glyph& glyph = face.GlyphOf(c);
    // Each pixel of the cell is either ink or background: one pass, clipped.
    for (int row = 0; row < cellHeight; ++row) {
      const long long py = static_cast<long long>(y) + row;
      if (py < 0 || py >= height) continue;
      for (int col = 0; col < cellWidth; ++col) {
        const long long px = cellX + col;
        if (px < 0 || px >= width) continue;
        const std::uint8_t* color = (glyph[row] >> col) & 1u ? ink : paper;
        std::memcpy(bitmap_->Data() + py * bitmap_->Stride() + px * 3, color, 3);
      }
    }
    cellX += cellWidth;
  }
  const Span drawn = ClipToBitmap(x, y, cellX, static_cast<long long>(y) + cellHeight, *bitmap_);
  AddDamage(drawn.left, drawn.top, drawn.right, drawn.bottom);
}

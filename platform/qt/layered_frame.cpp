#include "platform/qt/layered_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/surface.h"

namespace {

// Makes image a size x Format_RGB32 image of its own, keeping its pixels when
// it already is one. Returns true when it was made afresh.
bool Prepare(QImage& image, QSize size) {
  if (image.size() == size && image.format() == QImage::Format_RGB32) {
    image.detach();
    return false;
  }
  image = QImage(size, QImage::Format_RGB32);
  return true;
}

// Row by row, each pixel written in place and compared on the way, so that
// the changed rows come at no extra pass. formRow(y, out) writes row y and
// returns non-zero when any pixel differed from what out held.
template <typename FormRow>
ChangedRows WriteRows(QImage& image, QSize size, FormRow formRow) {
  size = size.expandedTo(QSize(0, 0));
  const bool fresh = Prepare(image, size);
  ChangedRows changed;
  for (int y = 0; y < size.height(); ++y) {
    if (formRow(y, reinterpret_cast<QRgb*>(image.scanLine(y))) == 0 && !fresh) continue;
    if (changed.Empty()) changed.first = y;
    changed.end = y + 1;
  }
  return changed;
}

// Three bytes red, green, blue into 0xFFRRGGBB, handed to take(x, pixel) in
// order. All but the last pixel of a row are read as four bytes (the fourth
// belongs to the next pixel): one load and a byte swap instead of three loads
// and shifts.
template <typename Take>
void FormPixels(const std::uint8_t* in, int n, Take take) {
  int x = 0;
  for (; x + 1 < n; ++x) {
    std::uint32_t v;
    std::memcpy(&v, in + 3 * x, 4);
    take(x, 0xFF000000u | (__builtin_bswap32(v) >> 8));
  }
  for (; x < n; ++x) take(x, qRgb(in[3 * x], in[3 * x + 1], in[3 * x + 2]));
}

// Converts a row into out; non-zero when any pixel differed from what out held.
QRgb ConvertRgb(const std::uint8_t* in, int n, QRgb* out) {
  QRgb differs = 0;
  FormPixels(in, n, [&](int x, QRgb pixel) {
    differs |= out[x] ^ pixel;
    out[x] = pixel;
  });
  return differs;
}

// The pixels x with first <= x <= last; none when first > last.
struct Columns {
  int first = 0;
  int last = -1;
};

// As ConvertRgb, telling which pixels differed from what out held: the first
// and the last of them.
Columns ConvertRgbColumns(const std::uint8_t* in, int n, QRgb* out) {
  Columns differed;
  FormPixels(in, n, [&](int x, QRgb pixel) {
    if (out[x] != pixel) {
      if (differed.first > differed.last) differed.first = x;
      differed.last = x;
    }
    out[x] = pixel;
  });
  return differed;
}

QRgb Fill(QRgb* out, int n, QRgb pixel) {
  QRgb differs = 0;
  for (int x = 0; x < n; ++x) {
    differs |= out[x] ^ pixel;
    out[x] = pixel;
  }
  return differs;
}

}  // namespace

QImage CopySurfacePixels(const Surface& source, Size size) {
  QImage image;
  UpdateFromSurface(image, source, size);
  return image;
}

ChangedRows UpdateFromSurface(QImage& image, const Surface& source, Size size) {
  const Bitmap* bitmap = source.SelectedBitmap();
  const int bitmapWidth = bitmap != nullptr ? bitmap->Width() : 0;
  const int bitmapHeight = bitmap != nullptr ? bitmap->Height() : 0;
  const int width = std::max(size.cx, 0);
  const int copied = std::min(width, bitmapWidth);
  return WriteRows(image, QSize(size.cx, size.cy), [&](int y, QRgb* out) {
    if (y >= bitmapHeight) return Fill(out, width, qRgb(0, 0, 0));
    const std::uint8_t* in = bitmap->Data() + static_cast<std::size_t>(y) * bitmap->Stride();
    // What lies beyond the bitmap is black.
    return ConvertRgb(in, copied, out) | Fill(out + copied, width - copied, qRgb(0, 0, 0));
  });
}

std::vector<QRect> UpdateDamageFromSurface(QImage& image, const Surface& source) {
  std::vector<QRect> changed;
  const Bitmap* bitmap = source.SelectedBitmap();
  if (bitmap == nullptr || image.isNull()) return changed;
  image.detach();
  const QRect within = image.rect() & QRect(0, 0, bitmap->Width(), bitmap->Height());
  for (const Rect& damaged : source.Damage()) {
    const QRect area = QRect(QPoint(damaged.left, damaged.top), QPoint(damaged.right - 1, damaged.bottom - 1)) & within;
    if (area.isEmpty()) continue;
    // Only the columns that changed go to the display: a frame under a
    // steady sound changes the activity indicator in a strip as wide as the
    // meter.
    int first = -1, last = -1;
    Columns columns{area.width(), -1};
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const std::uint8_t* in = bitmap->Data() + static_cast<std::size_t>(y) * bitmap->Stride() + area.left() * 3;
      const Columns row = ConvertRgbColumns(in, area.width(), reinterpret_cast<QRgb*>(image.scanLine(y)) + area.left());
      if (row.first > row.last) continue;
      if (first < 0) first = y;
      last = y;
      columns = {std::min(columns.first, row.first), std::max(columns.last, row.last)};
    }
    if (first >= 0)
      changed.emplace_back(area.left() + columns.first, first, columns.last - columns.first + 1, last - first + 1);
  }
  return changed;
}

ChangedRows UpdateFromImage(QImage& image, const QImage& source) {
  const int width = source.width();
  return WriteRows(image, source.size(), [&](int y, QRgb* out) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb differs = 0;
    for (int x = 0; x < width; ++x) {
      differs |= out[x] ^ in[x];
      out[x] = in[x];
    }
    return differs;
  });
}

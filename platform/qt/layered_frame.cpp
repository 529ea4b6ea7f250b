#include "platform/qt/layered_frame.h"

#include <algorithm>

#include "platform/surface.h"

QImage CopySurfacePixels(const Surface& source, Size size) {
  QImage image(std::max(size.cx, 0), std::max(size.cy, 0), QImage::Format_RGB32);
  image.fill(Qt::black);
  const Bitmap* bitmap = source.SelectedBitmap();
  if (bitmap == nullptr || bitmap->Empty()) return image;
  const int width = std::min(image.width(), bitmap->Width());
  const int height = std::min(image.height(), bitmap->Height());
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = bitmap->Data() + static_cast<std::size_t>(y) * bitmap->Stride();
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
  }
  return image;
}

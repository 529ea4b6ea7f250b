#include "platform/qt/color_key_shape.h"

#include <algorithm>

namespace {
// Format_RGB32 keeps 0xff in the unused byte; only the colour counts.
constexpr QRgb kColorBits = 0x00ffffff;
}  // namespace

bool ColorKeyShape::ReadRow(const QImage& picture, int y) {
  const auto* pixels = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
  const int width = picture.width();
  const QRgb key = key_ & kColorBits;
  scratch_.clear();
  for (int x = 0; x < width;) {
    while (x < width && (pixels[x] & kColorBits) == key) ++x;
    if (x == width) break;
    const int begin = x;
    while (x < width && (pixels[x] & kColorBits) != key) ++x;
    scratch_.push_back(begin);
    scratch_.push_back(x);
  }
  std::vector<int>& row = runs_[static_cast<std::size_t>(y)];
  if (row == scratch_) return false;
  row.swap(scratch_);
  return true;
}

bool ColorKeyShape::Update(const QImage& picture, QRgb key, ChangedRows changed) {
  int first = std::max(changed.first, 0);
  int end = std::min(changed.end, picture.height());
  const bool afresh = !inForce_ || picture.size() != size_ || key != key_;
  if (afresh) {
    inForce_ = true;
    size_ = picture.size();
    key_ = key;
    runs_.resize(static_cast<std::size_t>(std::max(size_.height(), 0)));
    first = 0;
    end = size_.height();
  }
  bool shapeChanged = afresh;
  for (int y = first; y < end; ++y) shapeChanged |= ReadRow(picture, y);
  return shapeChanged;
}

QRegion ColorKeyShape::Region() const {
  // Rows with the same runs make one band of rectangles, bands top to bottom
  // and rectangles left to right: the order a region keeps its rectangles in,
  // so that it takes them as they are.
  std::vector<QRect> rects;
  const int height = static_cast<int>(runs_.size());
  for (int top = 0; top < height;) {
    const std::vector<int>& band = runs_[static_cast<std::size_t>(top)];
    int bottom = top + 1;
    while (bottom < height && runs_[static_cast<std::size_t>(bottom)] == band) ++bottom;
    for (std::size_t i = 0; i + 1 < band.size(); i += 2)
      rects.emplace_back(band[i], top, band[i + 1] - band[i], bottom - top);
    top = bottom;
  }
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

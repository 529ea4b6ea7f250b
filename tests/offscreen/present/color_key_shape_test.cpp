// The colour-keyed window's shape kept from frame to frame: after any run of
// pictures it holds exactly the pixels that are not the key colour, reads only
// the rows it is told changed unless the picture's size or the key changed,
// and says whether the shape changed.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <random>
#include <string>

#include "platform/qt/color_key_shape.h"

namespace {

constexpr QRgb kKey = qRgb(0, 0, 0);

// Where the region differs from the picture's pixels that are not key, or "".
// The cut-out, the window less the region, is checked too: it is what the
// window host derives from the shape.
std::string Mismatch(const QRegion& region, const QImage& picture, QRgb key) {
  const QRegion cutOut = QRegion(picture.rect()) - region;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const bool shown = picture.pixel(x, y) != key;
      if (region.contains(QPoint(x, y)) != shown || cutOut.contains(QPoint(x, y)) == shown)
        return std::to_string(x) + "," + std::to_string(y);
    }
  if (!picture.rect().contains(region.boundingRect()) && !region.isEmpty()) return "region beyond the picture";
  return "";
}

bool SameArea(const QRegion& a, const QRegion& b) { return a.xored(b).isEmpty(); }

// Paints rows [first, end) with random spans of key and of two other colours,
// so that rows repeat now and then and runs touch the edges.
void Scribble(QImage& picture, int first, int end, std::mt19937& random) {
  const QRgb colours[] = {kKey, kKey, qRgb(200, 40, 0), qRgb(1, 0, 0)};
  for (int y = first; y < end; ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width();) {
      const QRgb colour = colours[random() % 4];
      const int length = 1 + static_cast<int>(random() % 9);
      for (int i = 0; i < length && x < picture.width(); ++i) row[x++] = colour;
    }
  }
}

TEST(ColorKeyShape, FollowsEveryPictureFromTheRowsThatChanged) {
  std::mt19937 random(7);
  QImage picture(37, 23, QImage::Format_RGB32);
  picture.fill(kKey);
  ColorKeyShape shape;
  ASSERT_TRUE(shape.Update(picture, kKey, {0, 0})) << "the first update makes a shape";
  EXPECT_TRUE(shape.Region().isEmpty());
  QRegion last = shape.Region();
  for (int frame = 0; frame < 300; ++frame) {
    const int first = static_cast<int>(random() % 23);
    const int end = first + 1 + static_cast<int>(random() % (23 - first));
    // Some frames repaint rows with the same content, or repeat a row above
    // it, so that unchanged and repeating rows both occur.
    if (frame % 5 == 0) {
      // Told of rows that hold what they held.
    } else if (frame % 7 == 0 && first > 0) {
      std::copy_n(picture.constScanLine(first - 1), picture.bytesPerLine(), picture.scanLine(first));
    } else {
      Scribble(picture, first, end, random);
    }
    const bool changed = shape.Update(picture, kKey, {first, end});
    const QRegion region = shape.Region();
    ASSERT_EQ(Mismatch(region, picture, kKey), "") << "frame " << frame;
    ASSERT_EQ(changed, !SameArea(region, last)) << "frame " << frame;
    last = region;
  }
}

TEST(ColorKeyShape, ReadsEveryRowAfterAResetOrANewSizeOrKey) {
  QImage picture(16, 8, QImage::Format_RGB32);
  picture.fill(qRgb(9, 9, 9));
  picture.setPixel(3, 2, kKey);
  ColorKeyShape shape;
  ASSERT_TRUE(shape.Update(picture, kKey, {0, 8}));
  ASSERT_EQ(Mismatch(shape.Region(), picture, kKey), "");

  struct Case {
    const char* what;
    QImage picture;
    QRgb key;
  };
  QImage larger(20, 12, QImage::Format_RGB32);
  larger.fill(kKey);
  larger.setPixel(19, 11, qRgb(9, 9, 9));
  QImage other = picture;
  other.setPixel(5, 6, kKey);  // a change the update is not told of
  const Case cases[] = {
      {"another key", picture, qRgb(9, 9, 9)},
      {"a larger picture", larger, kKey},
      {"the key again", picture, kKey},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(shape.Update(c.picture, c.key, {0, 0})) << c.what;
    EXPECT_EQ(Mismatch(shape.Region(), c.picture, c.key), "") << c.what;
  }
  EXPECT_FALSE(shape.Update(other, kKey, {0, 0})) << "no row changed, nothing is read";
  shape.Reset();
  EXPECT_FALSE(shape.InForce());
  EXPECT_TRUE(shape.Update(other, kKey, {0, 0})) << "after a reset the shape is made afresh";
  EXPECT_EQ(Mismatch(shape.Region(), other, kKey), "");
}

TEST(ColorKeyShape, APictureWithoutKeyIsOneRectangle) {
  QImage picture(300, 150, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  ColorKeyShape shape;
  shape.Update(picture, kKey, {0, 150});
  EXPECT_EQ(shape.Region().rectCount(), 1);
  EXPECT_EQ(shape.Region().boundingRect(), picture.rect());
}

}  // namespace

// The window's picture made from a 24-bit surface and kept from frame to
// frame: every pixel as the surface has it, black beyond the surface, and the
// rows that changed since the last frame reported exactly.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/layered_frame.h"
#include "platform/surface.h"

namespace {

// A surface whose every pixel differs from its neighbours in all three bytes.
struct Pattern {
  explicit Pattern(int width, int height) : bitmap(width, height) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        bitmap.SetPixel(x, y, MakeColor(static_cast<std::uint8_t>(7 * x + y), static_cast<std::uint8_t>(x ^ (3 * y)),
                                        static_cast<std::uint8_t>(255 - x - 5 * y)));
    surface.Select(&bitmap);
  }
  Bitmap bitmap;
  Surface surface;
};

void ExpectShows(const QImage& image, const Pattern& pattern) {
  if (image.isNull()) return;  // nothing to show
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const COLORREF c = pattern.bitmap.Pixel(x, y);  // 0 (black) beyond the bitmap
      ASSERT_EQ(image.pixel(x, y), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
    }
}

TEST(WindowPicture, EveryPixelAsTheSurfaceHasItAndBlackBeyondIt) {
  // Odd widths end rows on a pixel that is read on its own.
  struct Case {
    Size bitmap, shown;
  } cases[] = {{{300, 150}, {300, 150}}, {{7, 5}, {7, 5}}, {{1, 1}, {1, 1}},
               {{5, 3}, {9, 6}},         {{9, 6}, {4, 2}}, {{10, 4}, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bitmap.cx << "x" << c.bitmap.cy << " shown " << c.shown.cx << "x" << c.shown.cy);
    Pattern pattern(c.bitmap.cx, c.bitmap.cy);
    QImage kept;
    const ChangedRows rows = UpdateFromSurface(kept, pattern.surface, c.shown);
    EXPECT_EQ(kept.size(), QSize(c.shown.cx, c.shown.cy));
    ExpectShows(kept, pattern);
    ExpectShows(CopySurfacePixels(pattern.surface, c.shown), pattern);
    // A new picture counts as changed throughout.
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.end, c.shown.cy);
  }
}

TEST(WindowPicture, ReportsExactlyTheRowsThatChanged) {
  Pattern pattern(30, 20);
  QImage kept;
  UpdateFromSurface(kept, pattern.surface, {30, 20});
  const uchar* memory = kept.constBits();

  EXPECT_TRUE(UpdateFromSurface(kept, pattern.surface, {30, 20}).Empty());

  // The last pixel of a row, the first of another: the rows between them too.
  pattern.bitmap.SetPixel(29, 4, pattern.bitmap.Pixel(29, 4) ^ 0x010000);
  pattern.bitmap.SetPixel(0, 11, pattern.bitmap.Pixel(0, 11) ^ 0x000001);
  const ChangedRows rows = UpdateFromSurface(kept, pattern.surface, {30, 20});
  EXPECT_EQ(rows.first, 4);
  EXPECT_EQ(rows.end, 12);
  ExpectShows(kept, pattern);
  EXPECT_EQ(kept.constBits(), memory) << "the picture is kept while its size stays";

  // A picture taken from elsewhere in the same way.
  QImage other = CopySurfacePixels(pattern.surface, {30, 20});
  other.setPixel(3, 17, qRgb(1, 2, 3));
  const ChangedRows fromImage = UpdateFromImage(kept, other);
  EXPECT_EQ(fromImage.first, 17);
  EXPECT_EQ(fromImage.end, 18);
  EXPECT_EQ(kept, other);
}

TEST(WindowPicture, APictureSharedElsewhereIsNotWrittenThrough) {
  Pattern pattern(8, 8);
  QImage kept;
  UpdateFromSurface(kept, pattern.surface, {8, 8});
  const QImage shown = kept;  // e.g. a paint still holding it
  pattern.bitmap.SetPixel(2, 2, 0xFFFFFF);
  UpdateFromSurface(kept, pattern.surface, {8, 8});
  EXPECT_NE(shown.pixel(2, 2), kept.pixel(2, 2));
}

}  // namespace

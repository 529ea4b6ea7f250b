// The window's picture made from a 24-bit surface and kept from frame to
// frame: every pixel as the surface has it, black beyond the surface, and the
// rows that changed since the last frame reported exactly; or only the
// surface's damage read, and the part of it that changed reported.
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

COLORREF ColorOf(QRgb pixel) {
  return MakeColor(static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                   static_cast<std::uint8_t>(qBlue(pixel)));
}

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

TEST(WindowPicture, FromTheDamageReadsOnlyItAndReportsWhatChanged) {
  Pattern pattern(40, 30);
  QImage kept;
  UpdateFromSurface(kept, pattern.surface, {40, 30});
  pattern.surface.ClearDamage();

  // Changed in part: rows 7 to 9 of a 3-wide column drawn over 5 to 12.
  pattern.surface.FillSolidRect(Rect{4, 5, 7, 13}, 0x000000);
  for (int y = 5; y < 13; ++y)
    for (int x = 4; x < 7; ++x)
      if (y < 7 || y > 9) pattern.bitmap.SetPixel(x, y, ColorOf(kept.pixel(x, y)));
  // Changed in a few columns of a wide area: only from the first to the last.
  pattern.surface.FillSolidRect(Rect{8, 14, 38, 18}, 0x000000);
  for (int y = 14; y < 18; ++y)
    for (int x = 8; x < 38; ++x) {
      const bool changes = (y == 15 && x >= 12 && x <= 14) || (y == 16 && x == 30);
      pattern.bitmap.SetPixel(x, y, ColorOf(changes ? ~kept.pixel(x, y) : kept.pixel(x, y)));
    }
  // Drawn over with what it held: damaged, not changed.
  const COLORREF same = pattern.bitmap.Pixel(20, 20);
  pattern.surface.FillSolidRect(Rect{20, 20, 21, 21}, same);
  // Reaching past the picture, which shows only the top-left 30 x 30.
  QImage narrow;
  UpdateFromSurface(narrow, pattern.surface, {30, 30});
  pattern.surface.FillSolidRect(Rect{25, 0, 40, 2}, 0xFFFFFF);
  // Not drawn through the surface, so not damaged: stays as it was.
  const QRgb before = kept.pixel(35, 25);
  pattern.bitmap.SetPixel(35, 25, 0x123456);

  const std::vector<QRect> changed = UpdateDamageFromSurface(kept, pattern.surface);
  ASSERT_EQ(changed.size(), 3u);
  EXPECT_EQ(changed[0], QRect(4, 7, 3, 3));
  EXPECT_EQ(changed[1], QRect(12, 15, 19, 2));
  EXPECT_EQ(changed[2], QRect(25, 0, 15, 2));
  EXPECT_EQ(kept.pixel(35, 25), before);
  pattern.bitmap.SetPixel(35, 25, ColorOf(before));
  ExpectShows(kept, pattern);

  const std::vector<QRect> inNarrow = UpdateDamageFromSurface(narrow, pattern.surface);
  ASSERT_FALSE(inNarrow.empty());
  EXPECT_EQ(inNarrow.back(), QRect(25, 0, 5, 2));
  EXPECT_EQ(narrow.size(), QSize(30, 30));
  ExpectShows(narrow, pattern);
}

}  // namespace

// The resource bitmaps: each is compared pixel for pixel with a picture drawn
// here from the sizes and positions of its shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/surface.h"
#include "res/bitmaps.h"

namespace {

// Each expected picture is painted through Picture, whose methods draw into its own bitmap in call
// order, and FirstDifference names the first pixel where the loaded bitmap departs from it.
// ExactCases pairs these pictures with resource ids. The three bitmaps whose lettering is free are
// absent from that table and are checked by rules on size, colours and border instead. The
// remaining tests cover the id list, unknown ids and the banner's layout.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kOrange = MakeColor(0xFF, 0x66, 0x00);
constexpr COLORREF kGray = MakeColor(0x80, 0x80, 0x80);
constexpr COLORREF kWhite = MakeColor(0xFF, 0xFF, 0xFF);
constexpr COLORREF kMagenta = MakeColor(0xFF, 0x00, 0xFF);
constexpr COLORREF kCyan = MakeColor(0x00, 0xFF, 0xFF);
constexpr COLORREF kGreen = MakeColor(0x00, 0xFF, 0x00);

// A picture built up from borders, outlines and solid rectangles.
struct Picture {
  Bitmap bitmap;
  Picture(int w, int h) : bitmap(w, h) {}
  // Later shapes paint over earlier ones, so the order of chained calls matters. Inside Picture
  // the name Rect means this method, not the rectangle type.
  Picture& Rect(int x, int y, int w, int h, COLORREF c) {
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) bitmap.SetPixel(xx, yy, c);
    return *this;
  }
  // The far edges are x + w - 1 and y + h - 1, so Outline(8, 2, 12, 9, c) paints rows 2 and 10 and
  // columns 8 and 19.
  Picture& Outline(int x, int y, int w, int h, COLORREF c) {
    Rect(x, y, w, 1, c).Rect(x, y + h - 1, w, 1, c);
    return Rect(x, y, 1, h, c).Rect(x + w - 1, y, 1, h, c);
  }
  Picture& Border(COLORREF c) { return Outline(0, 0, bitmap.Width(), bitmap.Height(), c); }
};

// Returns an empty string when the two match. Sizes are compared first, since the scan runs over
// the expected size and would miss extra rows or columns.
std::string FirstDifference(const Bitmap& actual, const Bitmap& expected) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return "size " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height());
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if (actual.Pixel(x, y) != expected.Pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "";
}

// Left edges of five slots, each 4 wide with one blank column between: 2 to 5, 7 to 10, and so on
// to 22 to 25, which leaves column 26 blank before the border at 27.
constexpr int kStripX[] = {2, 7, 12, 17, 22};

Picture Topmost(COLORREF main) {
  Picture p(28, 13);
  // The bar comes last because it crosses the outline: on rows 4 to 8 it covers the gray sides at
  // columns 8 and 19.
  return p.Border(main).Outline(8, 2, 12, 9, kGray).Rect(3, 4, 22, 5, main);
}

Picture BlockStyle() {
  Picture p(28, 13);
  p.Border(kOrange);
  // Blocks per slot, stacked from row 10 upwards with a blank row between; the stack of 5 fills
  // rows 10, 8, 6, 4 and 2.
  const int stacks[] = {3, 2, 5, 3, 4};
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < stacks[i]; ++k) p.Rect(kStripX[i], 10 - 2 * k, 4, 1, kOrange);
  return p;
}

Picture ColumnStyle() {
  Picture p(28, 13);
  p.Border(kOrange);
  const int heights[] = {6, 2, 9, 4, 6};
  // Subtracting from 11 stands the bars on row 10: a height of 9 covers rows 2 to 10.
  for (int i = 0; i < 5; ++i) p.Rect(kStripX[i], 11 - heights[i], 4, heights[i], kOrange);
  return p;
}

Picture FloatingStyle() {
  Picture p(28, 13);
  p.Border(kOrange);
  const int tops[] = {5, 9, 8, 7, 5};
  for (int i = 0; i < 5; ++i) p.Rect(kStripX[i], tops[i], 4, 2, kOrange);
  return p;
}

Picture ClickThrough(COLORREF ink) {
  Picture p(28, 13);
  p.Border(ink).Rect(4, 3, 5, 7, ink);
  for (int y : {3, 6, 9}) p.Rect(11, y, 5, 1, ink);
  // The arrow cursor, rows 3 to 9, as column spans.
  const std::vector<std::vector<std::pair<int, int>>> arrow = {
      {{18, 23}}, {{18, 22}}, {{18, 21}}, {{18, 22}}, {{18, 19}, {21, 23}}, {{18, 18}, {22, 24}}, {{23, 24}}};
  // Spans include both ends, hence the + 1: {18, 23} is 6 pixels wide.
  for (int row = 0; row < 7; ++row)
    for (auto [from, to] : arrow[row]) p.Rect(from, 3 + row, to - from + 1, 1, ink);
  return p;
}

Picture FixedIcon() {
  Picture p(28, 13);
  p.Border(kGray);
  for (int x : kStripX)
    for (int y : {2, 7}) p.Rect(x, y, 4, 4, kGray);
  return p;
}

Picture Triangle(COLORREF ink) {
  Picture p(12, 13);
  p.Border(kWhite);
  // Widest in the middle: row 6 has 5 pixels, columns 4 to 8, and the rows above and below mirror
  // each other.
  const int widths[] = {1, 2, 3, 4, 5, 4, 3, 2, 1};
  for (int i = 0; i < 9; ++i) p.Rect(4, 2 + i, widths[i], 1, ink);
  return p;
}

// The digit glyphs, '#' magenta.
const char* const kDigitGlyphs[10][7] = {
    {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"},
    {"....#", "....#", "....#", "....#", "....#", "....#", "....#"},
    {"#####", "....#", "....#", "#####", "#....", "#....", "#####"},
    {"#####", "....#", "....#", "#####", "....#", "....#", "#####"},
    {"#...#", "#...#", "#...#", "#####", "....#", "....#", "....#"},
    {"#####", "#....", "#....", "#####", "....#", "....#", "#####"},
    {"#####", "#....", "#....", "#####", "#...#", "#...#", "#####"},
    {"#####", "....#", "....#", "....#", "....#", "....#", "....#"},
    {"#####", "#...#", "#...#", "#####", "#...#", "#...#", "#####"},
    {"#####", "#...#", "#...#", "#####", "....#", "....#", "#####"},
};

Picture Digit(int d) {
  Picture p(5, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x)
      if (kDigitGlyphs[d][y][x] == '#') p.Rect(x, y, 1, 1, kMagenta);
  return p;
}

struct ExactCase {
  int id;
  Picture expected;
};

std::vector<ExactCase> ExactCases() {
  // These 26 entries and the three ids of the DesignCase table make up the 29 ids that
  // ResourceBitmapIds must list.
  return {
      {135, Topmost(kOrange)},
      {149, Topmost(kGray)},
      {168, BlockStyle()},
      {137, ColumnStyle()},
      {139, FloatingStyle()},
      {151, ClickThrough(kGray)},
      {152, ClickThrough(kOrange)},
      {142, FixedIcon()},
      {143, Triangle(kWhite)},
      {144, Triangle(MakeColor(0xE0, 0xE0, 0xE0))},
      {145, Triangle(MakeColor(0xC0, 0xC0, 0xC0))},
      {146, Triangle(MakeColor(0x99, 0x99, 0x99))},
      {147, Triangle(MakeColor(0x70, 0x70, 0x70))},
      {148, Triangle(MakeColor(0x4D, 0x4D, 0x4D))},
      {150, Picture(12, 13).Border(kWhite).Rect(3, 3, 6, 7, kWhite)},
      {155, Picture(23, 13).Border(kMagenta)},
      // Digits by id: the ids are not in digit order.
      {156, Digit(0)},
      {158, Digit(1)},
      {159, Digit(2)},
      {160, Digit(3)},
      {161, Digit(4)},
      {162, Digit(5)},
      {165, Digit(6)},
      {163, Digit(7)},
      {164, Digit(8)},
      {157, Digit(9)},
  };
}

TEST(ResourceBitmaps, MatchTheirDesignsPixelForPixel) {
  for (const ExactCase& c : ExactCases()) {
    Bitmap loaded;
    // A failed load ends the test, as there is nothing to compare; a wrong picture is noted and
    // the other ids still run.
    ASSERT_TRUE(LoadResourceBitmap(c.id, loaded)) << c.id;
    EXPECT_EQ(FirstDifference(loaded, c.expected.bitmap), "") << "bitmap " << c.id;
  }
}

TEST(ResourceBitmaps, TwentyNineIdsAllLoad) {
  const std::vector<int> expected = {135, 137, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151,
                                     152, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 168, 169};
  const auto ids = ResourceBitmapIds();
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), expected);
  for (int id : expected) {
    Bitmap b;
    EXPECT_TRUE(LoadResourceBitmap(id, b)) << id;
    EXPECT_FALSE(b.Empty()) << id;
  }
}

TEST(ResourceBitmaps, UnknownIdFailsAndLeavesTheBitmapAlone) {
  Bitmap b(2, 2);
  b.SetPixel(1, 1, kGreen);
  // Gaps between valid ids, values below and above their range, 0 and a negative id. The rounds
  // share b, so a failed load that altered it would show.
  for (int id : {0, 133, 136, 153, 166, 170, -1}) {
    EXPECT_FALSE(LoadResourceBitmap(id, b)) << id;
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Pixel(1, 1), kGreen);
  }
}

// The three designed bitmaps: fixed size, border and colours; the letters
// themselves are free, but must be there and stay clear of the border.
struct DesignCase {
  int id;
  int width, height;
  bool bordered;
  COLORREF ink;
};

TEST(ResourceBitmaps, DesignedBitmapsKeepSizeBorderAndColours) {
  const DesignCase cases[] = {{141, 97, 13, true, kCyan}, {140, 27, 13, true, kGreen}, {169, 140, 15, false, kGreen}};
  for (const DesignCase& c : cases) {
    SCOPED_TRACE(c.id);
    Bitmap b;
    ASSERT_TRUE(LoadResourceBitmap(c.id, b));
    ASSERT_EQ(b.Width(), c.width);
    ASSERT_EQ(b.Height(), c.height);
    int inkInside = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const bool onBorder = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
        const COLORREF p = b.Pixel(x, y);
        if (c.bordered && onBorder) {
          EXPECT_EQ(p, c.ink) << x << "," << y;
          // Keeps the border out of the ink count, so that in a bordered bitmap inkInside measures
          // the letters alone.
          continue;
        }
        EXPECT_TRUE(p == kBlack || p == c.ink) << x << "," << y;
        const bool nextToBorder = x == 1 || y == 1 || x == c.width - 2 || y == c.height - 2;
        if (c.bordered && nextToBorder) {
          EXPECT_EQ(p, kBlack) << "letters touch the border at " << x << "," << y;
        }
        if (p == c.ink) ++inkInside;
      }
    EXPECT_GT(inkInside, 20);
  }
}

TEST(ResourceBitmaps, BannerHasItsRuleThenTextFromColumn29) {
  Bitmap b;
  ASSERT_TRUE(LoadResourceBitmap(169, b));
  // The rule is row 6, columns 0 to 24; columns 25 to 28 must be black, which keeps it apart from
  // the text.
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 29; ++x) EXPECT_EQ(b.Pixel(x, y), y == 6 && x <= 24 ? kGreen : kBlack) << x << "," << y;
  int textPixels = 0;
  for (int y = 0; y < 15; ++y) textPixels += b.Pixel(29, y) == kGreen ? 1 : 0;
  EXPECT_GT(textPixels, 0) << "the text starts at x = 29";
}

}  // namespace

// The surface operations the renderers rely on: clipped fills and copies,
// opaque text, selection that hands back the displaced object, and the damage
// that tells a presenter what changed.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>
#include <string>

#include "platform/pixel_font.h"
#include "platform/surface.h"

namespace {

// Tests select a small bitmap into a surface, draw on it, and compare the pixels read back with
// values worked out apart from the drawing code. A new bitmap reads as 0, so 0 marks a pixel that
// nothing touched. Case tables hold rectangles clipped by hand. The damage tests look at the
// rectangles a surface has gathered since ClearDamage, first against exact lists and then, in
// random rounds, against the pixels that really changed.
constexpr COLORREF kRed = MakeColor(0xFF, 0, 0);
constexpr COLORREF kBlue = MakeColor(0, 0, 0xFF);
constexpr COLORREF kGreen = MakeColor(0, 0xFF, 0);

// Counts the pixels of the surface's bitmap that have color, and checks they
// are exactly those inside the clipped rectangle.
void ExpectFilledExactly(const Surface& s, Rect inside, COLORREF color, COLORREF rest) {
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      // The right and bottom edges are exclusive: {2, 3, 5, 7} covers columns 2 to 4 and rows 3 to
      // 6, and {0, 0, 0, 0} covers nothing.
      const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
      ASSERT_EQ(s.Pixel(x, y), in ? color : rest) << "at " << x << "," << y;
    }
}

struct FillCase {
  const char* name;
  Rect rect;
  Rect expected;  // what remains after clipping to 10 x 8
};

TEST(SurfaceFill, ClipsToTheSurfaceAndExcludesRightAndBottom) {
  // At the int limits the width, INT_MAX - INT_MIN, does not fit an int, so clipping cannot rely
  // on an int width. The inverted case has left 6 beyond right 2 and must paint nothing rather
  // than be turned round.
  const FillCase cases[] = {
      {"inside", {2, 3, 5, 7}, {2, 3, 5, 7}},
      {"whole", {0, 0, 10, 8}, {0, 0, 10, 8}},
      {"over the left and top", {-4, -2, 3, 2}, {0, 0, 3, 2}},
      {"over the right and bottom", {7, 6, 30, 40}, {7, 6, 10, 8}},
      {"all around", {-100, -100, 100, 100}, {0, 0, 10, 8}},
      {"entirely outside", {12, 0, 20, 8}, {0, 0, 0, 0}},
      {"empty", {4, 4, 4, 6}, {0, 0, 0, 0}},
      {"inverted", {6, 6, 2, 2}, {0, 0, 0, 0}},
      {"at the int limits", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 10, 8}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The surface keeps a pointer to the bitmap, and declaring the bitmap first makes it outlive
    // the surface. A new pair for each case keeps one fill from showing in the next.
    Bitmap bitmap(10, 8);
    Surface s;
    s.Select(&bitmap);
    s.FillSolidRect(c.rect, kRed);
    ExpectFilledExactly(s, c.expected, kRed, 0);
  }
}

TEST(SurfaceFill, SizeFormDoesNotOverflowAndLeavesTheTextBackground) {
  Bitmap bitmap(10, 8);
  Surface s;
  s.Select(&bitmap);
  s.SetBkColor(kGreen);
  // 8 + INT_MAX and 6 + INT_MAX pass the int range; the fill must still stop at the corner,
  // covering the 2 x 2 pixels of {8, 6, 10, 8}.
  s.FillSolidRect(8, 6, INT_MAX, INT_MAX, kBlue);
  ExpectFilledExactly(s, {8, 6, 10, 8}, kBlue, 0);
  EXPECT_EQ(s.BkColor(), kBlue);
  // Even a fill that lands outside leaves its colour as the text background.
  s.FillSolidRect(Rect{20, 20, 30, 30}, kRed);
  EXPECT_EQ(s.BkColor(), kRed);
}

struct BlitCase {
  const char* name;
  int x, y, cx, cy, sx, sy;
  Rect expected;  // destination pixels that receive source pixels
};

// The source is 6 x 5, each pixel coloured by its own position, so every
// copied pixel shows where it came from.
COLORREF SourceColor(int x, int y) { return MakeColor(static_cast<std::uint8_t>(10 + x), static_cast<std::uint8_t>(20 + y), 7); }

TEST(SurfaceBitBlt, ClipsToBothSurfaces) {
  // A negative source shifts the start: the copy to (3, 3) from (-1, -2) lacks one column and two
  // rows, so it begins at (4, 5) and still ends before (7, 7).
  const BlitCase cases[] = {
      {"inside both", 1, 1, 3, 2, 0, 0, {1, 1, 4, 3}},
      {"source offset", 0, 0, 4, 4, 2, 1, {0, 0, 4, 4}},
      {"larger than the source", 0, 0, 50, 50, 0, 0, {0, 0, 6, 5}},
      {"past the destination's corner", 7, 5, 6, 5, 0, 0, {7, 5, 10, 8}},
      {"negative destination", -2, -1, 6, 5, 0, 0, {0, 0, 4, 4}},
      {"negative source", 3, 3, 4, 4, -1, -2, {4, 5, 7, 7}},
      {"source beyond its edge", 0, 0, 5, 5, 6, 0, {0, 0, 0, 0}},
      {"zero width", 0, 0, 0, 5, 0, 0, {0, 0, 0, 0}},
      {"huge sizes", 0, 0, INT_MAX, INT_MAX, 0, 0, {0, 0, 6, 5}},
  };
  for (const BlitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap from(6, 5), to(10, 8);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) from.SetPixel(x, y, SourceColor(x, y));
    Surface src, dst;
    src.Select(&from);
    dst.Select(&to);
    dst.BitBlt(c.x, c.y, c.cx, c.cy, src, c.sx, c.sy);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = c.expected.Contains({x, y});
        // Undoes the copy's offset: in the negative source case (4, 5) comes from (4 - 3 - 1, 5 -
        // 3 - 2) = (0, 0). Source colours have blue 7, so none equals the 0 of an untouched pixel.
        const COLORREF want = in ? SourceColor(x - c.x + c.sx, y - c.y + c.sy) : 0;
        ASSERT_EQ(dst.Pixel(x, y), want) << x << "," << y;
      }
  }
}

TEST(SurfaceBitBlt, OverlappingCopyWithinOneBitmapReadsBeforeItWrites) {
  Bitmap bitmap(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) bitmap.SetPixel(x, y, SourceColor(x, y));
  Surface s;
  s.Select(&bitmap);
  // Target rows 2 and 3 are also source rows. Copied from the top down, row 2 would be overwritten
  // before it is read for row 4; the copy back up has the opposite hazard, so one fixed row order
  // cannot pass both.
  s.BitBlt(1, 2, 5, 4, s, 0, 0);  // down and right by one overlapping block
  for (int y = 2; y < 6; ++y)
    for (int x = 1; x < 6; ++x) ASSERT_EQ(s.Pixel(x, y), SourceColor(x - 1, y - 2)) << x << "," << y;
  s.BitBlt(0, 0, 5, 4, s, 1, 2);  // and back up
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(s.Pixel(x, y), SourceColor(x, y)) << x << "," << y;
}

TEST(SurfaceSelect, HandsBackTheDisplacedObjectStartingWithTheStockOnes) {
  Surface s;
  Bitmap* stock = s.SelectedBitmap();
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->Width(), 1);
  EXPECT_EQ(stock->Height(), 1);

  Bitmap a(3, 3), b(4, 4);
  EXPECT_EQ(s.Select(&a), stock);
  EXPECT_EQ(s.Select(&b), &a);
  EXPECT_EQ(s.Width(), 4);
  // Selecting nothing fails and keeps the selection.
  EXPECT_EQ(s.Select(static_cast<Bitmap*>(nullptr)), nullptr);
  EXPECT_EQ(s.SelectedBitmap(), &b);
  EXPECT_EQ(s.Select(stock), &b);

  // The stock bitmap is selected again at this point, so b goes back in first; otherwise
  // SelectStockBitmap would have nothing to displace and the check would prove nothing.
  s.Select(&b);
  s.SelectStockBitmap();
  EXPECT_EQ(s.SelectedBitmap(), stock);

  Font font;
  Font* stockFont = s.SelectedFont();
  EXPECT_EQ(s.Select(&font), stockFont);
  EXPECT_EQ(s.Select(stockFont), &font);
}

// Text: each cell is first filled with the background colour, then the glyph
// goes on top in the text colour.
TEST(SurfaceText, OpaqueCellsWithGlyphsInTheTextColour) {
  Bitmap bitmap(20, 10);
  Surface s;
  s.Select(&bitmap);
  s.FillSolidRect(Rect{0, 0, 20, 10}, kRed);
  Font font;
  font.Create(8, 4);
  s.Select(&font);
  s.SetTextColor(kGreen);
  // Must follow the fill, which leaves its own colour as the text background; set earlier, blue
  // would be lost and the cells would come out red.
  s.SetBkColor(kBlue);
  s.TextOut(1, 1, "1k");
  const PixelFont& face = SmallPixelFont();
  const std::string text = "1k";
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      COLORREF want = kRed;
      if (x >= 1 && x < 9 && y >= 1 && y < 9) {
        const int cell = (x - 1) / 4, col = (x - 1) % 4, row = y - 1;
        // Bit 0 of a glyph row is its leftmost pixel. For x = 6, (6 - 1) / 4 = 1 picks 'k' and 5 %
        // 4 = 1 its second column.
        want = (face.GlyphOf(text[cell])[row] >> col) & 1 ? kGreen : kBlue;
      }
      ASSERT_EQ(s.Pixel(x, y), want) << x << "," << y;
    }
  EXPECT_EQ(s.BkColor(), kBlue);
}

TEST(SurfaceText, ClipsAtTheEdges) {
  Bitmap bitmap(6, 5);
  Surface s;
  s.Select(&bitmap);
  s.SetTextColor(kGreen);
  s.SetBkColor(kBlue);
  s.TextOut(-2, -3, "888");
  // With cells 4 wide the second one would start at INT_MAX + 1, past the int range; the text must
  // vanish to the right.
  s.TextOut(INT_MAX - 3, 0, "88");
  // Only what lies on the surface changed: columns 0..5 of rows 0..4.
  int background = 0, ink = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      background += s.Pixel(x, y) == kBlue;
      ink += s.Pixel(x, y) == kGreen;
    }
  EXPECT_EQ(background + ink, 30);
  EXPECT_GT(ink, 0);
}

TEST(BitmapCreate, NonPositiveSizesGiveAnEmptyBitmap) {
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-3, 4}, {INT_MIN, -1}}) {
    Bitmap b(w, h);
    EXPECT_TRUE(b.Empty());
    // A width of 5 is dropped as well when the height is 0.
    EXPECT_EQ(b.Width(), 0);
    Surface s;
    s.Select(&b);
    s.FillSolidRect(Rect{0, 0, 10, 10}, kRed);
    s.TextOut(0, 0, "12");
    EXPECT_EQ(s.Pixel(0, 0), 0u);
  }
}

struct DamageCase {
  const char* name;
  void (*draw)(Surface& s);
  std::vector<Rect> expected;
};

TEST(SurfaceDamage, StaysAFewRectangles) {
  const DamageCase cases[] = {
      {"nothing drawn", [](Surface&) {}, {}},
      {"all outside", [](Surface& s) { s.FillSolidRect(Rect{-9, 2, -1, 4}, kRed); s.TextOut(40, 0, "1"); }, {}},
      {"clipped", [](Surface& s) { s.FillSolidRect(Rect{-5, 30, 3, 50}, kRed); }, {{0, 30, 3, 40}}},
      {"inside the whole", [](Surface& s) {
         s.FillSolidRect(Rect{0, 0, 30, 40}, kRed);
         s.FillSolidRect(Rect{3, 3, 9, 9}, kBlue);
       }, {{0, 0, 30, 40}}},
      {"a column cell by cell", [](Surface& s) {
         // y runs 2, 8, 14, 20, 26. Each later red cell shares its sides and one edge with the
         // strip so far, so the strip grows down to 32; the blue fill lies inside its cell and
         // adds nothing.
         for (int y = 2; y < 30; y += 6) {
           s.FillSolidRect(Rect{4, y, 9, y + 6}, kRed);
           s.FillSolidRect(Rect{4, y, 9, y + 4}, kBlue);
         }
       }, {{4, 2, 9, 32}}},
      {"two columns", [](Surface& s) {
         s.FillSolidRect(Rect{1, 0, 3, 5}, kRed);
         s.FillSolidRect(Rect{5, 0, 7, 5}, kRed);
         // Touches the first rectangle from below with the same left and right, so the two join;
         // the second stays apart across the gap of columns 3 and 4.
         s.FillSolidRect(Rect{1, 5, 3, 9}, kRed);
       }, {{1, 0, 3, 9}, {5, 0, 7, 5}}},
      {"a larger one swallows", [](Surface& s) {
         s.FillSolidRect(Rect{1, 1, 2, 2}, kRed);
         s.FillSolidRect(Rect{5, 5, 6, 6}, kRed);
         s.FillSolidRect(Rect{0, 0, 10, 10}, kRed);
       }, {{0, 0, 10, 10}}},
      {"too many become their bounds", [](Surface& s) {
         // The column wraps after 29, so the last three pixels fall on columns 0 to 2; the
         // separate rectangles give way to one box round them all.
         for (int i = 0; i < 33; ++i) s.FillSolidRect(i % 30, i, 1, 1, kRed);
       }, {{0, 0, 30, 33}}},
      {"text and copies", [](Surface& s) {
         s.TextOut(28, 38, "1");
         s.BitBlt(-2, 0, 4, 3, s, 10, 10);
       }, {{28, 38, 30, 40}, {0, 0, 2, 3}}},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap b(30, 40);
    Surface s;
    s.Select(&b);
    EXPECT_EQ(s.Damage().size(), 1u) << "a newly selected bitmap is damaged throughout";
    // Without this the whole-bitmap damage from Select would hide what the case draws.
    s.ClearDamage();
    c.draw(s);
    ASSERT_EQ(s.Damage().size(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(s.Damage()[i].left, c.expected[i].left) << i;
      EXPECT_EQ(s.Damage()[i].top, c.expected[i].top) << i;
      EXPECT_EQ(s.Damage()[i].right, c.expected[i].right) << i;
      EXPECT_EQ(s.Damage()[i].bottom, c.expected[i].bottom) << i;
    }
  }
}

TEST(SurfaceDamage, CoversEveryPixelThatChanged) {
  // Random fills, copies and text, partly off the surface: whatever changed
  // since the damage was cleared lies inside it, and it lies inside the bitmap.
  std::mt19937 random(7);
  const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Bitmap b(23, 17), other(11, 9);
  Surface s, source;
  s.Select(&b);
  source.Select(&other);
  source.FillSolidRect(Rect{0, 0, 11, 9}, kGreen);
  for (int round = 0; round < 300; ++round) {
    s.ClearDamage();
    const Bitmap before = b;
    for (int op = any(1, 6); op > 0; --op) {
      const COLORREF color = MakeColor(static_cast<std::uint8_t>(any(0, 255)), 7, static_cast<std::uint8_t>(round));
      switch (any(0, 3)) {
        case 0: s.FillSolidRect(Rect{any(-5, 25), any(-5, 20), any(-5, 30), any(-5, 25)}, color); break;
        case 1: s.FillSolidRect(any(-5, 25), any(-5, 20), any(-3, 12), any(-3, 12), color); break;
        case 2: s.BitBlt(any(-8, 24), any(-8, 18), any(0, 12), any(0, 12), any(0, 1) ? source : s, any(-3, 12),
                         any(-3, 12)); break;
        default: s.SetBkColor(color); s.TextOut(any(-8, 24), any(-8, 18), "1/2"); break;
      }
    }
    for (const Rect& r : s.Damage())
      ASSERT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 23 && r.bottom <= 17 && r.left < r.right && r.top < r.bottom);
    for (int y = 0; y < 17; ++y)
      for (int x = 0; x < 23; ++x) {
        // The check runs one way: damage may cover pixels that kept their colour, but a changed
        // pixel outside it would stay stale in a presenter.
        if (b.Pixel(x, y) == before.Pixel(x, y)) continue;
        bool covered = false;
        for (const Rect& r : s.Damage()) covered |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ASSERT_TRUE(covered) << "round " << round << ": " << x << "," << y << " changed outside the damage";
      }
  }
}

}  // namespace

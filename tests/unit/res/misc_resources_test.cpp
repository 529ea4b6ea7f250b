// The icon, the string table, the intro picture and the pixel font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/intro.h"
#include "app/tessaly_dlg.h"
#include "platform/pixel_font.h"
#include "res/app_icon.h"
#include "res/strings.h"

namespace {

// Checks the remaining resources by their properties: the icon's two forms must agree with each
// other, the strings match literally, and the intro picture and the glyphs are tested for layout,
// ink and free space. The icon test walks all 48 x 48 pixels, where a transparent one must be 0 in
// the ARGB array and an opaque one must carry the bitmap's colour.
TEST(AppIcon, IsA48PixelSquareWithTransparentCornersAndOpaqueArgb) {
  Bitmap icon;
  LoadAppIcon(icon);
  ASSERT_EQ(icon.Width(), 48);
  ASSERT_EQ(icon.Height(), 48);
  const auto argb = AppIconArgb32();
  ASSERT_EQ(argb.size(), 48u * 48u);
  int opaque = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const std::uint32_t v = argb[static_cast<std::size_t>(y) * 48 + x];
      if (!AppIconOpaque(x, y)) {
        EXPECT_EQ(v, 0u) << x << "," << y;
        continue;
      }
      ++opaque;
      const COLORREF c = icon.Pixel(x, y);
      // Alpha 0xFF goes in the top byte, then red, green and blue: red 0xFF, green 0x66 and blue 0
      // give 0xFFFF6600.
      EXPECT_EQ(v, 0xFF000000u | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c));
    }
  for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {0, 47}, {47, 47}}) EXPECT_FALSE(AppIconOpaque(x, y));
  EXPECT_TRUE(AppIconOpaque(24, 24));
  EXPECT_FALSE(AppIconOpaque(-1, 5));
  EXPECT_FALSE(AppIconOpaque(48, 5));
  EXPECT_GT(opaque, 48 * 48 / 2);
}

TEST(StringTable, AboutItemIsString101) {
  EXPECT_EQ(LoadResourceString(101), "软件信息...");
  EXPECT_STREQ(IDS_ABOUTBOX_TEXT, "软件信息...");
  // An id without a string gives an empty one.
  EXPECT_EQ(LoadResourceString(102), "");
}

TEST(IntroPicture, WordOnTopVersionBelowFourBlankRowsBetween) {
  int litTop = 0, litBottom = 0;
  for (int row = 0; row < kBandRows; ++row) {
    const char* text = g_szIntroPicture[row];
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(std::strlen(text), 16u) << row;
    for (int col = 0; col < 16; ++col) {
      ASSERT_TRUE(text[col] == '8' || text[col] == '.') << row << "," << col;
      if (text[col] != '8') continue;
      EXPECT_FALSE(row >= 8 && row <= 11) << "rows 8 to 11 stay blank";
      (row < 8 ? litTop : litBottom) += 1;
    }
  }
  EXPECT_GT(litTop, 0);
  EXPECT_GT(litBottom, 0);
}

TEST(PixelFont, LabelGlyphsExistAndLeaveTheSpacingColumnFree) {
  const PixelFont& font = SmallPixelFont();
  EXPECT_EQ(font.CellHeight(), 8);
  EXPECT_EQ(font.CellWidth(), 4);
  const std::string needed = "0123456789k ";
  for (char c : needed) EXPECT_TRUE(font.HasGlyph(c)) << c;
  for (char c : std::string("0123456789k")) {
    int ink = 0;
    for (std::uint8_t row : font.GlyphOf(c)) {
      // Ink may use bits 0 to 2 only, so a row is at most 7; bit 3 is the last of the cell's 4
      // columns and keeps neighbouring glyphs apart.
      EXPECT_EQ(row >> 3, 0) << "glyph '" << c << "' runs into the spacing column";
      ink += row != 0;
    }
    EXPECT_GT(ink, 0) << c;
  }
  // Distinct digits look distinct.
  for (char a = '0'; a <= '9'; ++a)
    for (char b = static_cast<char>(a + 1); b <= '9'; ++b) EXPECT_NE(font.GlyphOf(a), font.GlyphOf(b)) << a << b;
  EXPECT_FALSE(font.HasGlyph('\x01'));
  // Looking up this character gives a blank glyph, not an error.
  EXPECT_EQ(font.GlyphOf('\x7F'), PixelFont::Glyph{});
}

}  // namespace

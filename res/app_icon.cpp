/*
 * Turns one drawing, kept as rows of characters, into the icon in two forms: a bitmap of plain
 * colours and a list of pixels with alpha. Both go through the same character-to-colour lookup, so
 * they agree wherever the icon is opaque. Opacity is decided by the blank character alone and
 * never by the colour, because the bitmap has black where the icon is transparent.
 */
#include "res/app_icon.h"

#include "platform/geometry.h"

namespace {

// A dark rounded tile with six meter bars of stacked cells, each topped by an
// orange cell. ' ' is transparent.
constexpr const char* kIconRows[kAppIconSize] = {
    "                                                ",
    "                                                ",
    "      bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb      ",
    "     bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb     ",
    "    bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb    ",
    "   bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb   ",
    "  bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkoooookkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkoooookkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkoooookkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkwwwwwkkkkkkkoooookkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkwwwwwkkkkkkkoooookkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkwwwwwkkkkkkkoooookkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkoooookwwwwwkkkkkkkwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkoooookwwwwwkkkkkkkwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkoooookwwwwwkkkkkkkwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkoooookwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkoooookwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkoooookwwwwwkkkkkkkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkwwwwwkwwwwwkoooookkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkwwwwwkwwwwwkoooookkbb  ",
    "  bbkkkkkkkkkwwwwwkwwwwwkwwwwwkwwwwwkoooookkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkoooookwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkoooookwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkoooookwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkwwwwwkkbb  ",
    "  bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb  ",
    "  bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb  ",
    "   bbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbb   ",
    "    bbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbb    ",
    "     bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb     ",
    "      bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb      ",
    "                                                ",
    "                                                ",
};

// A blank falls to the default and becomes black. So would a letter without a case here, but that
// pixel would still count as opaque, so a new letter in the rows needs its own case.
COLORREF ColorOf(char key) {
  switch (key) {
    case 'b':
      return MakeColor(0x5A, 0x5A, 0x5A);
    case 'k':
      return MakeColor(0x1E, 0x1E, 0x1E);
    case 'w':
      return MakeColor(0xF0, 0xF0, 0xF0);
    case 'o':
      return MakeColor(0xFF, 0x66, 0x00);
    default:
      return 0;
  }
}

}  // namespace

// The range test comes before the lookup because x and y index the rows directly. For the same
// reason each row has to be 48 characters long: (6, 2) is the first 'b' of the third row and gives
// true, (5, 2) is blank and gives false.
bool AppIconOpaque(int x, int y) {
  if (x < 0 || y < 0 || x >= kAppIconSize || y >= kAppIconSize) return false;
  return kIconRows[y][x] != ' ';
}

// Every pixel is set, blanks included, so nothing in the result depends on what a new bitmap
// starts with. The bitmap carries no transparency; a caller that needs it has to ask
// AppIconOpaque.
void LoadAppIcon(Bitmap& out) {
  out.Create(kAppIconSize, kAppIconSize);
  for (int y = 0; y < kAppIconSize; ++y)
    for (int x = 0; x < kAppIconSize; ++x) out.SetPixel(x, y, ColorOf(kIconRows[y][x]));
}

std::vector<std::uint32_t> AppIconArgb32() {
  // All 2304 values start at 0, which is already the transparent pixel, so the loop writes just
  // the opaque ones.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kAppIconSize) * kAppIconSize, 0);
  for (int y = 0; y < kAppIconSize; ++y)
    for (int x = 0; x < kAppIconSize; ++x) {
      // This test has to come before the alpha is added: a blank's colour is 0 and would otherwise
      // turn into opaque black, 0xFF000000.
      if (!AppIconOpaque(x, y)) continue;
      const COLORREF c = ColorOf(kIconRows[y][x]);
      // Rows follow one another without padding, so (6, 2) lands at 2 * 48 + 6 = 102. Its 'b'
      // becomes 0xFF5A5A5A, and an 'o' becomes 0xFFFF6600: alpha on top, then red, green and blue.
      pixels[static_cast<std::size_t>(y) * kAppIconSize + x] =
          0xFF000000u | (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
    }
  return pixels;
}

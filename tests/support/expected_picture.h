// Pictures the meters should show, built from the geometry tables and the
// band pictures below alone, never from the renderers' own code. Shared by
// the unit tests and the test on the real display.
#pragma once
#include <cstdio>
#include <string>

#include "platform/surface.h"
#include "res/bitmaps.h"

struct MeterColors {
  COLORREF bar;
  COLORREF topZone;
  COLORREF cellOff;
};

// A colour as RGB hex, red first, for messages.
inline std::string ColorText(COLORREF c) {
  char text[16];
  std::snprintf(text, sizeof text, "RGB %02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
  return text;
}

// ---- Window mode: the geometry table ----
inline int BandLeft(int b) { return 7 + 18 * b; }
inline int RowTop(int i) { return 8 + 6 * i; }
inline int RowBottom(int i, int mode) { return mode == 2 && i <= 15 ? 14 + 6 * i : 12 + 6 * i; }

// What one band looks like at each shown height, written out by hand from
// the style rule rather than computed, so that the tests hold the renderer
// against a picture and not against a second copy of its own logic. One line
// per shown height 0 to 17, one character per row from the top (row 0) to
// the bottom (row 16): T a lit cell of the top zone, B a lit bar cell, o an
// unlit cell in the cell-off colour, . an unlit cell left black.
inline constexpr const char* kBandPictures[3][18] = {
    {
        // 1 block: the bottom rows are lit.
        "ooooooooooooooooo", "ooooooooooooooooB", "oooooooooooooooBB", "ooooooooooooooBBB",  //  0 to  3
        "oooooooooooooBBBB", "ooooooooooooBBBBB", "oooooooooooBBBBBB", "ooooooooooBBBBBBB",  //  4 to  7
        "oooooooooBBBBBBBB", "ooooooooBBBBBBBBB", "oooooooBBBBBBBBBB", "ooooooBBBBBBBBBBB",  //  8 to 11
        "oooooBBBBBBBBBBBB", "ooooBBBBBBBBBBBBB", "oooBBBBBBBBBBBBBB", "ooBBBBBBBBBBBBBBB",  // 12 to 15
        "oTBBBBBBBBBBBBBBB", "TTBBBBBBBBBBBBBBB",                                          // 16, 17
    },
    {
        // 2 column: as block, the unlit cells black.
        ".................", "................B", "...............BB", "..............BBB",
        ".............BBBB", "............BBBBB", "...........BBBBBB", "..........BBBBBBB",
        ".........BBBBBBBB", "........BBBBBBBBB", ".......BBBBBBBBBB", "......BBBBBBBBBBB",
        ".....BBBBBBBBBBBB", "....BBBBBBBBBBBBB", "...BBBBBBBBBBBBBB", "..BBBBBBBBBBBBBBB",
        ".TBBBBBBBBBBBBBBB", "TTBBBBBBBBBBBBBBB",
    },
    {
        // 3 floating: only the top cell of the bar.
        "ooooooooooooooooo", "ooooooooooooooooB", "oooooooooooooooBo", "ooooooooooooooBoo",
        "oooooooooooooBooo", "ooooooooooooBoooo", "oooooooooooBooooo", "ooooooooooBoooooo",
        "oooooooooBooooooo", "ooooooooBoooooooo", "oooooooBooooooooo", "ooooooBoooooooooo",
        "oooooBooooooooooo", "ooooBoooooooooooo", "oooBooooooooooooo", "ooBoooooooooooooo",
        "oTooooooooooooooo", "Toooooooooooooooo",
    },
};

// The colour of row (0 top) of a band that shows `shown` cells in display
// mode 1 to 3, read from the pictures above.
inline COLORREF ExpectedRowColor(int mode, int shown, int row, const MeterColors& colors) {
  switch (kBandPictures[mode - 1][shown][row]) {
    case 'T': return colors.topZone;
    case 'B': return colors.bar;
    case 'o': return colors.cellOff;
    default: return 0x000000;
  }
}

inline void PaintResourceAt(Bitmap& picture, int id, Point at) {
  Bitmap bitmap;
  LoadResourceBitmap(id, bitmap);
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) picture.SetPixel(at.x + x, at.y + y, bitmap.Pixel(x, y));
}

// The 300 x 150 window-mode picture: cells and labels on black; the strip is
// left to the caller.
inline Bitmap ExpectedWindowPicture(const int shown[16], int mode, const MeterColors& colors) {
  static const char* const kLabels[16] = {" 64", "128", "192", "256", "320", "384", "448", "512",
                                          "576", "640", "704", "768", "832", " 1k", " 2k", " 4k"};
  Bitmap picture(300, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 300; ++x) {
      COLORREF c = 0x000000;
      for (int b = 0; b < 16; ++b)
        for (int i = 0; i < 17; ++i)
          if (x >= BandLeft(b) && x < BandLeft(b) + 15 && y >= RowTop(i) && y < RowBottom(i, mode))
            c = ExpectedRowColor(mode, shown[b], i, colors);
      picture.SetPixel(x, y, c);
    }
  Surface painter;
  painter.Select(&picture);
  Font font;
  font.Create(8, 4);
  painter.Select(&font);
  painter.SetTextColor(0xB4B4B4);
  painter.SetBkColor(0x000000);
  for (int b = 0; b < 16; ++b) painter.TextOut(BandLeft(b) + 1, 114, kLabels[b]);
  return picture;
}

// Where actual, read from (origin) on, first differs from expected within
// area; "" when it does not.
inline std::string FirstDifference(const Bitmap& actual, Point origin, const Bitmap& expected, Rect area) {
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (actual.Pixel(origin.x + x, origin.y + y) != expected.Pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
               ColorText(actual.Pixel(origin.x + x, origin.y + y)) + " instead of " + ColorText(expected.Pixel(x, y));
  return "";
}

// ---- Full screen: the layout numbers ----
struct FullScreenLayout {
  int left, bandGap, width, cellGap, cellHeight, top;
};

// Checks every band at the edges of its cells, its gaps and its base row;
// "" when all agree with the layout and the style table.
inline std::string FullScreenMismatch(const Bitmap& s, const FullScreenLayout& l, int mode, const int shown[16],
                                      const MeterColors& colors) {
  const auto check = [&](int x, int y, COLORREF want, const std::string& what) -> std::string {
    if (s.Pixel(x, y) == want) return "";
    return what + " at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + ColorText(s.Pixel(x, y)) +
           " instead of " + ColorText(want);
  };
  const int pitch = l.width + l.bandGap;
  for (int b = 0; b < 16; ++b) {
    const std::string band = "band " + std::to_string(b);
    const int x0 = l.left + l.bandGap + b * pitch;
    const int x1 = x0 + l.width - 1;
    for (int j = 0; j < 17; ++j) {
      const std::string where = band + " row " + std::to_string(j);
      const int top = l.top + (j + 1) * l.cellGap + j * l.cellHeight;
      const int bottom = top + l.cellHeight + (mode == 2 ? l.cellGap : 0);  // exclusive
      const COLORREF want = ExpectedRowColor(mode, shown[b], j, colors);
      for (const std::string& m : {check(x0, top, want, where), check(x1, bottom - 1, want, where),
                                   check(x0 - 1, top, 0, where + " left gap"), check(x1 + 1, top, 0, where + " right gap"),
                                   mode == 2 ? std::string() : check(x0, top - 1, 0, where + " gap above")})
        if (!m.empty()) return m;
    }
    const int baseTop = l.top + 18 * l.cellGap + 17 * l.cellHeight;
    const COLORREF base = mode == 3 && shown[b] != 0 ? colors.cellOff : colors.bar;
    for (const std::string& m :
         {check(x0, baseTop, base, band + " base row"), check(x1, baseTop + l.cellHeight - 1, base, band + " base row"),
          check(x0, baseTop + l.cellHeight, 0, band + " under the base row"),
          mode == 2 ? std::string() : check(x0, baseTop - 1, 0, band + " above the base row")})
      if (!m.empty()) return m;
  }
  return "";
}

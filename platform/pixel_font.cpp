/*
 * Turns drawn glyph art into a table of row bit masks at compile time and answers glyph lookups
 * from it. A lookup first maps the character to a table index, then checks whether a glyph was
 * drawn there. Both tables are constant, so lookups change no state and the references they return
 * stay good for the whole run.
 */
#include "platform/pixel_font.h"

namespace {

// Glyph art: 8 rows of 3 columns, '#' ink, '.' blank. Digits and capitals sit
// on rows 1 to 5; row 0 and the two rows under the baseline stay empty.
struct GlyphArt {
  char ch;
  const char* rows[PixelFont::kCellHeight];
};

constexpr GlyphArt kArt[] = {
    {' ', {"...", "...", "...", "...", "...", "...", "...", "..."}},
    {'0', {"...", "###", "#.#", "#.#", "#.#", "###", "...", "..."}},
    {'1', {"...", ".#.", "##.", ".#.", ".#.", "###", "...", "..."}},
    {'2', {"...", "###", "..#", "###", "#..", "###", "...", "..."}},
    {'3', {"...", "###", "..#", "###", "..#", "###", "...", "..."}},
    {'4', {"...", "#.#", "#.#", "###", "..#", "..#", "...", "..."}},
    {'5', {"...", "###", "#..", "###", "..#", "###", "...", "..."}},
    {'6', {"...", "###", "#..", "###", "#.#", "###", "...", "..."}},
    {'7', {"...", "###", "..#", "..#", ".#.", ".#.", "...", "..."}},
    {'8', {"...", "###", "#.#", "###", "#.#", "###", "...", "..."}},
    {'9', {"...", "###", "#.#", "###", "..#", "###", "...", "..."}},
    {'k', {"...", "#..", "#.#", "##.", "#.#", "#.#", "...", "..."}},
    {'H', {"...", "#.#", "#.#", "###", "#.#", "#.#", "...", "..."}},
    {'z', {"...", "...", "###", ".##", "##.", "###", "...", "..."}},
    {'.', {"...", "...", "...", "...", "...", ".#.", "...", "..."}},
    {'-', {"...", "...", "...", "###", "...", "...", "...", "..."}},
    {':', {"...", "...", ".#.", "...", ".#.", "...", "...", "..."}},
};

constexpr int kTableSize = PixelFont::kLastChar - PixelFont::kFirstChar + 1;

struct GlyphTable {
  std::array<PixelFont::Glyph, kTableSize> glyphs{};
  // Tells a drawn glyph from an empty slot: the space has all-zero rows too, yet counts as
  // present.
  std::array<bool, kTableSize> present{};
};

constexpr GlyphTable BuildTable() {
  GlyphTable table;
  for (const GlyphArt& art : kArt) {
    // Art outside kFirstChar to kLastChar would index past the arrays, which stops the build
    // because the table is a constant expression.
    const int index = art.ch - PixelFont::kFirstChar;
    table.present[index] = true;
    for (int y = 0; y < PixelFont::kCellHeight; ++y) {
      std::uint8_t bits = 0;
      // Column 0 goes to the lowest bit, so the mask reads mirrored against the art: "##." gives 1
      // + 2 = 3 and ".##" gives 2 + 4 = 6.
      for (int x = 0; art.rows[y][x] != '\0'; ++x)
        if (art.rows[y][x] == '#') bits = static_cast<std::uint8_t>(bits | (1u << x));
      table.glyphs[index][y] = bits;
    }
  }
  return table;
}

constexpr GlyphTable kTable = BuildTable();
constexpr PixelFont::Glyph kBlank{};
const PixelFont kSmallFont;

int IndexOf(char c) {
  // Bytes from 0x80 up become 128 to 255 whether or not char is signed, and fail the upper bound.
  const int code = static_cast<unsigned char>(c);
  if (code < PixelFont::kFirstChar || code > PixelFont::kLastChar) return -1;
  return code - PixelFont::kFirstChar;
}

}  // namespace

const PixelFont::Glyph& PixelFont::GlyphOf(char c) const {
  const int index = IndexOf(c);
  return index >= 0 && kTable.present[index] ? kTable.glyphs[index] : kBlank;
}

bool PixelFont::HasGlyph(char c) const {
  const int index = IndexOf(c);
  return index >= 0 && kTable.present[index];
}

const PixelFont& SmallPixelFont() { return kSmallFont; }

// The small bitmap font of the frequency labels: fixed cells 8 pixels high and
// 4 wide, 3 columns of ink and one of spacing, so a three-character label
// takes 12 of the 18 pixels between two bands.
#pragma once
#include <array>
#include <cstdint>

class PixelFont {
 public:
  static constexpr int kCellHeight = 8;
  static constexpr int kCellWidth = 4;
  static constexpr int kFirstChar = 0x20;
  static constexpr int kLastChar = 0x7E;
  // One byte a row, top row first; bit x set means column x carries ink.
  using Glyph = std::array<std::uint8_t, kCellHeight>;

  int CellHeight() const { return kCellHeight; }
  int CellWidth() const { return kCellWidth; }
  // Characters the font lacks get a blank cell.
  const Glyph& GlyphOf(char c) const;
  bool HasGlyph(char c) const;
};

// The program's one face.
const PixelFont& SmallPixelFont();

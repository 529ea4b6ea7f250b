// Bitmaps kept as text art: one character a pixel, its colour looked up in a
// small palette that belongs to the bitmap.
#pragma once
#include <cstdint>
#include <span>

#include "platform/geometry.h"
#include "platform/surface.h"

struct ArtColor {
  char key;
  COLORREF color;
};

struct BitmapArt {
  int id;
  std::span<const ArtColor> palette;
  std::span<const char* const> rows;  // top row first, all as long as the bitmap is wide
};

// Bitmap colours are written as RGB hex, red first: Rgb(0xFF6600) is orange.
constexpr COLORREF Rgb(std::uint32_t rgb) {
  return MakeColor(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb));
}

// The art of each group of bitmaps.
std::span<const BitmapArt> StatusIconArt();   // res/status_icon_bitmaps.cpp
std::span<const BitmapArt> IndicatorArt();    // res/indicator_bitmaps.cpp
std::span<const BitmapArt> CycleTimeArt();    // res/cycle_time_bitmaps.cpp
std::span<const BitmapArt> NameArt();         // res/name_bitmaps.cpp

// Paints art into out at the art's size. False, with out left empty, when a
// row is out of line or holds a character that the palette lacks.
bool PaintBitmapArt(const BitmapArt& art, Bitmap& out);

// The user's choices: the seven values that tessaly.ini holds, in the order
// of its lines. The UI thread alone reads and writes them.
#pragma once

// The meter's style; the file stores the number.
enum class DisplayMode : int {
  Block = 1,     // every band a stack of cells, unlit cells grey
  Column = 2,    // every band one bar, unlit cells black
  Floating = 3,  // only the top cell of each band lit
};

// How much of the window shows through; the file stores the number. The
// figures are the menu's, not the window's constant alpha.
enum class TransparencyLevel : int {
  Opaque = 0,
  Percent20 = 1,
  Percent40 = 2,
  Percent60 = 3,
  Percent80 = 4,
  // "去背景": no constant alpha; black, the colour key, is see-through.
  ColorKey = 5,
};

struct Choices {
  int windowX = 50;
  int windowY = 50;
  int topmost = 0;       // 1: the window stays on top
  DisplayMode displayMode = DisplayMode::Block;
  int clickThrough = 0;  // 1: the mouse passes through the window
  TransparencyLevel transparency = TransparencyLevel::Opaque;
  int colorScheme = 1;   // 1 to 5
  friend bool operator==(const Choices&, const Choices&) = default;
};

// The keys, one per line and in this order; the reader finds them only here.
inline constexpr const char* kSettingsKeys[7] = {"xpos", "ypos", "top", "mode", "mouse", "transparent", "color"};

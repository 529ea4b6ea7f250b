// The user's choices: the seven values that tessaly.ini holds, in the order
// of its lines. The UI thread alone reads and writes them.
#pragma once

struct Choices {
  int windowX = 50;
  int windowY = 50;
  int topmost = 0;       // 1: the window stays on top
  int displayMode = 1;   // 1 block, 2 column, 3 floating
  int clickThrough = 0;  // 1: the mouse passes through the window
  int transparency = 0;  // 0 opaque to 4 the most translucent; 5 no background (colour key)
  int colorScheme = 1;   // 1 to 5
  friend bool operator==(const Choices&, const Choices&) = default;
};

// The keys, one per line and in this order; the reader finds them only here.
inline constexpr const char* kSettingsKeys[7] = {"xpos", "ypos", "top", "mode", "mouse", "transparent", "color"};

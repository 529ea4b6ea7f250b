// The seven values that tessaly.ini holds, in the order of its lines.
#pragma once

struct SettingsValues {
  int xpos = 50;
  int ypos = 50;
  int top = 0;
  int mode = 1;
  int mouse = 0;
  int transparent = 0;
  int color = 1;
  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// The keys, one per line and in this order; the reader finds them only here.
inline constexpr const char* kSettingsKeys[7] = {"xpos", "ypos", "top", "mode", "mouse", "transparent", "color"};

// The band model that the window-mode and the full-screen meter share: the
// clamp to 17 cells, the fall-off of the shown height, and the colour each of
// a band's 17 rows takes in each display style.
#pragma once
#include "platform/geometry.h"
#include "render/meter_geometry.h"
#include "settings/choices.h"

constexpr int kTopZoneRows = 2;

// One frame of one band. Clamps level to 17 and remembers it in lastLevel.
// The shown height rises at once to a level at or above it; below it, the
// height falls one cell only when it already stood above the previous frame's
// level, which holds it for one frame after a drop. Returns the clamped level.
inline int UpdateBand(int level, int& lastLevel, int& barHeight) {
  const int clamped = level > kBandRows ? kBandRows : level;
  const int previous = lastLevel;
  lastLevel = clamped;
  if (clamped >= barHeight) {
    barHeight = clamped;
  } else if (barHeight > previous) {
    --barHeight;
  }
  return clamped;
}

struct CellColors {
  COLORREF bar;
  COLORREF topZone;
  COLORREF cellOff;
};

// The colour of row (0 top to 16 bottom) of a band that shows height cells.
// Block lights the bottom rows, column too but leaves unlit cells black,
// floating lights only the top cell of the bar. False for any other value:
// the row is not filled at all.
inline bool CellColor(DisplayMode displayMode, int height, int row, const CellColors& colors, COLORREF& color) {
  const bool lit = displayMode == DisplayMode::Floating ? row == kBandRows - height : row >= kBandRows - height;
  const COLORREF litColor = row < kTopZoneRows ? colors.topZone : colors.bar;
  switch (displayMode) {
    case DisplayMode::Block:
    case DisplayMode::Floating:
      color = lit ? litColor : colors.cellOff;
      return true;
    case DisplayMode::Column:
      color = lit ? litColor : 0x000000;
      return true;
    default:
      return false;
  }
}

#include "render/intro.h"

#include "render/band_model.h"
#include "render/meter_geometry.h"
#include "render/present.h"

const char* const g_szIntroPicture[kBandRows] = {
    "8.8.888.888.888.",
    "8.8..8..8....8..",
    "8.8..8..8....8..",
    "888..8..888..8..",
    "888..8..8....8..",
    "8.8..8..8....8..",
    "8.8..8..8....8..",
    "8.8.888.8...888.",
    "................",
    "................",
    "................",
    "................",
    "....888...888...",
    "......8.....8...",
    "....888...888...",
    "....8.......8...",
    "....888.8.888...",
};

namespace {

constexpr int kGridColumns = kBandCount;
// Moving and settled cells keep this colour whatever the colour scheme.
constexpr COLORREF kIntroCellColor = 0xEE799F;

}  // namespace

void DrawIntroBackground(Painter& painter) {
  const COLORREF cellOff = painter.m_crCellOff.load();
  for (int col = 0; col < kGridColumns; ++col)
    for (int row = 0; row < kBandRows; ++row)
      painter.m_dcBack.FillSolidRect(CellLeft(col), CellTop(row), kCellWidth, kCellHeight, cellOff);
  painter.CopySprite(painter.m_dcBack, painter.sprites.introBanner, 150, 124);
  PresentLayered(painter);
}

// One tick: the moving cell steps one column to the left, or, once it has
// settled, the next lit cell of the picture enters at column 15. Columns fill
// left to right, each from the top row down; unlit cells cost no tick.
void IntroStepProc(Painter& painter, std::atomic<std::uint8_t>& introFlag) {
  IntroProgress& at = painter.intro;
  if (introFlag.load() != 1) {
    PresentLayered(painter);
    return;
  }
  int col = at.col;
  int target = at.targetCol;
  int y = at.y;
  int row = at.row;
  for (;;) {
    const int prev = at.prevCol;
    --col;
    if (col < target) {
      ++row;
      y += kRowPitch;
      col = kGridColumns - 1;
      if (row >= kBandRows) {
        ++target;
        row = 0;
        y = CellTop(0);
        if (target >= kGridColumns) break;
      }
    }
    if (painter.m_szIntroPattern[row][target] == '8') {
      at = IntroProgress{target, row, y, col, at.prevCol};
      if (prev > target)
        painter.m_dcBack.FillSolidRect(CellLeft(prev), y, kCellWidth, kCellHeight, painter.m_crCellOff.load());
      painter.m_dcBack.FillSolidRect(CellLeft(col), y, kCellWidth, kCellHeight, kIntroCellColor);
      at.prevCol = col;
      PresentLayered(painter);
      return;
    }
    if (introFlag.load() != 1) {
      at = IntroProgress{target, row, y, col, at.prevCol};
      PresentLayered(painter);
      return;
    }
  }
  at = IntroProgress{kGridColumns, 0, CellTop(0), kGridColumns - 1, at.prevCol};
  introFlag = 0;
  PresentLayered(painter);
}

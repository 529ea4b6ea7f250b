#include "render/intro.h"

#include "render/present.h"
#include "render/band_model.h"
#include "render/meter_geometry.h"
#include "render/sprite_copy.h"

namespace {

constexpr int kGridColumns = kBandCount;
// Moving and settled cells keep this colour whatever the colour scheme.
constexpr COLORREF kIntroCellColor = 0xEE799F;

int g_nIntroTargetCol = 0;
int g_nIntroRow = 0;
int g_nIntroY = CellTop(0);
// One column right of the grid, so that the first step lands in column 15.
int g_nIntroCol = kGridColumns;
int g_nIntroPrevCol = 0;

void StoreState(int target, int row, int y, int col) {
  g_nIntroTargetCol = target;
  g_nIntroRow = row;
  g_nIntroY = y;
  g_nIntroCol = col;
}

}  // namespace

void ResetIntroState() {
  StoreState(0, 0, CellTop(0), kGridColumns);
  g_nIntroPrevCol = 0;
}

void DrawIntroBackground(MainWindowState* dlg) {
  const COLORREF cellOff = dlg->m_crCellOff.load();
  for (int col = 0; col < kGridColumns; ++col)
    for (int row = 0; row < kBandRows; ++row)
      dlg->m_dcBack.FillSolidRect(CellLeft(col), CellTop(row), kCellWidth, kCellHeight, cellOff);
  CopyBitmap(dlg, dlg->m_dcBack, dlg->m_bmp169, 150, 124);
  PresentLayered(dlg);
}

// One tick: the moving cell steps one column to the left, or, once it has
// settled, the next lit cell of the picture enters at column 15. Columns fill
// left to right, each from the top row down; unlit cells cost no tick.
void IntroStepProc(unsigned, unsigned, std::uintptr_t dwUser, std::uintptr_t, std::uintptr_t) {
  auto* dlg = reinterpret_cast<MainWindowState*>(dwUser);
  if (dlg->m_bIntro.load() != 1) {
    PresentLayered(dlg);
    return;
  }
  int col = g_nIntroCol;
  int target = g_nIntroTargetCol;
  int y = g_nIntroY;
  int row = g_nIntroRow;
  for (;;) {
    const int prev = g_nIntroPrevCol;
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
    if (dlg->m_szIntroPattern[row][target] == '8') {
      StoreState(target, row, y, col);
      if (prev > target)
        dlg->m_dcBack.FillSolidRect(CellLeft(prev), y, kCellWidth, kCellHeight, dlg->m_crCellOff.load());
      dlg->m_dcBack.FillSolidRect(CellLeft(col), y, kCellWidth, kCellHeight, kIntroCellColor);
      g_nIntroPrevCol = col;
      PresentLayered(dlg);
      return;
    }
    if (dlg->m_bIntro.load() != 1) {
      StoreState(target, row, y, col);
      PresentLayered(dlg);
      return;
    }
  }
  StoreState(kGridColumns, 0, CellTop(0), kGridColumns - 1);
  dlg->m_bIntro = 0;
  PresentLayered(dlg);
}

#include "render/meter_fullscreen.h"

#include <algorithm>

#include "render/band_model.h"

namespace {

int g_nFsLastLevel[kBandCount];
int g_nFsBarHeight[kBandCount];

}  // namespace

void ResetFullScreenMeterState() {
  for (int b = 0; b < kBandCount; ++b) g_nFsLastLevel[b] = g_nFsBarHeight[b] = 0;
}

int FullScreenShownHeight(int band) { return g_nFsBarHeight[band]; }

// The window-mode picture (a 299-pixel-wide design) scaled to the screen's
// width; every product is formed before it is divided.
void ComputeFullScreenLayout(MainWindowState* dlg) {
  const int cx = dlg->m_cxScreen;
  const int cy = dlg->m_cyScreen;
  dlg->m_nFsLeft = 6 * cx / 299;
  dlg->m_nFsBandGap = 3 * cx / 299;
  dlg->m_nFsBarWidth = 15 * cx / 299;
  const int w = dlg->m_nFsBarWidth;
  dlg->m_nFsCellGap = 2 * w / 15;
  dlg->m_nFsCellHeight = 4 * w / 15;
  const int t = 18 * (dlg->m_nFsCellGap + dlg->m_nFsCellHeight);
  dlg->m_nFsTop = t > cy ? 0 : (cy - t) / 2;
}

void FitFullScreenToMonitor(MainWindowState* dlg, const Rect& monitor) {
  dlg->m_ptFullScreen = {monitor.left, monitor.top};
  const int cx = std::min(std::max(monitor.Width(), kMinFullScreenWidth), dlg->m_bmpFull.Width());
  const int cy = std::min(std::max(monitor.Height(), kMinFullScreenHeight), dlg->m_bmpFull.Height());
  if (cx == dlg->m_cxScreen && cy == dlg->m_cyScreen) return;
  dlg->m_cxScreen = cx;
  dlg->m_cyScreen = cy;
  ComputeFullScreenLayout(dlg);
}

void DrawMeterFullScreen(MainWindowState* dlg, Surface& surface, const int levels[kBandCount]) {
  const CellColors colors{dlg->m_crBar.load(), dlg->m_crTopZone.load(), dlg->m_crCellOff.load()};
  const int mode = dlg->m_nDisplayMode;
  const int width = dlg->m_nFsBarWidth;
  const int gap = dlg->m_nFsCellGap;
  const int height = dlg->m_nFsCellHeight;
  // Column style extends every cell by the gap so that a lit column is one bar
  // that reaches down to the base row.
  const int filledHeight = mode == 2 ? height + gap : height;

  surface.FillSolidRect(Rect{0, 0, dlg->m_cxScreen, dlg->m_cyScreen}, 0x000000);
  int x = dlg->m_nFsLeft;
  for (int band = 0; band < kBandCount; ++band) {
    x += dlg->m_nFsBandGap;
    UpdateBand(levels[band], g_nFsLastLevel[band], g_nFsBarHeight[band]);
    const int shown = g_nFsBarHeight[band];

    int y = dlg->m_nFsTop;
    for (int row = 0; row < kBandRows; ++row) {
      y += gap;
      COLORREF color;
      if (CellColor(mode, shown, row, colors, color)) surface.FillSolidRect(Rect{x, y, x + width, y + filledHeight}, color);
      y += height;
    }

    // The base row: lit under every band; in floating style it goes dark once
    // a cell floats above it.
    y += gap;
    const Rect base{x, y, x + width, y + height};
    surface.FillSolidRect(base, colors.bar);
    if (mode == 3 && shown != 0) surface.FillSolidRect(base, colors.cellOff);

    x += width;
  }
}

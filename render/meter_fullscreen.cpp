#include "render/meter_fullscreen.h"

#include <algorithm>
#include <cstdint>

#include "render/band_model.h"
#include "render/drawn_surface.h"

namespace {

int g_nFsLastLevel[kBandCount];
int g_nFsBarHeight[kBandCount];

// What the surface holds from the last frame. A frame with the same layout,
// style and colours on the same surface, with nothing drawn there since,
// repaints only the cells whose colour changed: a full screen has millions
// of pixels, a frame changes a few cells.
struct FullScreenPicture {
  DrawnSurface target;
  int cx = 0, cy = 0, left = 0, bandGap = 0, barWidth = 0, cellGap = 0, cellHeight = 0, top = 0, mode = 0;
  COLORREF bar = 0, topZone = 0, cellOff = 0;

  bool operator==(const FullScreenPicture&) const = default;
};

FullScreenPicture g_fsDrawn;
int g_nFsDrawnHeight[kBandCount];

// Whether row of a band lights, and in which colour: the pair decides the
// pixels of the row's slot.
struct RowLook {
  bool filled;
  COLORREF color;
  bool operator!=(const RowLook& o) const { return filled != o.filled || (filled && color != o.color); }
};

RowLook LookOf(int mode, int height, int row, const CellColors& colors) {
  RowLook look{false, 0};
  look.filled = CellColor(mode, height, row, colors, look.color);
  return look;
}

}  // namespace

void ResetFullScreenMeterState() {
  for (int b = 0; b < kBandCount; ++b) g_nFsLastLevel[b] = g_nFsBarHeight[b] = 0;
  g_fsDrawn = FullScreenPicture{};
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
  const int cx = std::max(monitor.Width(), kMinFullScreenWidth);
  const int cy = std::max(monitor.Height(), kMinFullScreenHeight);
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

  FullScreenPicture picture{DrawnSurfaceOf(surface),
                            dlg->m_cxScreen,
                            dlg->m_cyScreen,
                            dlg->m_nFsLeft,
                            dlg->m_nFsBandGap,
                            width,
                            gap,
                            height,
                            dlg->m_nFsTop,
                            mode,
                            colors.bar,
                            colors.topZone,
                            colors.cellOff};
  // Otherwise every pixel is drawn: on black, the cells that are filled.
  const bool onLastFrame = picture == g_fsDrawn;
  if (!onLastFrame) surface.FillSolidRect(Rect{0, 0, dlg->m_cxScreen, dlg->m_cyScreen}, 0x000000);

  int x = dlg->m_nFsLeft;
  for (int band = 0; band < kBandCount; ++band) {
    x += dlg->m_nFsBandGap;
    UpdateBand(levels[band], g_nFsLastLevel[band], g_nFsBarHeight[band]);
    const int shown = g_nFsBarHeight[band];
    const int before = g_nFsDrawnHeight[band];
    g_nFsDrawnHeight[band] = shown;
    if (onLastFrame && shown == before) {
      x += width;
      continue;
    }

    // A row's slot runs from its cell's top to the next cell's: the cell,
    // then the gap that column style fills too.
    int y = dlg->m_nFsTop;
    for (int row = 0; row < kBandRows; ++row) {
      y += gap;
      const RowLook look = LookOf(mode, shown, row, colors);
      if (onLastFrame) {
        if (!(look != LookOf(mode, before, row, colors))) {
          y += height;
          continue;
        }
        surface.FillSolidRect(Rect{x, y, x + width, y + height + gap}, 0x000000);
      }
      if (look.filled) surface.FillSolidRect(Rect{x, y, x + width, y + filledHeight}, look.color);
      y += height;
    }

    // The base row: lit under every band; in floating style it goes dark once
    // a cell floats above it.
    y += gap;
    const COLORREF base = mode == 3 && shown != 0 ? colors.cellOff : colors.bar;
    const COLORREF baseBefore = mode == 3 && before != 0 ? colors.cellOff : colors.bar;
    if (!onLastFrame || base != baseBefore) surface.FillSolidRect(Rect{x, y, x + width, y + height}, base);

    x += width;
  }
  picture.target = DrawnSurfaceOf(surface);
  g_fsDrawn = picture;
}

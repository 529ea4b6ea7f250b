#include "render/meter_fullscreen.h"

#include <algorithm>
#include <cstdint>

#include "render/band_model.h"

namespace {

// Whether row of a band lights, and in which colour: the pair decides the
// pixels of the row's slot.
struct RowLook {
  bool filled;
  COLORREF color;
  bool operator!=(const RowLook& o) const { return filled != o.filled || (filled && color != o.color); }
};

RowLook LookOf(DisplayMode mode, int height, int row, const CellColors& colors) {
  RowLook look{false, 0};
  look.filled = CellColor(mode, height, row, colors, look.color);
  return look;
}

}  // namespace

int FullScreenShownHeight(const Painter& painter, int band) { return painter.fullScreenBands.barHeight[band]; }

// The window-mode picture (a 299-pixel-wide design) scaled to the screen's
// width; every product is formed before it is divided.
void ComputeFullScreenLayout(Painter& painter) {
  const int cx = painter.m_cxScreen;
  const int cy = painter.m_cyScreen;
  painter.m_nFsLeft = 6 * cx / 299;
  painter.m_nFsBandGap = 3 * cx / 299;
  painter.m_nFsBarWidth = 15 * cx / 299;
  const int w = painter.m_nFsBarWidth;
  painter.m_nFsCellGap = 2 * w / 15;
  painter.m_nFsCellHeight = 4 * w / 15;
  const int t = 18 * (painter.m_nFsCellGap + painter.m_nFsCellHeight);
  painter.m_nFsTop = t > cy ? 0 : (cy - t) / 2;
}

void FitFullScreenToMonitor(Painter& painter, const Rect& monitor) {
  painter.m_ptFullScreen = {monitor.left, monitor.top};
  const int cx = std::max(monitor.Width(), kMinFullScreenWidth);
  const int cy = std::max(monitor.Height(), kMinFullScreenHeight);
  if (cx == painter.m_cxScreen && cy == painter.m_cyScreen) return;
  painter.m_cxScreen = cx;
  painter.m_cyScreen = cy;
  ComputeFullScreenLayout(painter);
}

FullScreenPicture FullScreenPictureOf(const Painter& painter, const Surface& surface, DisplayMode mode) {
  return FullScreenPicture{DrawnSurfaceOf(surface),
                           painter.m_cxScreen,
                           painter.m_cyScreen,
                           painter.m_nFsLeft,
                           painter.m_nFsBandGap,
                           painter.m_nFsBarWidth,
                           painter.m_nFsCellGap,
                           painter.m_nFsCellHeight,
                           painter.m_nFsTop,
                           mode,
                           painter.m_crBar.load(),
                           painter.m_crTopZone.load(),
                           painter.m_crCellOff.load()};
}

void DrawMeterFullScreen(Painter& painter, Surface& surface, const int levels[kBandCount], DisplayMode displayMode) {
  const DisplayMode mode = displayMode;
  FullScreenPicture picture = FullScreenPictureOf(painter, surface, mode);
  const CellColors colors{picture.bar, picture.topZone, picture.cellOff};
  const int width = picture.barWidth;
  const int gap = picture.cellGap;
  const int height = picture.cellHeight;
  // Column style extends every cell by the gap so that a lit column is one bar
  // that reaches down to the base row.
  const int filledHeight = mode == DisplayMode::Column ? height + gap : height;

  // Otherwise every pixel is drawn: on black, the cells that are filled.
  const bool onLastFrame = picture == painter.fullScreenDrawn;
  if (!onLastFrame) surface.FillSolidRect(Rect{0, 0, painter.m_cxScreen, painter.m_cyScreen}, 0x000000);

  BandMemory& bands = painter.fullScreenBands;
  int x = painter.m_nFsLeft;
  for (int band = 0; band < kBandCount; ++band) {
    x += painter.m_nFsBandGap;
    UpdateBand(levels[band], bands.lastLevel[band], bands.barHeight[band]);
    const int shown = bands.barHeight[band];
    const int before = bands.drawnHeight[band];
    bands.drawnHeight[band] = shown;
    if (onLastFrame && shown == before) {
      x += width;
      continue;
    }

    // A row's slot runs from its cell's top to the next cell's: the cell,
    // then the gap that column style fills too.
    int y = painter.m_nFsTop;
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
    const COLORREF base = mode == DisplayMode::Floating && shown != 0 ? colors.cellOff : colors.bar;
    const COLORREF baseBefore = mode == DisplayMode::Floating && before != 0 ? colors.cellOff : colors.bar;
    if (!onLastFrame || base != baseBefore) surface.FillSolidRect(Rect{x, y, x + width, y + height}, base);

    x += width;
  }
  picture.target = DrawnSurfaceOf(surface);
  painter.fullScreenDrawn = picture;
}

#include "render/meter_windowed.h"

#include <algorithm>
#include <string_view>

#include "analysis/band_table.h"
#include "render/status_strip.h"
#include "render/band_model.h"
#include "render/drawn_surface.h"
#include "render/meter_geometry.h"

namespace {

int g_nLastLevel[kBandCount];
int g_nBarHeight[kBandCount];

constexpr COLORREF kLabelColor = 0xB4B4B4;

// What the surface holds after the last frame. A frame in the same style and
// colours on the same surface, with nothing drawn there since, repaints only
// the cells whose colour changed and the status strip: most of a frame's
// cells look as they did, and every pixel drawn is a pixel to present.
struct WindowPicture {
  DrawnSurface target;
  Rect meter{};
  int mode = 0;
  COLORREF bar = 0, topZone = 0, cellOff = 0;

  bool operator==(const WindowPicture&) const = default;
};

WindowPicture g_drawn;
int g_nDrawnHeight[kBandCount];

// A row's cell as drawn: column style closes the gap to the row below,
// except under the bottom row.
Rect CellRect(int mode, int left, int row) {
  const int height = mode == 2 && row < kBandRows - 1 ? kRowPitch : kCellHeight;
  return Rect{left, CellTop(row), left + kCellWidth, CellTop(row) + height};
}

}  // namespace

void ResetWindowedMeterState() {
  for (int b = 0; b < kBandCount; ++b) g_nLastLevel[b] = g_nBarHeight[b] = 0;
  g_drawn = WindowPicture{};
}

int WindowedShownHeight(int band) { return g_nBarHeight[band]; }

void DrawMeterWindowed(MainWindowState* dlg, Surface& surface, const int levels[kBandCount]) {
  dlg->m_pOldBrush = surface.Select(&dlg->m_brBlack);
  dlg->m_pOldPen = surface.Select(&dlg->m_penGray);
  dlg->m_pOldFont = surface.Select(&dlg->m_fontSmall);

  const CellColors colors{dlg->m_crBar.load(), dlg->m_crTopZone.load(), dlg->m_crCellOff.load()};
  const int mode = dlg->m_nDisplayMode;
  WindowPicture picture;
  picture.target = DrawnSurfaceOf(surface);
  picture.meter = dlg->m_rcMeter;
  picture.mode = mode;
  picture.bar = colors.bar;
  picture.topZone = colors.topZone;
  picture.cellOff = colors.cellOff;
  const bool onLastFrame = picture == g_drawn;
  if (onLastFrame) {
    // The strip is drawn on black, as in a whole frame, whatever the size of its pictures.
    const Rect& meter = dlg->m_rcMeter;
    surface.FillSolidRect(Rect{meter.left, std::max(meter.top, kStripTop), meter.right, meter.bottom}, 0x000000);
  } else {
    surface.FillSolidRect(dlg->m_rcMeter, 0x000000);
  }

  int levelSum = 0;
  for (int band = 0; band < kBandCount; ++band) {
    levelSum += UpdateBand(levels[band], g_nLastLevel[band], g_nBarHeight[band]);
    const int shown = g_nBarHeight[band];
    const int before = g_nDrawnHeight[band];
    g_nDrawnHeight[band] = shown;
    const int left = CellLeft(band);

    if (!onLastFrame || shown != before) {
      for (int row = 0; row < kBandRows; ++row) {
        COLORREF color;
        if (!CellColor(mode, shown, row, colors, color)) continue;
        // In one style a row's cell always covers the same pixels, lit or not.
        COLORREF colorBefore;
        if (onLastFrame && CellColor(mode, before, row, colors, colorBefore) && colorBefore == color) continue;
        surface.FillSolidRect(CellRect(mode, left, row), color);
      }
    }

    surface.SetTextColor(kLabelColor);
    // Every fill leaves its colour as the text background: set it back to black.
    surface.SetBkColor(0x000000);
    if (!onLastFrame) {
      char label[kBandLabelSize];
      const int length = FormatBandLabel(BandTable[band], label);
      surface.TextOut(left + 1, kLabelTop, std::string_view(label, static_cast<std::size_t>(length)));
    }
  }

  DrawStatusStrip(dlg, surface, levelSum);
  picture.target = DrawnSurfaceOf(surface);
  g_drawn = picture;
}

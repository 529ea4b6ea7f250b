#include "render/meter_windowed.h"

#include <string_view>

#include "analysis/band_table.h"
#include "render/status_strip.h"
#include "render/band_model.h"
#include "render/meter_geometry.h"

namespace {

int g_nLastLevel[kBandCount];
int g_nBarHeight[kBandCount];

constexpr COLORREF kLabelColor = 0xB4B4B4;

}  // namespace

void ResetWindowedMeterState() {
  for (int b = 0; b < kBandCount; ++b) g_nLastLevel[b] = g_nBarHeight[b] = 0;
}

int WindowedShownHeight(int band) { return g_nBarHeight[band]; }

void DrawMeterWindowed(MainWindowState* dlg, Surface& surface, const int levels[kBandCount]) {
  dlg->m_pOldBrush = surface.Select(&dlg->m_brBlack);
  dlg->m_pOldPen = surface.Select(&dlg->m_penGray);
  dlg->m_pOldFont = surface.Select(&dlg->m_fontSmall);

  surface.FillSolidRect(dlg->m_rcMeter, 0x000000);

  const CellColors colors{dlg->m_crBar.load(), dlg->m_crTopZone.load(), dlg->m_crCellOff.load()};
  const int mode = dlg->m_nDisplayMode;
  int levelSum = 0;
  for (int band = 0; band < kBandCount; ++band) {
    levelSum += UpdateBand(levels[band], g_nLastLevel[band], g_nBarHeight[band]);
    const int shown = g_nBarHeight[band];
    const int left = CellLeft(band);

    for (int row = 0; row < kBandRows; ++row) {
      COLORREF color;
      if (!CellColor(mode, shown, row, colors, color)) continue;
      // Column style closes the gap to the row below, except under the bottom row.
      const int height = mode == 2 && row < kBandRows - 1 ? kRowPitch : kCellHeight;
      surface.FillSolidRect(Rect{left, CellTop(row), left + kCellWidth, CellTop(row) + height}, color);
    }

    char label[kBandLabelSize];
    const int length = FormatBandLabel(BandTable[band], label);
    surface.SetTextColor(kLabelColor);
    // Every fill leaves its colour as the text background: set it back to black.
    surface.SetBkColor(0x000000);
    surface.TextOut(left + 1, kLabelTop, std::string_view(label, static_cast<std::size_t>(length)));
  }

  DrawStatusStrip(dlg, surface, levelSum);
}

/*
 * Draws the window-mode meter one frame at a time, repainting as little as the surface allows. A
 * frame first describes what it would be drawn over and compares that with the description kept
 * from the last one: a match limits it to cells whose colour changed, anything else starts from a
 * black rectangle. Heights carry over in the painter's band memory, and the level sum goes on to
 * the status strip, drawn last. The finished picture is then recorded for the next comparison.
 */
#include "render/meter_windowed.h"

#include <string_view>

#include "analysis/band_table.h"
#include "render/band_model.h"
#include "render/status_strip.h"
#include "render/meter_geometry.h"

namespace {

constexpr COLORREF kLabelColor = 0xB4B4B4;

// A row's cell as drawn: column style closes the gap to the row below,
// except under the bottom row.
Rect CellRect(DisplayMode mode, int left, int row) {
  // In column style row 0 runs from y 8 to 14, where row 1 begins; row 16 runs from 104 to 108 in
  // every style.
  const int height = mode == DisplayMode::Column && row < kBandRows - 1 ? kRowPitch : kCellHeight;
  return Rect{left, CellTop(row), left + kCellWidth, CellTop(row) + height};
}

}  // namespace

WindowPicture WindowPictureOf(const Painter& painter, const Surface& surface, DisplayMode mode) {
  WindowPicture picture;
  picture.target = DrawnSurfaceOf(surface);
  picture.meter = painter.m_rcMeter;
  picture.mode = mode;
  picture.bar = painter.m_crBar.load();
  picture.topZone = painter.m_crTopZone.load();
  picture.cellOff = painter.m_crCellOff.load();
  return picture;
}

int WindowedShownHeight(const Painter& painter, int band) { return painter.windowBands.barHeight[band]; }

void DrawMeterWindowed(Painter& painter, Surface& surface, const int levels[kBandCount], const Choices& choices,
                       std::uint32_t cycleMs) {
  Font* const oldFont = surface.Select(&painter.m_fontSmall);

  const DisplayMode mode = choices.displayMode;
  // The colours are read once, here, then both drawn and recorded from this copy, so a change
  // during the frame shows as a mismatch in the next one.
  WindowPicture picture = WindowPictureOf(painter, surface, mode);
  const CellColors colors{picture.bar, picture.topZone, picture.cellOff};
  const bool onLastFrame = picture == painter.windowDrawn;
  if (!onLastFrame) surface.FillSolidRect(painter.m_rcMeter, 0x000000);

  BandMemory& bands = painter.windowBands;
  int levelSum = 0;
  for (int band = 0; band < kBandCount; ++band) {
    levelSum += UpdateBand(levels[band], bands.lastLevel[band], bands.barHeight[band]);
    const int shown = bands.barHeight[band];
    const int before = bands.drawnHeight[band];
    bands.drawnHeight[band] = shown;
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
    // The cells end at y 108, above the labels, so repainting single cells leaves the labels
    // standing.
    if (!onLastFrame) {
      char label[kBandLabelSize];
      const int length = FormatBandLabel(BandTable[band], label);
      surface.TextOut(left + 1, kLabelTop, std::string_view(label, static_cast<std::size_t>(length)));
    }
  }

  surface.Select(oldFont);

  DrawStatusStrip(painter, surface, choices, cycleMs, levelSum, onLastFrame);
  // Drawing has moved the surface's change count on, so the target is taken again; with the
  // earlier count the next frame would repaint everything.
  picture.target = DrawnSurfaceOf(surface);
  painter.windowDrawn = picture;
}

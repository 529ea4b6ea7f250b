#include "render/quiet_ticks.h"

#include <algorithm>

#include "render/band_model.h"
#include "render/meter_fullscreen.h"
#include "render/meter_windowed.h"
#include "render/status_strip.h"

namespace {

// The frame's clamped level sum, as the status strip counts it.
int ClampedSum(const int levels[kBandCount]) {
  int sum = 0;
  for (int band = 0; band < kBandCount; ++band) sum += std::min(levels[band], kBandRows);
  return sum;
}

// Whether a frame with these levels changes no band of the meter.
bool Settled(const BandMemory& bands, const int levels[kBandCount]) {
  for (int band = 0; band < kBandCount; ++band) {
    const int clamped = std::min(levels[band], kBandRows);
    if (bands.lastLevel[band] != clamped || bands.barHeight[band] != clamped ||
        bands.drawnHeight[band] != clamped)
      return false;
  }
  return true;
}

}  // namespace

int QuietTicksAhead(const Painter& painter, const int levels[kBandCount], const Choices& choices,
                    std::uint32_t cycleMs, int limit) {
  if (painter.m_bFullScreen.load() != 0) {
    // Full screen shows bands alone.
    const bool same = FullScreenPictureOf(painter, painter.m_dcFull, choices.displayMode) == painter.fullScreenDrawn;
    return same && Settled(painter.fullScreenBands, levels) ? limit : 0;
  }
  if (WindowPictureOf(painter, painter.m_dcBack, choices.displayMode) != painter.windowDrawn) return 0;
  if (!Settled(painter.windowBands, levels)) return 0;
  const int levelSum = ClampedSum(levels);
  const StripContent& shown = painter.statusStrip.shown;
  if (shown.cycleMs != std::min<std::uint32_t>(cycleMs, 999) || shown.clickThrough != choices.clickThrough ||
      shown.topmost != choices.topmost || shown.mode != choices.displayMode)
    return 0;
  StatusStripMemory strip = painter.statusStrip;
  for (int tick = 0; tick < limit; ++tick) {
    if (StepIndicator(strip, levelSum) != shown.indicator) return tick;
  }
  return limit;
}

void PassQuietTicks(Painter& painter, const int levels[kBandCount], bool fullScreen, int ticks) {
  // Full screen pauses the indicator, and a settled meter's bands stay.
  if (fullScreen) return;
  const int levelSum = ClampedSum(levels);
  for (int tick = 0; tick < ticks; ++tick) StepIndicator(painter.statusStrip, levelSum);
}

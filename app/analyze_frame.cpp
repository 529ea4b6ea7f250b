#include "app/analyze_frame.h"

#include <cstdio>
#include <optional>

#include "analysis/band_levels.h"
#include "capture/capture.h"

int AnalyzeFrame(LiveValues& live, FrameBuffer& frame) {
  frame.Restart();
  if (CaptureRun() != 0) {
    // The capture is closed already; the close sequence does the rest. The
    // levels keep their last values and the frame is not read.
    live.m_bRunning = 0;
    return 1;
  }
  const std::optional<BandLevels> levels = ComputeBandLevels(frame.Samples());
  if (!levels) {
    std::fputs("tessaly: out of memory for the analysis, closing\n", stderr);
    live.m_bRunning = 0;
    return 1;
  }
  // Each level is published on its own: a redraw may show bands of two cycles.
  for (int band = 0; band < kBandCount; ++band) {
    live.m_fBandLevel[band].store((*levels)[static_cast<std::size_t>(band)], std::memory_order_relaxed);
  }
  return 0;
}

#include <cstdio>

#include "analysis/analysis_cycle.h"
#include "analysis/frame_buffer.h"
#include "capture/capture.h"

int AnalyzeFrame(MainWindowState* dlg) {
  g_nFrameFill = 0;
  if (CaptureRun() != 0) {
    // The capture is closed already; the close sequence does the rest. The
    // levels keep their last values and the frame is not read.
    dlg->m_bRunning = 0;
    return 1;
  }
  if (!ComputeBandLevels(FrameBuffer, dlg->m_fBandLevel)) {
    std::fputs("Tessaly: out of memory for the analysis, closing\n", stderr);
    dlg->m_bRunning = 0;
    return 1;
  }
  return 0;
}

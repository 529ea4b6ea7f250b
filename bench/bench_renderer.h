// A main window with its drawing resources on a fake desktop, as the
// benchmarks that draw meter frames need it.
#pragma once
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "render/full_screen_surface.h"
#include "tests/support/fake_window_host.h"

// Levels as music moves the meter: a loud frame every 12, the bars falling a
// cell a frame in between, so that every band changes most frames.
inline const int* BenchLevels(int frame) {
  static constexpr int kLoud[2][kBandCount] = {{3, 17, 0, 9, 40, 1, 12, 5, 8, 16, 2, 11, 7, 14, 6, 10},
                                               {14, 5, 17, 2, 9, 13, 0, 16, 1, 4, 15, 3, 12, 6, 17, 8}};
  static constexpr int kQuiet[kBandCount] = {};
  return frame % 12 == 0 ? kLoud[(frame / 12) & 1] : kQuiet;
}

struct BenchRenderer {
  explicit BenchRenderer(Size screen) {
    host.screen = screen;
    host.client = {300, 150};
    CreateDrawingResources(dlg.m_painter);
    // As on entering full screen, for the benchmarks of full-screen frames.
    AcquireFullScreenSurface(dlg.m_painter);
    ApplyColorScheme(dlg.m_painter, 2);
    dlg.m_painter.m_crCellOff = 0x1E1E1E;
    dlg.m_live.m_nCycleMs = 41;
  }
  ~BenchRenderer() { ReleaseDrawingResources(dlg.m_painter); }
  BenchRenderer(const BenchRenderer&) = delete;
  BenchRenderer& operator=(const BenchRenderer&) = delete;
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

// A main window with its drawing resources on a fake desktop, as the
// benchmarks that draw meter frames need it.
#pragma once
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "tests/support/fake_window_host.h"

struct BenchRenderer {
  explicit BenchRenderer(Size screen) {
    host.screen = screen;
    host.client = {300, 150};
    CreateDrawingResources(&dlg);
    ApplyColorScheme(&dlg, 2);
    dlg.m_crCellOff = 0x1E1E1E;
    dlg.m_nCycleMs = 41;
  }
  ~BenchRenderer() { ReleaseDrawingResources(&dlg); }
  BenchRenderer(const BenchRenderer&) = delete;
  BenchRenderer& operator=(const BenchRenderer&) = delete;
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

// A main window object, with a fresh painter (every renderer as at program
// start) whose drawing resources are created on a fake desktop.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "render/draw_resources.h"
#include "render/full_screen_surface.h"
#include "render/present.h"
#include "app/tessaly_dlg.h"
#include "render/intro.h"
#include "render/meter_fullscreen.h"
#include "render/meter_windowed.h"
#include "render/status_strip.h"
#include "tests/support/expected_picture.h"
#include "tests/support/fake_window_host.h"

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kCellOffGray = 0x1E1E1E;

class RenderedDialog {
 public:
  explicit RenderedDialog(Size screen = {1280, 800}, Size client = {300, 150}) {
    host.screen = screen;
    host.client = client;
    dlg = std::make_unique<CTessalyDlg>(&host);
    CreateDrawingResources(dlg->m_painter);
    // As on entering full screen: the full-screen meter's tests draw on it.
    EXPECT_TRUE(AcquireFullScreenSurface(dlg->m_painter));
    dlg->m_painter.m_dcBack.FillSolidRect(dlg->m_painter.m_rcMeter, kBlack);
    dlg->m_painter.m_dcFull.FillSolidRect(Rect{0, 0, dlg->m_painter.m_cxScreen, dlg->m_painter.m_cyScreen}, kBlack);
    ApplyColorScheme(dlg->m_painter, 1);
    dlg->m_painter.m_crCellOff = kCellOffGray;
    dlg->m_choices.displayMode = DisplayMode::Block;
  }
  ~RenderedDialog() { ReleaseDrawingResources(dlg->m_painter); }
  RenderedDialog(const RenderedDialog&) = delete;
  RenderedDialog& operator=(const RenderedDialog&) = delete;

  // One window-mode frame with every band at its level.
  void WindowFrame(std::initializer_list<int> bandLevels) {
    int levels[kBandCount] = {};
    int b = 0;
    for (int level : bandLevels) levels[b++] = level;
    DrawMeterWindowed(dlg->m_painter, dlg->m_painter.m_dcBack, levels, dlg->m_choices, dlg->m_live.m_nCycleMs.load());
  }
  void WindowFrameAll(int level) {
    int levels[kBandCount];
    for (int& l : levels) l = level;
    DrawMeterWindowed(dlg->m_painter, dlg->m_painter.m_dcBack, levels, dlg->m_choices, dlg->m_live.m_nCycleMs.load());
  }

  FakeWindowHost host;
  std::unique_ptr<CTessalyDlg> dlg;
};

// The fingerprint of what is shown, the top-left cx x cy of the bitmap:
// FNV-1a over every byte.
inline std::uint64_t Fingerprint(const Bitmap& b, int cx, int cy) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < cy; ++y)
    for (int i = 0; i < 3 * cx; ++i) h = (h ^ b.Data()[y * b.Stride() + i]) * 1099511628211ull;
  return h;
}

// Where the surface first differs from expected in area, or "" when it does not.
inline std::string FirstDifference(const Surface& actual, const Bitmap& expected, Rect area) {
  return FirstDifference(*actual.SelectedBitmap(), Point{0, 0}, expected, area);
}

// Whether the area at (x, y) of the surface shows the whole bitmap.
inline bool ShowsBitmap(const Surface& surface, int x, int y, const Bitmap& bitmap) {
  for (int yy = 0; yy < bitmap.Height(); ++yy)
    for (int xx = 0; xx < bitmap.Width(); ++xx)
      if (surface.Pixel(x + xx, y + yy) != bitmap.Pixel(xx, yy)) return false;
  return !bitmap.Empty();
}

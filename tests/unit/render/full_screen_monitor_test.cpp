// Several monitors: which one holds the window, the full-screen surface made
// for the monitor it covers, and full screen covering the monitor that holds the
// window when it starts, with the layout of that monitor's size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/monitors.h"
#include "tests/unit/render/render_fixture.h"

namespace {

// A 1920 x 1080 primary with a 1280 x 1024 monitor to its right.
const std::vector<Rect> kTwoMonitors = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};

Rect WindowAt(int x, int y) { return {x, y, x + 300, y + 150}; }

TEST(Monitors, TheOneShowingMostOfTheWindowHoldsIt) {
  const struct {
    Rect window;
    int monitor;
  } cases[] = {
      {WindowAt(50, 50), 0},
      {WindowAt(2000, 100), 1},
      {WindowAt(1700, 0), 0},     // 220 of 300 columns on the primary
      {WindowAt(1800, 0), 1},     // 180 of 300 on the second
      {WindowAt(2000, 1030), 0},  // below the second monitor's bottom: on neither
      {WindowAt(-400, -400), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.left) + "," + std::to_string(c.window.top));
    EXPECT_EQ(MonitorHolding(kTwoMonitors, c.window), kTwoMonitors[c.monitor]);
  }
  EXPECT_EQ(MonitorHolding({}, WindowAt(0, 0)), Rect{});
}

TEST(Monitors, LargestSizeTakesTheWidestWidthAndTheTallestHeight) {
  EXPECT_EQ(LargestMonitorSize(kTwoMonitors), (Size{1920, 1080}));
  EXPECT_EQ(LargestMonitorSize({{0, 0, 1920, 1080}, {1920, 0, 3200, 1200}}), (Size{1920, 1200}));
  EXPECT_EQ(LargestMonitorSize({}), (Size{0, 0}));
}

class TwoMonitors : public ::testing::Test {
 protected:
  void Start(Rect window) {
    host.screen = {3200, 1080};
    host.monitors = kTwoMonitors;
    host.rect = window;
    CreateDrawingResources(dlg.m_painter);
    dlg.m_live.m_bIntro.store(0);
  }
  ~TwoMonitors() override { ReleaseDrawingResources(dlg.m_painter); }

  static std::string LayoutOf(const CTessalyDlg& d) {
    std::string text;
    for (int value : {d.m_painter.m_nFsLeft, d.m_painter.m_nFsBandGap, d.m_painter.m_nFsBarWidth, d.m_painter.m_nFsCellGap, d.m_painter.m_nFsCellHeight, d.m_painter.m_nFsTop})
      text += std::to_string(value) + " ";
    return text;
  }
  // The layout a single monitor of this size gets.
  static std::string LayoutFor(Size monitor) { return LayoutOf(*RenderedDialog(monitor).dlg); }
  std::string Layout() const { return LayoutOf(dlg); }

  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

TEST_F(TwoMonitors, TheLayoutFitsTheMonitorHoldingTheWindowAndNoSurfaceIsMadeYet) {
  Start(WindowAt(2000, 100));
  EXPECT_TRUE(dlg.m_painter.m_bmpFull.Empty());
  EXPECT_EQ(dlg.m_painter.m_cxScreen, 1280);
  EXPECT_EQ(dlg.m_painter.m_cyScreen, 1024);
  EXPECT_EQ(dlg.m_painter.m_ptFullScreen, (Point{1920, 0}));
  EXPECT_EQ(Layout(), LayoutFor({1280, 1024}));
}

// The surface is made for the monitor full screen covers, and given back by
// the first window-mode frame after leaving.
TEST_F(TwoMonitors, TheSurfaceExistsWhileFullScreenNeedsItAndFitsItsMonitor) {
  Start(WindowAt(2000, 100));
  for (const auto& [window, size] : {std::pair{WindowAt(2000, 100), Size{1280, 1024}},
                                     std::pair{WindowAt(50, 50), Size{1920, 1080}}}) {
    host.rect = window;
    dlg.OnToggleFullScreen();
    ASSERT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
    EXPECT_EQ(dlg.m_painter.m_dcFull.SelectedBitmap(), &dlg.m_painter.m_bmpFull);
    EXPECT_EQ((Size{dlg.m_painter.m_bmpFull.Width(), dlg.m_painter.m_bmpFull.Height()}), size);
    dlg.OnTimer(kRedrawTimerId);
    EXPECT_EQ(host.LastPresent().size, size);

    dlg.OnToggleFullScreen();
    dlg.OnTimer(kRedrawTimerId);
    EXPECT_TRUE(dlg.m_painter.m_bmpFull.Empty());
    EXPECT_NE(dlg.m_painter.m_dcFull.SelectedBitmap(), &dlg.m_painter.m_bmpFull);
    EXPECT_FALSE(HoldsFullScreenSurface(dlg.m_painter));
  }
}

TEST_F(TwoMonitors, FullScreenCoversTheMonitorHoldingTheWindowWhenItStarts) {
  Start(WindowAt(50, 50));
  const struct {
    Rect window;
    Point corner;
    Size size;
  } cases[] = {
      {WindowAt(2000, 100), {1920, 0}, {1280, 1024}},
      {WindowAt(700, 500), {0, 0}, {1920, 1080}},
      {WindowAt(3000, 900), {1920, 0}, {1280, 1024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.left) + "," + std::to_string(c.window.top));
    host.rect = c.window;
    dlg.OnToggleFullScreen();
    dlg.OnTimer(kRedrawTimerId);
    const FakeWindowHost::Presented present = host.LastPresent();
    ASSERT_TRUE(present.monitor.has_value());
    EXPECT_EQ(*present.monitor, (Rect{c.corner.x, c.corner.y, c.corner.x + c.size.cx, c.corner.y + c.size.cy}));
    EXPECT_EQ(present.size, c.size);
    EXPECT_EQ(Layout(), LayoutFor(c.size));
    // Back where it was, on its own monitor.
    dlg.OnToggleFullScreen();
    EXPECT_EQ(host.rect, c.window);
  }
}

}  // namespace

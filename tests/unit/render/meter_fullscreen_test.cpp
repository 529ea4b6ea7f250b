// The full-screen meter: the layout from the screen size, frames at three
// screen sizes checked at the edges of bands and rows, and frames drawn over
// the last one that equal frames drawn afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/expected_picture.h"
#include "tests/unit/render/render_fixture.h"

namespace {

// Drives the full-screen meter, either through the dialog's timer or by calling
// DrawMeterFullScreen directly, and reads the result back from m_dcFull. Each test builds its own
// dialog, because the painter carries shown heights from frame to frame and a fresh one starts
// them at zero. Expected positions come from the layout table; later tests pick its entries by
// index, so reordering it changes the screens they use. The last test plays one seeded run twice
// and compares picture fingerprints.
constexpr COLORREF kBar = 0xFFFFFF;
constexpr COLORREF kTopZone = 0x0000FF;

using Layout = FullScreenLayout;
constexpr MeterColors kScheme1{kBar, kTopZone, kCellOffGray};

// For 1024 x 768 a row takes 6 + 13 = 19 pixels and 18 rows take 342, so the top is (768 - 342) /
// 2 = 213.
struct LayoutCase {
  Size screen;
  Layout layout;
};

// The layout examples, plus a screen so wide that the meter is taller than
// the screen and starts at its top edge.
const LayoutCase kLayoutCases[] = {
    {{400, 300}, {8, 4, 20, 2, 5, 87}},      {{320, 240}, {8, 4, 20, 2, 5, 87}},
    {{1024, 768}, {20, 10, 51, 6, 13, 213}}, {{1366, 768}, {27, 13, 68, 9, 18, 141}},
    {{1920, 1080}, {38, 19, 96, 12, 25, 207}}, {{3000, 300}, {60, 30, 150, 20, 40, 0}},
};

// Building the dialog already sets the layout fields, so no frame is drawn before they are read.
// 320 x 240 expects the same numbers as 400 x 300, even the top of 87.
TEST(FullScreenLayout, FollowsTheScreenSize) {
  for (const LayoutCase& c : kLayoutCases) {
    SCOPED_TRACE(std::to_string(c.screen.cx) + "x" + std::to_string(c.screen.cy));
    RenderedDialog r(c.screen);
    const CTessalyDlg& d = *r.dlg;
    EXPECT_EQ(d.m_painter.m_nFsLeft, c.layout.left);
    EXPECT_EQ(d.m_painter.m_nFsBandGap, c.layout.bandGap);
    EXPECT_EQ(d.m_painter.m_nFsBarWidth, c.layout.width);
    EXPECT_EQ(d.m_painter.m_nFsCellGap, c.layout.cellGap);
    EXPECT_EQ(d.m_painter.m_nFsCellHeight, c.layout.cellHeight);
    EXPECT_EQ(d.m_painter.m_nFsTop, c.layout.top);
  }
}

TEST(FullScreenMeter, FramesAtThreeScreenSizesMatchTheLayoutAtEveryEdge) {
  // Heights 0 to 17 across the bands, one band above 17.
  const int levels[16] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 14, 15, 16, 17, 40, 6};
  // The first frame already shows the full levels because bars rise at once; only 40 differs,
  // limited to 17.
  const int shown[16] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13, 14, 15, 16, 17, 17, 6};
  for (const LayoutCase& c : {kLayoutCases[0], kLayoutCases[2], kLayoutCases[4]}) {
    for (int mode : {1, 2, 3}) {
      SCOPED_TRACE(std::to_string(c.screen.cx) + " mode " + std::to_string(mode));
      RenderedDialog r(c.screen);
      r.dlg->m_choices.displayMode = static_cast<DisplayMode>(mode);
      r.dlg->m_painter.m_bFullScreen = 1;
      for (int b = 0; b < 16; ++b) r.dlg->m_live.m_fBandLevel[b] = static_cast<float>(levels[b]);
      r.dlg->OnTimer(1);
      EXPECT_EQ(FullScreenMismatch(*r.dlg->m_painter.m_dcFull.SelectedBitmap(), c.layout, mode, shown, kScheme1), "");
      EXPECT_EQ(r.host.presentCount.load(), 1);
    }
  }
}

// The check runs down x = 30 from y = 219 to 554, across the gaps that the block style leaves
// black. The pixels at 218 and 555 must be black, so the bar neither starts early nor runs on
// below the base row.
TEST(FullScreenMeter, ColumnStyleClosesEveryGapDownToTheBaseRow) {
  RenderedDialog r({1024, 768});
  r.dlg->m_choices.displayMode = DisplayMode::Column;
  int levels[16] = {17};
  DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
  const Layout l = kLayoutCases[2].layout;
  const int x = l.left + l.bandGap;
  const int firstRow = l.top + l.cellGap;
  const int baseBottom = l.top + 18 * (l.cellGap + l.cellHeight);
  for (int y = firstRow; y < baseBottom; ++y) ASSERT_NE(r.dlg->m_painter.m_dcFull.Pixel(x, y), kBlack) << y;
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(x, firstRow - 1), kBlack);
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(x, baseBottom), kBlack);
}

// With these values even the unlit cells stay undrawn, although band 0 has height 17.
TEST(FullScreenMeter, OtherDisplayModesDrawOnlyTheBaseRows) {
  for (int mode : {0, 4, -1}) {
    RenderedDialog r({400, 300});
    r.dlg->m_choices.displayMode = static_cast<DisplayMode>(mode);
    int levels[16] = {17, 3};
    DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
    const Layout l = kLayoutCases[0].layout;
    // The base row has 18 gaps and 17 cells above it: 87 + 36 + 85 = 208.
    const int baseTop = l.top + 18 * l.cellGap + 17 * l.cellHeight;
    int lit = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        if (r.dlg->m_painter.m_dcFull.Pixel(x, y) != kBlack) {
          ++lit;
          ASSERT_TRUE(y >= baseTop && y < baseTop + l.cellHeight) << x << "," << y;
        }
    // 16 x 20 x 5 = 1600 pixels. The position check above would pass a missing or narrow base
    // cell; this count does not.
    EXPECT_EQ(lit, 16 * l.width * l.cellHeight) << mode;
  }
}

TEST(FullScreenMeter, ClearsTheWholeSurfaceAndClipsWhatDoesNotFit) {
  RenderedDialog r({3000, 300});
  r.dlg->m_painter.m_dcFull.FillSolidRect(Rect{0, 0, 3000, 300}, 0x123456);
  int levels[16] = {17};
  DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
  const Layout l = kLayoutCases[5].layout;
  // The last band ends at 60 + 16 x 180 = 2940, so this corner belongs to no cell and is black
  // only if the old fill was cleared.
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(2999, 299), kBlack);
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(0, 0), kBlack);
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(l.left + l.bandGap, l.cellGap), kTopZone);
  // Row 4 starts at 4 x 60 + 20 = 260 and is cut at the bottom edge.
  EXPECT_EQ(r.dlg->m_painter.m_dcFull.Pixel(l.left + l.bandGap, 299), kBar);
}

// If both meters shared their heights, the full-screen 4 would come out as a held 15, since a
// lower level does not pull a bar down at once.
TEST(FullScreenMeter, KeepsItsHeightsApartFromTheWindowMeter) {
  RenderedDialog r({400, 300});
  int loud[16] = {15, 15};
  DrawMeterWindowed(r.dlg->m_painter, r.dlg->m_painter.m_dcBack, loud, r.dlg->m_choices, r.dlg->m_live.m_nCycleMs.load());
  int quiet[16] = {4};
  DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, quiet, r.dlg->m_choices.displayMode);
  EXPECT_EQ(FullScreenShownHeight(r.dlg->m_painter, 0), 4);
  EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), 15);
  // Leaving and re-entering full screen: its bars go on from where they stood.
  DrawMeterWindowed(r.dlg->m_painter, r.dlg->m_painter.m_dcBack, quiet, r.dlg->m_choices, r.dlg->m_live.m_nCycleMs.load());
  DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, loud, r.dlg->m_choices.displayMode);
  EXPECT_EQ(FullScreenShownHeight(r.dlg->m_painter, 0), 15);
  EXPECT_EQ(FullScreenShownHeight(r.dlg->m_painter, 1), 15);
}

TEST(FullScreenMeter, FramesOverTheLastOneEqualFramesDrawnAfresh) {
  // Random levels with quiet stretches, through every style, a colour scheme
  // change and two monitor sizes; once
  // frame after frame on one surface, once on a new black bitmap each frame.
  const auto play = [](bool afresh) {
    RenderedDialog r({1024, 768});
    r.dlg->m_painter.m_bFullScreen = 1;
    // The fixed seed gives both runs the same levels, which the comparison depends on.
    std::mt19937 random(11);
    std::vector<std::uint64_t> pictures;
    for (int frame = 0; frame < 400; ++frame) {
      if (frame % 50 == 0) r.dlg->m_choices.displayMode = static_cast<DisplayMode>(std::vector<int>{1, 2, 3, 0, 3, 2, 1, 1}[frame / 50]);
      if (frame == 120) ApplyColorScheme(r.dlg->m_painter, 3);
      if (frame == 130) r.dlg->m_painter.m_crCellOff = 0x000000;  // column style's unlit colour in block style
      if (frame == 260) FitFullScreenToMonitor(r.dlg->m_painter, Rect{0, 0, 800, 600});
      if (frame == 330) FitFullScreenToMonitor(r.dlg->m_painter, Rect{0, 0, 1024, 768});
      int levels[kBandCount];
      const bool quiet = frame % 40 >= 30;
      // The range goes up to 20 so that levels above the limit of 17 occur too.
      for (int& level : levels) level = quiet ? 0 : std::uniform_int_distribution<int>(0, 20)(random);
      if (afresh) r.dlg->m_painter.m_bmpFull.Create(1024, 768);
      DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
      // Only the current screen area counts: from frame 260 to 329 it is 800 x 600, while the
      // bitmap created above is still 1024 x 768.
      pictures.push_back(Fingerprint(r.dlg->m_painter.m_bmpFull, r.dlg->m_painter.m_cxScreen, r.dlg->m_painter.m_cyScreen));
    }
    return pictures;
  };
  const std::vector<std::uint64_t> over = play(false);
  const std::vector<std::uint64_t> afresh = play(true);
  for (std::size_t frame = 0; frame < over.size(); ++frame) ASSERT_EQ(over[frame], afresh[frame]) << "frame " << frame;
}

}  // namespace

// The window-mode meter: band model over frame sequences, the display styles,
// the labels and whole frames against a picture built from the geometry table.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "res/bitmaps.h"
#include "tests/unit/render/allocation_count.h"
#include "tests/support/expected_picture.h"
#include "tests/unit/render/render_fixture.h"

namespace {

// Checks the window-mode meter by the heights it keeps, by single pixels of m_dcBack and by whole
// pictures, and runs the same height sequences through the full-screen meter. Frames come either
// from OnTimer, which takes the levels from m_live, or from direct draw calls with an integer
// array. Shown heights live in the painter and depend on earlier frames, so the order of frames
// within a test matters and a new case starts with a new dialog. Two tests guard the drawing
// method itself: one compares redrawing over the last frame with drawing afresh, the other counts
// allocations.
constexpr COLORREF kBar = 0xFFFFFF;      // scheme 1
constexpr COLORREF kTopZone = 0x0000FF;  // scheme 1
constexpr MeterColors kScheme1{kBar, kTopZone, kCellOffGray};

// ---- Band model: shown heights over frame sequences, for both meters ----

struct SequenceCase {
  const char* name;
  // Both lists need the same length, because the tests walk levels and read shown at the same
  // index.
  std::vector<int> levels;  // one per frame
  std::vector<int> shown;   // expected shown height after each frame
};

std::vector<SequenceCase> SequenceCases() {
  std::vector<SequenceCase> cases = {
      {"rise at once, hold one frame, fall one a frame", {10, 9, 8, 7}, {10, 10, 9, 8}},
      {"a higher level raises at once", {3, 12}, {3, 12}},
      {"equal level keeps the height", {5, 5, 5}, {5, 5, 5}},
      {"above 17 is 17", {40, 18, 17}, {17, 17, 17}},
      {"fall stops at the level", {6, 0, 4, 4, 4}, {6, 6, 5, 4, 4}},
  };
  // 17 once, then silence: 17, 17, 16, ... reaching 0 in frame 19.
  SequenceCase silence{"17 then silence", {17}, {17, 17}};
  // Levels come to 1 + 21 = 22 frames and shown to 2 + 17 + 3 = 22. The first 0 is entry 2 + 17 =
  // 19, and the three after it check that the height does not go below zero.
  for (int f = 2; f <= 22; ++f) silence.levels.push_back(0);
  for (int h = 16; h >= 0; --h) silence.shown.push_back(h);
  silence.shown.push_back(0);
  silence.shown.push_back(0);
  silence.shown.push_back(0);
  cases.push_back(silence);
  return cases;
}

// Bands 0 and 2 get the same sequence with a silent band between them, so a height that leaks into
// a neighbour shows up in band 1.
TEST(WindowedMeter, ShownHeightFollowsTheBandModel) {
  for (const SequenceCase& c : SequenceCases()) {
    SCOPED_TRACE(c.name);
    RenderedDialog r;
    for (std::size_t f = 0; f < c.levels.size(); ++f) {
      r.WindowFrame({c.levels[f], 0, c.levels[f]});
      EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), c.shown[f]) << "frame " << f + 1;
      EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 2), c.shown[f]) << "frame " << f + 1;
      EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 1), 0);
    }
  }
}

// Uses the last band, 15, so the end of the height array is covered as well.
TEST(FullScreenMeter, ShownHeightFollowsTheSameBandModel) {
  for (const SequenceCase& c : SequenceCases()) {
    SCOPED_TRACE(c.name);
    RenderedDialog r({400, 300});
    for (std::size_t f = 0; f < c.levels.size(); ++f) {
      int levels[kBandCount] = {};
      levels[15] = c.levels[f];
      DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
      EXPECT_EQ(FullScreenShownHeight(r.dlg->m_painter, 15), c.shown[f]) << "frame " << f + 1;
    }
  }
}

TEST(WindowedMeter, HeightReaches0InFrame19) {
  RenderedDialog r;
  r.WindowFrame({17});
  int frame = 1;
  // The limit of 100 ends the loop if the bar never reaches 0; the test then fails on the frame
  // number instead of hanging.
  while (WindowedShownHeight(r.dlg->m_painter, 0) != 0 && frame < 100) {
    r.WindowFrame({0});
    ++frame;
  }
  EXPECT_EQ(frame, 19);
}

// ---- The timer: truncation, the intro, full screen ----

TEST(WindowedMeter, TimerTruncatesLevels) {
  // 0.99 and 3.99 are the pairs that tell truncation from rounding, which would give 1 and 4. 17.9
  // cannot, because a rounded 18 would be limited to 17 anyway.
  const std::pair<float, int> cases[] = {{17.9f, 17}, {0.99f, 0}, {40.0f, 17}, {3.99f, 3}, {22.22f, 17}, {1.0f, 1}};
  for (auto [level, shown] : cases) {
    RenderedDialog r;
    r.dlg->m_live.m_fBandLevel[4] = level;
    r.dlg->OnTimer(1);
    EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 4), shown) << level;
    EXPECT_EQ(r.host.presentCount.load(), 1);
  }
}

TEST(WindowedMeter, TimerDuringTheIntroDrawsAndPresentsNothing) {
  RenderedDialog r;
  r.dlg->m_live.m_bIntro = 1;
  for (auto& level : r.dlg->m_live.m_fBandLevel) level = 9.0f;
  // A copy of the bitmap, not a reference, so that drawing by the timer would show as a
  // difference.
  const Bitmap before = r.dlg->m_painter.m_bmpBack;
  r.dlg->OnTimer(1);
  EXPECT_EQ(r.host.presentCount.load(), 0);
  EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), 0);
  EXPECT_EQ(FirstDifference(r.dlg->m_painter.m_dcBack, before, r.dlg->m_painter.m_rcMeter), "");
}

TEST(WindowedMeter, FullScreenTickLeavesTheWindowModePictureAndStateAlone) {
  RenderedDialog r;
  for (auto& level : r.dlg->m_live.m_fBandLevel) level = 12.0f;
  r.dlg->OnTimer(1);  // a window-mode frame first
  const Bitmap before = r.dlg->m_painter.m_bmpBack;
  for (auto& level : r.dlg->m_live.m_fBandLevel) level = 2.0f;
  r.dlg->m_painter.m_bFullScreen = 1;
  // Five ticks are enough to show shared state: a window bar at 12 with level 2 would be held once
  // and then drop to 8.
  for (int i = 0; i < 5; ++i) r.dlg->OnTimer(1);
  EXPECT_EQ(FirstDifference(r.dlg->m_painter.m_dcBack, before, r.dlg->m_painter.m_rcMeter), "");
  EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), 12);
  EXPECT_EQ(FullScreenShownHeight(r.dlg->m_painter, 0), 2);
  // Back in window mode the bars go on from where they stood.
  r.dlg->m_painter.m_bFullScreen = 0;
  r.dlg->OnTimer(1);
  EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), 12);  // held one frame: the previous window-mode level was 12
  r.dlg->OnTimer(1);
  EXPECT_EQ(WindowedShownHeight(r.dlg->m_painter, 0), 11);
}

// ---- Display styles: each row's colour per mode and shown height ----

TEST(WindowedMeter, StyleRulePerModeAndHeight) {
  for (int mode = 1; mode <= 3; ++mode)
    for (int shown = 0; shown <= 17; ++shown) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " height " + std::to_string(shown));
      RenderedDialog r;
      r.dlg->m_choices.displayMode = static_cast<DisplayMode>(mode);
      r.WindowFrame({shown});
      const Surface& s = r.dlg->m_painter.m_dcBack;
      int lit = 0, topZone = 0;
      for (int row = 0; row < 17; ++row) {
        const COLORREF want = ExpectedRowColor(mode, shown, row, kScheme1);
        // Corners of the cell as the table gives it, and the pixels just outside.
        const int top = RowTop(row), bottom = RowBottom(row, mode);
        EXPECT_EQ(s.Pixel(BandLeft(0), top), want) << "row " << row;
        EXPECT_EQ(s.Pixel(BandLeft(0) + 14, bottom - 1), want) << "row " << row;
        EXPECT_EQ(s.Pixel(BandLeft(0) + 15, top), kBlack) << "row " << row;
        EXPECT_EQ(s.Pixel(BandLeft(0) - 1, top), kBlack) << "row " << row;
        // In column style a row reaches down to the next one, so the pixel at bottom already
        // belongs to that next cell and need not be black.
        if (mode != 2) {
          EXPECT_EQ(s.Pixel(BandLeft(0), bottom), kBlack) << "row " << row;
        }
        // Samples the inside of the cell and counts colours without ExpectedRowColor, so a mistake
        // in that helper cannot hide the same mistake in the meter.
        const COLORREF drawn = s.Pixel(BandLeft(0) + 7, top + 2);
        lit += drawn == kBar || drawn == kTopZone;
        topZone += drawn == kTopZone;
        if (drawn == kTopZone) {
          EXPECT_LT(row, 2) << "the top zone is the two top rows";
        }
      }
      // Counted from the outside: block and column light as many cells as the
      // height, floating one (none at 0); the top zone is lit from 16 on.
      EXPECT_EQ(lit, mode == 3 ? (shown > 0 ? 1 : 0) : shown);
      // At height 17 two cells are in the top zone (17 - 15), at 16 one, at 15 none. The floating
      // style lights a single cell, so it can have one at most.
      EXPECT_EQ(topZone, mode == 3 ? (shown >= 16 ? 1 : 0) : (shown > 15 ? shown - 15 : 0));
      // Mode 2's bottom row stays 4 high: nothing at y = 108.
      EXPECT_EQ(s.Pixel(BandLeft(0), 108), kBlack);
      // An idle band next to it.
      EXPECT_EQ(s.Pixel(BandLeft(1), RowTop(16)), mode == 2 ? kBlack : kCellOffGray);
    }
}

// With 16 of 17 rows lit, row 0 stays black and the bar starts at row 1, y = 14.
TEST(WindowedMeter, ColumnStyleAtHeight16IsOneBarFrom14To107) {
  RenderedDialog r;
  r.dlg->m_choices.displayMode = DisplayMode::Column;
  r.WindowFrame({16});
  const Surface& s = r.dlg->m_painter.m_dcBack;
  for (int y = 0; y < 114; ++y) {
    COLORREF want = kBlack;
    // Row 1 takes its gap with it: 4 pixels of cell and 2 of gap, all in the top zone colour. The
    // 15 rows below need 15 x 6 - 2 = 88 pixels, from 20 to 107.
    if (y >= 14 && y < 20) want = kTopZone;
    if (y >= 20 && y < 108) want = kBar;
    ASSERT_EQ(s.Pixel(10, y), want) << "y " << y;
  }
}

TEST(WindowedMeter, AllHeightsZero) {
  // The column style expects black although the fixture sets m_crCellOff to gray, so that style
  // must not use the field for its unlit cells.
  for (auto [mode, cellColor] : {std::pair{1, kCellOffGray}, {2, kBlack}, {3, kCellOffGray}}) {
    RenderedDialog r;
    r.dlg->m_choices.displayMode = static_cast<DisplayMode>(mode);
    r.WindowFrameAll(0);
    int count = 0;
    for (int b = 0; b < 16; ++b)
      for (int row = 0; row < 17; ++row) count += r.dlg->m_painter.m_dcBack.Pixel(BandLeft(b) + 7, RowTop(row) + 2) == cellColor;
    // 16 bands x 17 rows = 272, so every sampled cell has the unlit colour.
    EXPECT_EQ(count, 272) << "mode " << mode;
  }
  // With the background removed unlit cells are black in every style.
  RenderedDialog r;
  r.dlg->m_painter.m_crCellOff = kBlack;
  r.WindowFrameAll(0);
  EXPECT_EQ(r.dlg->m_painter.m_dcBack.Pixel(BandLeft(3), RowTop(3)), kBlack);
}

TEST(WindowedMeter, FrameRestoresTheFont) {
  RenderedDialog r;
  Surface& s = r.dlg->m_painter.m_dcBack;
  // The pointer is compared, so the very same font object must be selected again after the frame.
  Font* font = s.SelectedFont();
  r.WindowFrameAll(9);
  EXPECT_EQ(s.SelectedFont(), font);
}

// ---- Labels ----

TEST(BandLabel, FormatsByThreshold) {
  // Below 100 a space leads, from 100 to 999 the number stands alone, and from 1000 on it is
  // divided by 1000 without rounding: 1999 gives 1k. The largest 32-bit value gives the longest
  // label, 9 characters, which must fit the buffer with its terminator.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {64, " 64"},   {99, " 99"},    {0, " 0"},      {100, "100"},         {128, "128"},
      {999, "999"},  {1000, " 1k"},  {1999, " 1k"},  {2000, " 2k"},        {4000, " 4k"},
      {12000, " 12k"}, {4294967295u, " 4294967k"},
  };
  for (auto [frequency, text] : cases) {
    char out[kBandLabelSize];
    const int n = FormatBandLabel(frequency, out);
    EXPECT_STREQ(out, text) << frequency;
    // The return value is the length without the terminator: 3 for " 64".
    EXPECT_EQ(n, static_cast<int>(std::string(text).size()));
  }
}

// ---- Whole frames ----

TEST(WindowedMeter, WholeFrameMatchesThePictureFromTheGeometryTable) {
  struct FrameCase {
    int mode;
    int scheme;
    COLORREF cellOff;
  };
  for (const FrameCase& c : {FrameCase{1, 1, kCellOffGray}, FrameCase{2, 1, kCellOffGray},
                             FrameCase{3, 1, kBlack}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    RenderedDialog r;
    CTessalyDlg& d = *r.dlg;
    d.m_choices.displayMode = static_cast<DisplayMode>(c.mode);
    d.m_painter.m_crCellOff = c.cellOff;
    d.m_live.m_nCycleMs = 45;
    d.m_choices.topmost = 1;
    d.m_choices.clickThrough = 0;
    // The half checks truncation along the way: band 3 gets 4.5 and shows 4. Band 15 gets 46.5 and
    // is limited to 17.
    for (int b = 0; b < 16; ++b) d.m_live.m_fBandLevel[b] = static_cast<float>(b) + 1.5f + (b == 15 ? 30.0f : 0.0f);
    d.OnTimer(1);
    int shown[16];
    for (int b = 0; b < 16; ++b) shown[b] = b == 15 ? 17 : b + 1;
    const int styleIcon = c.mode == 3 ? 139 : c.mode == 2 ? 137 : 168;
    // Order matters here: the digits lie inside the frame bitmap 155, so it has to be painted
    // before them. 143 is the indicator's first bitmap, right for a dialog that has drawn one
    // frame.
    const std::vector<std::pair<int, Point>> strip = {
        {155, {240, 128}}, {156, {243, 131}}, {161, {249, 131}}, {162, {255, 131}},  // frame, "045"
        {141, {7, 128}},   {140, {265, 128}}, {142, {210, 128}}, {152, {180, 128}},
        {135, {120, 128}}, {styleIcon, {150, 128}}, {143, {106, 128}},
    };
    Bitmap expected = ExpectedWindowPicture(shown, c.mode, {kBar, kTopZone, c.cellOff});
    for (auto [id, at] : strip) PaintResourceAt(expected, id, at);
    EXPECT_EQ(FirstDifference(d.m_painter.m_dcBack, expected, Rect{0, 0, 300, 150}), "");
    // And the same picture was presented.
    FakeWindowHost::Presented p = r.host.LastPresent();
    Surface presented;
    // The surface is given the address of p.pixels, so p has to outlive the reads below.
    presented.Select(&p.pixels);
    EXPECT_EQ(FirstDifference(presented, expected, Rect{0, 0, 300, 150}), "");
  }
}

TEST(WindowedMeter, FramesOverTheLastOneEqualFramesDrawnAfresh) {
  // Random levels with quiet stretches, through every style, a colour scheme
  // change, a changing status strip and a picture drawn over by someone
  // else; once frame after frame on one surface, once on a new bitmap each
  // frame.
  const auto play = [](bool afresh) {
    RenderedDialog r;
    // Seeded alike in both runs, so frame n has the same levels in each and any difference comes
    // from the drawing.
    std::mt19937 random(7);
    std::vector<std::uint64_t> pictures;
    for (int frame = 0; frame < 400; ++frame) {
      if (frame % 50 == 0) r.dlg->m_choices.displayMode = static_cast<DisplayMode>(std::vector<int>{1, 2, 3, 0, 3, 2, 1, 1}[frame / 50]);
      if (frame == 120) ApplyColorScheme(r.dlg->m_painter, 3);
      if (frame == 130) r.dlg->m_painter.m_crCellOff = 0x000000;
      // Gives 40, 50, 60 and so on up to 90. The three strip settings change at different
      // intervals, so they mostly change in separate frames.
      if (frame % 70 == 0) r.dlg->m_live.m_nCycleMs = 40 + frame / 7;
      if (frame % 90 == 0) r.dlg->m_choices.clickThrough = 1 - r.dlg->m_choices.clickThrough;
      if (frame % 110 == 0) r.dlg->m_choices.topmost = 1 - r.dlg->m_choices.topmost;
      // Covers parts of both the bars and the strip. A renderer that redraws only what its own
      // state says has changed would leave this colour standing.
      if (frame == 210) r.dlg->m_painter.m_dcBack.FillSolidRect(Rect{20, 20, 200, 140}, 0x123456);
      int levels[kBandCount];
      // Fifteen silent frames in every 40 let bars fall step by step, the case where little
      // changes from one frame to the next.
      const bool quiet = frame % 40 >= 25;
      for (int& level : levels) level = quiet ? 0 : std::uniform_int_distribution<int>(0, 20)(random);
      if (afresh) {
        r.dlg->m_painter.m_bmpBack.Create(300, 150);
        // Fills the meter area with a colour that no frame should keep, so a pixel the renderer
        // leaves out differs from the other run.
        r.dlg->m_painter.m_dcBack.FillSolidRect(r.dlg->m_painter.m_rcMeter, 0x654321);
      }
      DrawMeterWindowed(r.dlg->m_painter, r.dlg->m_painter.m_dcBack, levels, r.dlg->m_choices, r.dlg->m_live.m_nCycleMs.load());
      pictures.push_back(Fingerprint(r.dlg->m_painter.m_bmpBack, 300, 150));
    }
    return pictures;
  };
  const std::vector<std::uint64_t> over = play(false);
  const std::vector<std::uint64_t> afresh = play(true);
  // Stops at the first frame that differs, which is the one to look at, as later frames may only
  // carry its error on.
  for (std::size_t frame = 0; frame < over.size(); ++frame) ASSERT_EQ(over[frame], afresh[frame]) << "frame " << frame;
}

TEST(WindowedMeter, FramesAllocateNothing) {
  RenderedDialog r;
  int levels[kBandCount] = {3, 17, 0, 9, 40, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  // Read after the dialog is built, so its own allocations do not count. The first frame of each
  // meter does count, so setting up buffers on first use would fail the test too.
  const long before = AllocationCount();
  for (int f = 0; f < 50; ++f) {
    // The loop holds nothing but the two draw calls; a test macro or a string in here could
    // allocate and spoil the count.
    DrawMeterWindowed(r.dlg->m_painter, r.dlg->m_painter.m_dcBack, levels, r.dlg->m_choices, r.dlg->m_live.m_nCycleMs.load());
    DrawMeterFullScreen(r.dlg->m_painter, r.dlg->m_painter.m_dcFull, levels, r.dlg->m_choices.displayMode);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace

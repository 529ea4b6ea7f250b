// The intro: its first picture, the number of ticks the animation takes, the
// finished picture, and the moves of single cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "res/bitmaps.h"
#include "tests/unit/render/render_fixture.h"

namespace {

// Blue is in the high byte: blue 0xEE, green 0x79, red 0x9F.
constexpr COLORREF kIntroCell = 0xEE799F;

// Cells are 15 x 4 pixels at a pitch of 18 x 6. Column 15 starts at x = 277 and row 16 at y = 104,
// so the grid ends above the banner, which starts at y = 124.
int CellX(int col) { return 7 + 18 * col; }
int CellY(int row) { return 8 + 6 * row; }

using Pattern = std::vector<std::string>;  // 17 rows of 16

// Only '8' marks a lit cell; the dot stands for an unlit one.
Pattern EmptyPattern() { return Pattern(17, std::string(16, '.')); }

Pattern BuiltInPattern() {
  Pattern p;
  for (int row = 0; row < kBandRows; ++row) p.emplace_back(g_szIntroPicture[row]);
  return p;
}

// Holds a dialog with its intro prepared and steps it by hand, so the tests count ticks and need
// no timer.
class IntroRun {
 public:
  explicit IntroRun(const Pattern& pattern, COLORREF cellOff = kCellOffGray) {
    CTessalyDlg& d = *r.dlg;
    // At most kIntroRowChars - 1 characters are copied, which leaves the last place of each row
    // for the terminator.
    for (int row = 0; row < kBandRows; ++row)
      std::strncpy(d.m_painter.m_szIntroPattern[row], pattern[row].c_str(), kIntroRowChars - 1);
    // Set before the background is drawn, because the grid is painted in this colour.
    d.m_painter.m_crCellOff = cellOff;
    d.m_live.m_bIntro = 1;
    DrawIntroBackground(d.m_painter);
  }
  void Tick() { IntroStepProc(r.dlg->m_painter, r.dlg->m_live.m_bIntro); }
  // Ticks until the intro is over; the number of ticks, or -1 past the limit.
  int RunToEnd(int limit = 5000) {
    // A picture with every cell lit takes 1 + 17 * 136 = 2313 ticks, so the default limit is
    // reached only by an animation that does not end.
    for (int ticks = 1; ticks <= limit; ++ticks) {
      Tick();
      if (r.dlg->m_live.m_bIntro.load() == 0) return ticks;
    }
    return -1;
  }
  // Samples near the middle of the cell, away from its edges.
  COLORREF Cell(int col, int row) const { return r.dlg->m_painter.m_dcBack.Pixel(CellX(col) + 7, CellY(row) + 2); }

  RenderedDialog r;
};

// Cells travel one at a time, entering at column 15 and moving one column left per tick, so a cell
// bound for column k takes 16 - k ticks. One more tick clears the flag. The four corners give 16 +
// 1 + 16 + 1 + 1 = 35.
int ExpectedTicks(const Pattern& p) {
  int ticks = 1;
  for (const std::string& row : p)
    for (int k = 0; k < 16; ++k)
      if (row[k] == '8') ticks += 16 - k;
  return ticks;
}

TEST(Intro, BackgroundIsTheCellGridAndTheBanner) {
  IntroRun run(EmptyPattern());
  const Surface& s = run.r.dlg->m_painter.m_dcBack;
  Bitmap banner;
  ASSERT_TRUE(LoadResourceBitmap(169, banner));
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 300; ++x) {
      // The expected colour is built up in layers: black, then the grid cell covering the pixel,
      // then the 140 x 15 banner at (150, 124).
      COLORREF want = kBlack;
      for (int col = 0; col < 16; ++col)
        for (int row = 0; row < 17; ++row)
          if (x >= CellX(col) && x < CellX(col) + 15 && y >= CellY(row) && y < CellY(row) + 4) want = kCellOffGray;
      if (x >= 150 && x < 290 && y >= 124 && y < 139) want = banner.Pixel(x - 150, y - 124);
      ASSERT_EQ(s.Pixel(x, y), want) << x << "," << y;
    }
  // Drawing the background presents the window exactly once, before any tick.
  EXPECT_EQ(run.r.host.presentCount.load(), 1);
}

struct PatternCase {
  const char* name;
  Pattern pattern;
};

// The pairs are row first and then column, the reverse of the argument order of Cell.
Pattern With(std::initializer_list<std::pair<int, int>> litCells) {
  Pattern p = EmptyPattern();
  for (auto [row, col] : litCells) p[row][col] = '8';
  return p;
}

TEST(Intro, TakesOneTickPerColumnTravelledPlusOneAndEndsWithThePicture) {
  const PatternCase cases[] = {
      {"built-in picture", BuiltInPattern()},
      {"nothing lit", EmptyPattern()},
      {"one cell in column 15", With({{4, 15}})},
      {"one cell in column 0", With({{16, 0}})},
      {"adjacent rows of one column", With({{3, 5}, {4, 5}})},
      {"corners", With({{0, 0}, {0, 15}, {16, 0}, {16, 15}})},
      {"a full row", Pattern{std::string(16, '8'), "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern pattern = c.pattern;
    // The full-row case leaves its other rows empty. They are padded to 16 characters because
    // ExpectedTicks and the comparison below index every column.
    for (std::string& row : pattern) row.resize(16, '.');
    IntroRun run(pattern);
    EXPECT_EQ(run.RunToEnd(), ExpectedTicks(pattern));
    for (int row = 0; row < 17; ++row)
      for (int col = 0; col < 16; ++col)
        EXPECT_EQ(run.Cell(col, row), pattern[row][col] == '8' ? kIntroCell : kCellOffGray) << row << "," << col;
    EXPECT_EQ(run.r.dlg->m_live.m_bIntro.load(), 0);
  }
}

TEST(Intro, AColumnOneCellArrivesInSixteenTicksLeavingNoTrail) {
  IntroRun run(With({{16, 0}}));
  for (int tick = 1; tick <= 16; ++tick) {
    run.Tick();
    // Tick 1 shows the cell in column 15 and tick 16 in column 0. Checking the whole row each time
    // also proves that the column just left was repainted.
    const int at = 16 - tick;
    for (int col = 0; col < 16; ++col)
      ASSERT_EQ(run.Cell(col, 16), col == at ? kIntroCell : kCellOffGray) << "tick " << tick << " col " << col;
  }
  // The tick that brings the last cell home does not end the intro; the next one finds nothing
  // left to move and clears the flag.
  EXPECT_EQ(run.r.dlg->m_live.m_bIntro.load(), 1);
  run.Tick();
  EXPECT_EQ(run.r.dlg->m_live.m_bIntro.load(), 0);
}

TEST(Intro, AdjacentCellsOfAColumnArriveTopFirstAndTheUpperOneStays) {
  IntroRun run(With({{3, 14}, {4, 14}}));
  run.Tick();
  run.Tick();  // the upper cell: column 15, then 14
  EXPECT_EQ(run.Cell(14, 3), kIntroCell);
  EXPECT_EQ(run.Cell(15, 3), kCellOffGray);
  // The lower cell starts only after the upper one has arrived, and its path must not erase the
  // cell resting above it.
  run.Tick();  // the lower cell enters at column 15, one row down
  EXPECT_EQ(run.Cell(15, 4), kIntroCell);
  EXPECT_EQ(run.Cell(14, 3), kIntroCell);
  run.Tick();
  EXPECT_EQ(run.Cell(14, 4), kIntroCell);
  EXPECT_EQ(run.Cell(15, 4), kCellOffGray);
  EXPECT_EQ(run.Cell(14, 3), kIntroCell);
}

TEST(Intro, WithTheBackgroundRemovedGridAndTrailAreBlack) {
  IntroRun run(With({{0, 10}}), kBlack);
  EXPECT_EQ(run.Cell(3, 3), kBlack);
  run.Tick();
  run.Tick();
  // The cell passed through column 15 on the first tick, so this shows that the trail is repainted
  // in the current cell colour and not in a fixed gray.
  EXPECT_EQ(run.Cell(15, 0), kBlack);
  EXPECT_EQ(run.Cell(14, 0), kIntroCell);
}

TEST(Intro, AfterTheEndTicksOnlyPresent) {
  IntroRun run(With({{2, 15}}));
  // One tick to reach column 15 and one to clear the flag.
  ASSERT_EQ(run.RunToEnd(), 2);
  const Bitmap finished = run.r.dlg->m_painter.m_bmpBack;
  const int presents = run.r.host.presentCount.load();
  for (int i = 0; i < 5; ++i) run.Tick();
  EXPECT_EQ(FirstDifference(run.r.dlg->m_painter.m_dcBack, finished, run.r.dlg->m_painter.m_rcMeter), "");
  // Each tick after the end still presents once, although the picture no longer changes.
  EXPECT_EQ(run.r.host.presentCount.load(), presents + 5);
}

TEST(Intro, ClearedFlagStopsTheAnimationWhereItStands) {
  IntroRun run(With({{0, 8}, {5, 9}}));
  // The first cell needs 8 ticks to reach column 8, so clearing the flag after one leaves plenty
  // of movement that must not happen.
  run.Tick();
  run.r.dlg->m_live.m_bIntro = 0;
  const Bitmap before = run.r.dlg->m_painter.m_bmpBack;
  for (int i = 0; i < 3; ++i) run.Tick();
  EXPECT_EQ(FirstDifference(run.r.dlg->m_painter.m_dcBack, before, run.r.dlg->m_painter.m_rcMeter), "");
}

}  // namespace

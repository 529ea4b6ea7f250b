// The status strip: cycle-time digits, the icons per setting, and the
// activity indicator over frame sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/bitmaps.h"
#include "tests/unit/render/render_fixture.h"

namespace {

Bitmap Resource(int id) {
  Bitmap b;
  EXPECT_TRUE(LoadResourceBitmap(id, b)) << id;
  return b;
}

// Digit d's resource id.
constexpr int kDigitId[10] = {156, 158, 159, 160, 161, 162, 165, 163, 164, 157};

TEST(StatusStrip, CycleTimeShowsThreeDigitsLimitedTo999) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {7, "007"}, {45, "045"}, {0, "000"}, {999, "999"}, {1000, "999"}, {1500, "999"}, {4294967295u, "999"}, {120, "120"},
  };
  for (auto [cycleMs, digits] : cases) {
    SCOPED_TRACE(cycleMs);
    RenderedDialog r;
    r.dlg->m_live.m_nCycleMs = cycleMs;
    r.WindowFrameAll(1);
    const Surface& s = r.dlg->m_painter.m_dcBack;
    EXPECT_TRUE(ShowsBitmap(s, 243, 131, Resource(kDigitId[digits[0] - '0'])));
    EXPECT_TRUE(ShowsBitmap(s, 249, 131, Resource(kDigitId[digits[1] - '0'])));
    EXPECT_TRUE(ShowsBitmap(s, 255, 131, Resource(kDigitId[digits[2] - '0'])));
    // The frame around them: its border survives the digits.
    for (int x = 240; x < 263; ++x) {
      EXPECT_EQ(s.Pixel(x, 128), MakeColor(0xFF, 0, 0xFF));
      EXPECT_EQ(s.Pixel(x, 140), MakeColor(0xFF, 0, 0xFF));
    }
  }
}

struct IconCase {
  int clickThrough, topmost, mode;
  int clickIcon, topmostIcon, styleIcon;
};

TEST(StatusStrip, IconsFollowTheSettings) {
  const IconCase cases[] = {
      {1, 0, 1, 151, 149, 168}, {0, 1, 2, 152, 135, 137}, {0, 0, 3, 152, 149, 139},
      {1, 1, 1, 151, 135, 168}, {2, 2, 0, 152, 149, 168},  // only 1 counts as on; other modes show block
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.clickThrough) + std::to_string(c.topmost) + std::to_string(c.mode));
    RenderedDialog r;
    r.dlg->m_choices.clickThrough = c.clickThrough;
    r.dlg->m_choices.topmost = c.topmost;
    r.dlg->m_choices.displayMode = static_cast<DisplayMode>(c.mode);
    r.WindowFrameAll(2);
    const Surface& s = r.dlg->m_painter.m_dcBack;
    EXPECT_TRUE(ShowsBitmap(s, 180, 128, Resource(c.clickIcon)));
    EXPECT_TRUE(ShowsBitmap(s, 120, 128, Resource(c.topmostIcon)));
    EXPECT_TRUE(ShowsBitmap(s, 150, 128, Resource(c.styleIcon)));
    EXPECT_TRUE(ShowsBitmap(s, 7, 128, Resource(141)));
    EXPECT_TRUE(ShowsBitmap(s, 265, 128, Resource(140)));
    EXPECT_TRUE(ShowsBitmap(s, 210, 128, Resource(142)));
  }
}

// Which of the indicator's bitmaps a frame showed.
int IndicatorShown(const Surface& s) {
  for (int id : {143, 144, 145, 146, 147, 148, 150})
    if (ShowsBitmap(s, 106, 128, Resource(id))) return id;
  return 0;
}

// Runs frames with the given level sums (0 silent, anything else loud) and
// returns the indicator of each.
std::vector<int> RunIndicator(const std::vector<int>& loud) {
  RenderedDialog r;
  std::vector<int> shown;
  for (int sound : loud) {
    r.WindowFrameAll(sound);
    shown.push_back(IndicatorShown(r.dlg->m_painter.m_dcBack));
  }
  return shown;
}

// The cycle of 22 frames: 9 x 143, 3 each of 144 to 147, 1 x 148.
int CycleBitmap(int frameInCycle) {
  if (frameInCycle <= 9) return 143;
  if (frameInCycle == 22) return 148;
  return 144 + (frameInCycle - 10) / 3;
}

TEST(StatusStrip, IndicatorDuringSilenceFromStartUp) {
  const std::vector<int> shown = RunIndicator(std::vector<int>(60, 0));
  for (int frame = 1; frame <= 60; ++frame) {
    const int want = frame >= 44 ? 150 : CycleBitmap((frame - 1) % 22 + 1);
    EXPECT_EQ(shown[frame - 1], want) << "frame " << frame;
  }
  EXPECT_EQ(shown[40], 147);  // frames 41 to 43 run the second cycle as far as 147
  EXPECT_EQ(shown[42], 147);
}

TEST(StatusStrip, IndicatorRunsItsCycleWhileSoundComesIn) {
  const std::vector<int> shown = RunIndicator(std::vector<int>(50, 1));
  for (int frame = 1; frame <= 50; ++frame)
    EXPECT_EQ(shown[frame - 1], CycleBitmap((frame - 1) % 22 + 1)) << "frame " << frame;
}

struct SilenceCase {
  const char* name;
  std::vector<int> loud;
  int firstSquare;  // 1-based frame of the first square, 0 for none
};

std::vector<int> Frames(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [count, level] : runs) out.insert(out.end(), static_cast<std::size_t>(count), level);
  return out;
}

TEST(StatusStrip, SquareOnlyFromThe44thSilentFrameInARow) {
  const SilenceCase cases[] = {
      {"43 silent frames never show it", Frames({{5, 1}, {43, 0}, {1, 1}, {43, 0}}), 0},
      {"a loud frame restarts the count", Frames({{30, 0}, {1, 1}, {50, 0}}), 31 + 44},
      {"44 silent after sound", Frames({{3, 1}, {44, 0}}), 47},
  };
  for (const SilenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> shown = RunIndicator(c.loud);
    int first = 0;
    for (std::size_t f = 0; f < shown.size() && first == 0; ++f)
      if (shown[f] == 150) first = static_cast<int>(f) + 1;
    EXPECT_EQ(first, c.firstSquare);
  }
}

TEST(StatusStrip, SoundAfterTheSquareShowsTheBrightTriangleAndRestartsTheCycle) {
  const std::vector<int> shown = RunIndicator(Frames({{50, 0}, {12, 1}}));
  EXPECT_EQ(shown[49], 150);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(shown[49 + k], CycleBitmap(k)) << k;
}

TEST(StatusStrip, FullScreenPausesTheIndicator) {
  RenderedDialog r;
  for (int f = 0; f < 9; ++f) r.WindowFrameAll(0);  // frames 1 to 9 of the cycle
  r.dlg->m_painter.m_bFullScreen = 1;
  for (int f = 0; f < 40; ++f) r.dlg->OnTimer(1);
  r.dlg->m_painter.m_bFullScreen = 0;
  r.WindowFrameAll(0);
  EXPECT_EQ(IndicatorShown(r.dlg->m_painter.m_dcBack), 144);  // frame 10 of the cycle, not the square
}

TEST(StatusStrip, AFrameThatChangesNoIconDrawsNothingOfTheStrip) {
  // Steady levels: after the first frame only the indicator's steps change
  // the picture, at frames 10, 13, 16, 19, 22 and 23 of its cycle.
  RenderedDialog r;
  Surface& s = r.dlg->m_painter.m_dcBack;
  for (int frame = 1; frame <= 30; ++frame) {
    s.ClearDamage();
    r.WindowFrameAll(5);
    if (frame == 1) continue;
    const bool step = frame == 10 || frame == 13 || frame == 16 || frame == 19 || frame == 22 || frame == 23;
    SCOPED_TRACE(frame);
    EXPECT_EQ(!s.Damage().empty(), step);
    for (const Rect& damaged : s.Damage()) EXPECT_GE(damaged.top, 128);
    EXPECT_EQ(IndicatorShown(s), CycleBitmap((frame - 1) % 22 + 1));
  }
}

TEST(StatusStrip, SpriteKeepsTheIndicatorSelected) {
  RenderedDialog r;
  r.WindowFrameAll(0);
  EXPECT_EQ(r.dlg->m_painter.m_dcSprite.SelectedBitmap(), &r.dlg->m_painter.sprites.activity[0]);
}

}  // namespace

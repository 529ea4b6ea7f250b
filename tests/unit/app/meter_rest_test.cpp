// Quiet ticks: a meter whose timer lets the foretold quiet ticks go by shows,
// at every tick, the picture of a meter that drew every tick, through steady
// sound, silence, music, a new cycle time and the user's commands.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"

namespace {

// FNV-1a over the top-left cx x cy pixels.
std::uint64_t Fingerprint(const Bitmap& b, int cx, int cy) {
  std::uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < cy; ++y)
    for (int i = 0; i < 3 * cx; ++i) h = (h ^ b.Data()[y * b.Stride() + i]) * 1099511628211ull;
  return h;
}

struct Meter {
  Meter() {
    host.screen = {640, 400};
    dlg = std::make_unique<CTessalyDlg>(&host);
    CreateDrawingResources(dlg->m_painter);
    dlg->m_painter.m_dcBack.FillSolidRect(dlg->m_painter.m_rcMeter, 0x000000);
    dlg->m_live.m_bIntro.store(0);
    host.SetTimer(kRedrawTimerId, 45);
  }
  ~Meter() { ReleaseDrawingResources(dlg->m_painter); }

  // What the screen shows: the full-screen picture while full screen is on.
  std::uint64_t Shown() const {
    const Painter& p = dlg->m_painter;
    if (p.m_bFullScreen.load() != 0) return Fingerprint(p.m_bmpFull, p.m_cxScreen, p.m_cyScreen);
    return Fingerprint(p.m_bmpBack, 300, 150);
  }

  FakeWindowHost host;
  std::unique_ptr<CTessalyDlg> dlg;
};

// What happens before a tick: the worker's levels and cycle time, and the
// user's commands.
struct Change {
  int tick;
  std::function<void(CTessalyDlg&)> apply;
  bool byUser;
};

void SetLevels(CTessalyDlg& dlg, std::vector<float> levels) {
  for (int b = 0; b < kBandCount; ++b) dlg.m_live.m_fBandLevel[b].store(levels[static_cast<std::size_t>(b) % levels.size()]);
}

TEST(MeterRest, EveryTickShowsWhatADrawnTickShows) {
  std::vector<Change> changes = {
      {0, [](CTessalyDlg& d) { SetLevels(d, {3.5f, 9.2f, 0.0f, 17.9f, 40.0f, 1.0f}); }, false},
      {0, [](CTessalyDlg& d) { d.m_live.m_nCycleMs.store(48); }, false},
      {100, [](CTessalyDlg& d) { SetLevels(d, {0.0f}); }, false},  // silence: bars fall, then the square
      {190, [](CTessalyDlg& d) { d.OnDisplayMode(DisplayMode::Floating); }, true},
      {230, [](CTessalyDlg& d) { d.m_live.m_nCycleMs.store(47); }, false},
      {260, [](CTessalyDlg& d) { SetLevels(d, {5.0f, 6.0f}); }, false},
      {300, [](CTessalyDlg& d) { d.OnColorScheme(3); }, true},
      {330, [](CTessalyDlg& d) { d.OnToggleTopmost(); }, true},
      {360, [](CTessalyDlg& d) { d.OnToggleFullScreen(); }, true},
      {420, [](CTessalyDlg& d) { SetLevels(d, {2.0f}); }, false},
      {480, [](CTessalyDlg& d) { d.OnToggleFullScreen(); }, true},
      {500, [](CTessalyDlg& d) { d.OnCommand(ID_ALPHA_NOBACKGROUND); }, true},
      {560, [](CTessalyDlg& d) { d.m_live.m_nCycleMs.store(1200); }, false},
  };
  // Music: new levels every third tick for a while.
  for (int tick = 600; tick < 660; tick += 3)
    changes.push_back({tick, [tick](CTessalyDlg& d) { SetLevels(d, {float(tick % 17), float(tick % 5), 12.0f}); }, false});

  Meter every, resting;
  unsigned skipLeft = 0;  // ticks the resting meter's timer still lets go by
  unsigned passed = 0;    // ticks that went by in its skip in force
  int wentBy = 0;
  for (int tick = 0; tick < 720; ++tick) {
    SCOPED_TRACE(tick);
    const int endsBefore = resting.host.skipEnds.load();
    for (const Change& change : changes) {
      if (change.tick != tick) continue;
      change.apply(*every.dlg);
      change.apply(*resting.dlg);
      if (change.byUser) {
        resting.dlg->EndRest();
      } else {
        resting.dlg->OnLevelsPublished();
      }
    }
    every.dlg->OnTimer(kRedrawTimerId);
    // An ended skip lets the ticks before the change go by, not this one.
    if (resting.host.skipEnds.load() != endsBefore) skipLeft = 0;
    if (skipLeft > 0) {
      --skipLeft;
      ++passed;
      ++wentBy;
    } else {
      if (passed > 0) resting.dlg->OnQuietTicksPassed(passed);
      passed = 0;
      resting.dlg->OnTimer(kRedrawTimerId);
      resting.host.skippingTicks.store(0);
      resting.dlg->RestThroughQuietTicks();
      skipLeft = resting.host.skippingTicks.load();
    }
    ASSERT_EQ(resting.Shown(), every.Shown());
  }
  // Steady stretches and silence make up most of the run.
  EXPECT_GT(wentBy, 360);
}

TEST(MeterRest, OnlyNewValuesOrTheUserEndARest) {
  Meter meter;
  CTessalyDlg& dlg = *meter.dlg;
  SetLevels(dlg, {4.0f});
  dlg.m_live.m_nCycleMs.store(48);
  for (int tick = 0; tick < 3; ++tick) dlg.OnTimer(kRedrawTimerId);
  dlg.RestThroughQuietTicks();
  ASSERT_GT(meter.host.skippingTicks.load(), 0u);
  // The same levels once more, and levels that truncate alike, leave it.
  SetLevels(dlg, {4.9f});
  dlg.OnLevelsPublished();
  EXPECT_EQ(meter.host.skipEnds.load(), 0);
  SetLevels(dlg, {5.0f});
  dlg.OnLevelsPublished();
  EXPECT_EQ(meter.host.skipEnds.load(), 1);
  // Ended once only: the worker and the user may both try.
  dlg.EndRest();
  dlg.OnLevelsPublished();
  EXPECT_EQ(meter.host.skipEnds.load(), 1);
}

TEST(MeterRest, NoRestDuringTheIntroNorWhileTheNextTickDraws) {
  Meter meter;
  CTessalyDlg& dlg = *meter.dlg;
  SetLevels(dlg, {4.0f});
  dlg.m_live.m_bIntro.store(1);
  dlg.RestThroughQuietTicks();
  EXPECT_EQ(meter.host.skippingTicks.load(), 0u);
  dlg.m_live.m_bIntro.store(0);
  // Before the first frame, and after a frame whose levels changed since.
  dlg.RestThroughQuietTicks();
  EXPECT_EQ(meter.host.skippingTicks.load(), 0u);
  dlg.OnTimer(kRedrawTimerId);
  SetLevels(dlg, {6.0f});
  dlg.RestThroughQuietTicks();
  EXPECT_EQ(meter.host.skippingTicks.load(), 0u);
  EXPECT_FALSE(dlg.m_rest.resting.load());
}

}  // namespace

// The window modes driven through their handlers, headless: transparency
// levels, click-through, topmost, full screen, the present, mouse and keys.
#include <gtest/gtest.h>

#include "app/transparency.h"
#include "render/present.h"
#include "render/draw_resources.h"
#include "app/tessaly_dlg.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"

namespace {

constexpr COLORREF kGrey = 0x1E1E1E;

// Drives the dialog's handlers against a fake host, which records what the window was asked to do.
// The handlers change the choices and the painter's state; PresentLayered then turns that state
// into a picture, so several tests check once before and once after a present.
class WindowModes : public ::testing::Test {
 protected:
  WindowModes() {
    // The corner is away from the origin, so a window put back at 123,45 can't be confused with
    // one left at the full-screen corner 0,0.
    host.rect = {123, 45, 123 + 300, 45 + 150};
    CreateDrawingResources(dlg.m_painter);
    // With the intro flag set, a double click would not toggle full screen.
    dlg.m_live.m_bIntro.store(0);
  }

  std::uint8_t Alpha() const { return host.opacity.load(); }
  bool ClickThroughStyle() const { return host.clickThrough; }

  // Declared before the dialog, which is given its address, so the host is built first and
  // destroyed last.
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

// One menu command and what it must leave behind: the stored level, the window's opacity, the
// colour of unlit cells, and whether the present passes a colour key.
struct LevelCase {
  int command;
  int level;
  std::uint8_t alpha;
  COLORREF cellOff;
  bool colourKeyed;
};

// Level 5 keeps opacity 255 because its see-through effect comes from the colour key: unlit cells
// turn black, and black is the key.
constexpr LevelCase kLevels[] = {
    {ID_ALPHA_OPAQUE, 0, 255, kGrey, false}, {ID_ALPHA_20, 1, 180, kGrey, false},
    {ID_ALPHA_40, 2, 140, kGrey, false},     {ID_ALPHA_60, 3, 100, kGrey, false},
    {ID_ALPHA_80, 4, 60, kGrey, false},      {ID_ALPHA_NOBACKGROUND, 5, 255, 0x000000, true},
};

TEST_F(WindowModes, EachLevelCommandSetsAlphaCellColourStyleAndPresentMode) {
  for (int clickThrough : {0, 1}) {
    for (const LevelCase& c : kLevels) {
      SCOPED_TRACE(testing::Message() << "level " << c.level << " click-through " << clickThrough);
      // Written straight into the choices, bypassing the toggle handler, so the host's style can
      // match only if the level command applies the stored choice itself.
      dlg.m_choices.clickThrough = clickThrough;
      host.skipTaskbar = true;  // a state the level does not touch
      ASSERT_TRUE(dlg.OnCommand(c.command));
      EXPECT_EQ(static_cast<int>(dlg.m_choices.transparency), c.level);
      EXPECT_EQ(Alpha(), c.alpha);
      EXPECT_EQ(dlg.m_painter.m_crCellOff.load(), c.cellOff);
      EXPECT_EQ(host.clickThrough, clickThrough == 1);
      EXPECT_TRUE(host.skipTaskbar);

      PresentLayered(dlg.m_painter);
      const FakeWindowHost::Presented p = host.LastPresent();
      EXPECT_EQ(p.colourKey.has_value(), c.colourKeyed);
      if (p.colourKey) {
        EXPECT_EQ(*p.colourKey, 0x000000u);
      }
      EXPECT_EQ(p.size, (Size{300, 150}));
      EXPECT_FALSE(p.fullScreen);
      EXPECT_EQ(p.opacity, c.alpha);
    }
  }
}

TEST_F(WindowModes, ApplyAlphaLevelLeavesTheStoredLevelAndTakesUnknownLevelsAsOpaque) {
  // Percent80 would give opacity 60, so a result of 255 shows that the argument is used and not
  // the stored level.
  dlg.m_choices.transparency = TransparencyLevel::Percent80;
  // The values lie just outside the valid range 0 to 5 on both sides, plus one far above it.
  for (int level : {-1, 6, 255}) {
    ApplyAlphaLevel(&dlg, static_cast<TransparencyLevel>(level));
    EXPECT_EQ(Alpha(), 255);
    EXPECT_EQ(dlg.m_painter.m_crCellOff.load(), kGrey);
    EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::Percent80);
  }
}

TEST_F(WindowModes, PresentCopiesTheSurfaceOfTheCurrentMode) {
  dlg.m_painter.m_dcBack.FillSolidRect(Rect{0, 0, 300, 150}, 0x000000);
  // The right edge is exclusive: the fill covers x from 7 to 21, so pixel 22 below is still black.
  dlg.m_painter.m_dcBack.FillSolidRect(Rect{7, 8, 22, 12}, 0xEE799F);

  PresentLayered(dlg.m_painter);
  FakeWindowHost::Presented p = host.LastPresent();
  EXPECT_EQ(p.pixels.Pixel(7, 8), 0xEE799Fu);
  EXPECT_EQ(p.pixels.Pixel(22, 8), 0x000000u);

  dlg.OnToggleFullScreen();
  // A different colour at the same coordinates: reading 0x123456 at 7,8 proves that the present
  // switched to the full-screen surface.
  dlg.m_painter.m_dcFull.FillSolidRect(Rect{0, 0, 1280, 800}, 0x123456);
  PresentLayered(dlg.m_painter);
  p = host.LastPresent();
  EXPECT_EQ(p.size, (Size{1280, 800}));
  ASSERT_TRUE(p.fullScreen);
  ASSERT_TRUE(p.monitor.has_value());
  EXPECT_EQ(*p.monitor, (Rect{0, 0, 1280, 800}));
  EXPECT_EQ(p.pixels.Pixel(7, 8), 0x123456u);
  // The present is what moves the window onto the monitor; the toggle alone leaves its rectangle
  // as it was.
  EXPECT_EQ(host.rect, (Rect{0, 0, 1280, 800}));
}

TEST_F(WindowModes, FullScreenAtLevelFiveIsPresentedOpaqueWithoutColourKey) {
  dlg.OnTransparency(TransparencyLevel::ColorKey);
  dlg.OnToggleFullScreen();
  // Entering full screen turns the unlit cells grey again but keeps the stored level, so the
  // choice survives for the way back.
  EXPECT_EQ(dlg.m_painter.m_crCellOff.load(), kGrey);
  EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::ColorKey);
  PresentLayered(dlg.m_painter);
  const FakeWindowHost::Presented p = host.LastPresent();
  EXPECT_TRUE(p.fullScreen);
  EXPECT_FALSE(p.colourKey.has_value());
  EXPECT_EQ(p.opacity, 255);

  // Chosen while already full screen, the level blackens the unlit cells.
  dlg.OnTransparency(TransparencyLevel::ColorKey);
  EXPECT_EQ(dlg.m_painter.m_crCellOff.load(), 0x000000u);
  PresentLayered(dlg.m_painter);
  // The key is withheld for as long as full screen lasts, even though the cells are now black.
  EXPECT_FALSE(host.LastPresent().colourKey.has_value());
}

TEST_F(WindowModes, EnteringAndLeavingFullScreenRestoresCornerBandClickThroughAndLevel) {
  dlg.m_choices.topmost = 0;
  dlg.m_choices.clickThrough = 1;
  dlg.OnTransparency(TransparencyLevel::Percent60);
  ASSERT_TRUE(ClickThroughStyle());

  dlg.OnToggleFullScreen();
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{123, 45}));
  // Full screen raises the window without touching the user's topmost choice, which is still 0 and
  // decides the band on leaving.
  EXPECT_TRUE(host.stayOnTop);
  EXPECT_EQ(dlg.m_choices.topmost, 0);
  EXPECT_EQ(dlg.m_choices.clickThrough, 0);
  // The click-through choice is parked here and cleared while full screen lasts, so the window
  // takes mouse input; leaving copies it back.
  EXPECT_EQ(dlg.m_bClickThroughSaved, 1);
  EXPECT_FALSE(ClickThroughStyle());
  EXPECT_EQ(Alpha(), 255);
  EXPECT_EQ(dlg.m_painter.m_crCellOff.load(), kGrey);
  EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::Percent60);
  // Not moved yet: the next present does that.
  EXPECT_EQ(host.rect, (Rect{123, 45, 423, 195}));

  // This present moves the window to the monitor's rectangle, so the corner checked after the
  // second toggle must come from the saved 123,45.
  PresentLayered(dlg.m_painter);
  dlg.OnToggleFullScreen();
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_EQ(host.rect, (Rect{123, 45, 423, 195}));
  EXPECT_FALSE(host.stayOnTop);
  EXPECT_FALSE(host.fullScreenMonitor.has_value());
  EXPECT_EQ(dlg.m_choices.clickThrough, 1);
  EXPECT_TRUE(ClickThroughStyle());
  // Percent60 stands for opacity 100, applied again from the stored level.
  EXPECT_EQ(Alpha(), 100);
}

TEST_F(WindowModes, ChoicesMadeInFullScreenActAtOnce) {
  dlg.OnToggleFullScreen();

  dlg.OnTransparency(TransparencyLevel::Percent80);
  PresentLayered(dlg.m_painter);
  EXPECT_EQ(host.LastPresent().opacity, 60);

  // Entering full screen saved a click-through of 0. The toggle changes only the current choice to
  // 1, so leaving puts the saved 0 back over it.
  dlg.OnToggleClickThrough();
  EXPECT_EQ(dlg.m_choices.clickThrough, 1);
  EXPECT_TRUE(ClickThroughStyle());

  dlg.OnToggleTopmost();
  EXPECT_EQ(dlg.m_choices.topmost, 1);

  dlg.OnToggleFullScreen();
  // The level and the topmost choice stay; the click-through toggle is lost.
  EXPECT_EQ(dlg.m_choices.transparency, TransparencyLevel::Percent80);
  EXPECT_EQ(Alpha(), 60);
  EXPECT_TRUE(host.stayOnTop);
  EXPECT_EQ(dlg.m_choices.clickThrough, 0);
  EXPECT_FALSE(ClickThroughStyle());
}

TEST_F(WindowModes, TopmostTogglesBetweenTheBands) {
  ASSERT_EQ(dlg.m_choices.topmost, 0);
  dlg.OnCommand(ID_TRAY_TOPMOST);
  EXPECT_TRUE(host.stayOnTop);
  EXPECT_EQ(dlg.m_choices.topmost, 1);
  dlg.OnCommand(ID_TRAY_TOPMOST);
  EXPECT_FALSE(host.stayOnTop);
  EXPECT_EQ(dlg.m_choices.topmost, 0);
  EXPECT_EQ(host.stayOnTopCalls, 2);
}

TEST_F(WindowModes, LeftPressMovesTheWindowOnlyOutsideFullScreen) {
  dlg.OnLButtonDown({10, 10});
  EXPECT_EQ(host.systemMoves, 1);
  dlg.OnToggleFullScreen();
  // The count stays at 1, since a press in full screen must not start a system move.
  dlg.OnLButtonDown({10, 10});
  EXPECT_EQ(host.systemMoves, 1);
}

TEST_F(WindowModes, DoubleClickTogglesFullScreenExceptDuringTheIntro) {
  dlg.m_live.m_bIntro.store(1);
  dlg.OnLButtonDblClk({10, 10});
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);

  dlg.m_live.m_bIntro.store(0);
  dlg.OnLButtonDblClk({10, 10});
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
  dlg.OnLButtonDblClk({10, 10});
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
}

TEST_F(WindowModes, EnterAndEscapeAreAlwaysConsumedAndEscapeOnlyLeavesFullScreen) {
  // Escape outside full screen is still reported as handled, yet it must not switch full screen
  // on.
  EXPECT_TRUE(dlg.PreTranslateKeyDown(WindowKey::Escape));
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_TRUE(dlg.PreTranslateKeyDown(WindowKey::Enter));
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_FALSE(dlg.PreTranslateKeyDown(WindowKey::Other));

  // Neither the key nor the command waits for the intro.
  dlg.m_live.m_bIntro.store(1);
  dlg.OnCommand(ID_TRAY_FULLSCREEN);
  ASSERT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
  EXPECT_TRUE(dlg.PreTranslateKeyDown(WindowKey::Enter));
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
  EXPECT_TRUE(dlg.PreTranslateKeyDown(WindowKey::Escape));
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_EQ(host.rect, (Rect{123, 45, 423, 195}));
}

// Every state the program keeps goes to the desktop as its own intent, in
// the order the rules give, so that none can stand in for another.
TEST_F(WindowModes, FullScreenRoundTripAsksForItsStatesInOrder) {
  dlg.m_choices.topmost = 1;
  dlg.m_choices.clickThrough = 1;
  dlg.OnTransparency(TransparencyLevel::Percent40);
  // Drops what the transparency command has just logged, leaving only the toggle's own requests to
  // compare.
  host.intents.clear();

  dlg.OnToggleFullScreen();
  EXPECT_EQ(host.intents,
            (std::vector<std::string>{"full screen", "on top", "opacity 255", "no click-through"}));
  ASSERT_TRUE(host.fullScreenMonitor.has_value());
  EXPECT_EQ(*host.fullScreenMonitor, (Rect{0, 0, 1280, 800}));

  host.intents.clear();
  dlg.OnToggleFullScreen();
  // "on top" appears again because topmost was chosen beforehand; opacity 140 is Percent40, and
  // click-through returns from its saved value.
  EXPECT_EQ(host.intents,
            (std::vector<std::string>{"leave full screen", "on top", "opacity 140", "click-through"}));
}

// Full screen covers the monitor that holds the window, and a position the
// desktop cannot vouch for leaves the last good one as the place to return to.
TEST_F(WindowModes, FullScreenCoversTheMonitorHoldingTheWindowAndKeepsTheLastGoodCorner) {
  host.monitors = {{0, 0, 1280, 800}, {1280, 0, 2560, 1024}};
  host.screen = {2560, 1024};
  // The fixture created these resources for the earlier screen, so they are made again now that
  // the host reports 2560 by 1024.
  ReleaseDrawingResources(dlg.m_painter);
  CreateDrawingResources(dlg.m_painter);
  // The left edge at 1400 lies beyond 1280, which puts the window wholly on the second monitor.
  host.rect = {1400, 60, 1700, 210};
  // With the position untrusted, the toggle must not store 1400,60 as the corner to return to.
  host.positionTrusted = false;
  dlg.m_choices.windowX = 1350;
  dlg.m_choices.windowY = 70;

  dlg.OnToggleFullScreen();
  ASSERT_TRUE(host.fullScreenMonitor.has_value());
  EXPECT_EQ(*host.fullScreenMonitor, (Rect{1280, 0, 2560, 1024}));
  EXPECT_EQ((Point{dlg.m_choices.windowX, dlg.m_choices.windowY}), (Point{1350, 70}));
  dlg.OnToggleFullScreen();
  // The window comes back at the stored corner with its normal size: 1350 + 300 = 1650 and 70 +
  // 150 = 220.
  EXPECT_EQ(host.rect, (Rect{1350, 70, 1650, 220}));
}

}  // namespace

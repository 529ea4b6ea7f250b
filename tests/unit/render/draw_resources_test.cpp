// Creation and release of the drawing resources, and the colour schemes.
#include <gtest/gtest.h>

#include <climits>

#include "render/draw_resources.h"
#include "res/bitmaps.h"
#include "tests/unit/render/render_fixture.h"

namespace {

struct ScreenCase {
  Size screen;
  Size surface;
};

TEST(DrawingResources, FullScreenSurfaceIsTheScreenRaisedTo400By300) {
  const ScreenCase cases[] = {
      {{1024, 768}, {1024, 768}}, {{320, 240}, {400, 300}}, {{400, 280}, {400, 300}}, {{1280, 200}, {1280, 300}},
      {{399, 299}, {400, 300}},   {{0, 0}, {400, 300}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.cx) + "x" + std::to_string(c.screen.cy));
    RenderedDialog r(c.screen);
    EXPECT_EQ(r.dlg->m_cxScreen, c.surface.cx);
    EXPECT_EQ(r.dlg->m_cyScreen, c.surface.cy);
    EXPECT_EQ(r.dlg->m_dcFull.Width(), c.surface.cx);
    EXPECT_EQ(r.dlg->m_dcFull.Height(), c.surface.cy);
  }
}

TEST(DrawingResources, SurfacesTakeTheMeterSizeAndBitmapsTheirIds) {
  RenderedDialog r({1280, 800}, {300, 150});
  CTessalyDlg& d = *r.dlg;
  EXPECT_EQ(d.m_rcMeter, (Rect{0, 0, 300, 150}));
  EXPECT_EQ(d.m_dcBack.SelectedBitmap(), &d.m_bmpBack);
  EXPECT_EQ(d.m_dcFull.SelectedBitmap(), &d.m_bmpFull);
  EXPECT_EQ(d.m_dcSprite.SelectedBitmap(), &d.m_bmpSprite);
  EXPECT_EQ(d.m_bmpBack.Width(), 300);
  EXPECT_EQ(d.m_bmpBack.Height(), 150);
  EXPECT_EQ(d.m_bmpSprite.Width(), 300);
  EXPECT_EQ(d.m_bmpSprite.Height(), 150);
  // The displaced bitmaps are each surface's 1 x 1 stock bitmap.
  for (Bitmap* old : {d.m_pOldBmpBack, d.m_pOldBmpFull, d.m_pOldBmpSprite}) {
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->Width(), 1);
  }
  EXPECT_FALSE(d.m_fontSmall.Empty());
  EXPECT_EQ(d.m_brBlack.Color(), 0x000000u);
  EXPECT_EQ(d.m_penGray.Color(), 0xB4B4B4u);
  EXPECT_EQ(d.m_penGray.LineWidth(), 1);

  const std::pair<Bitmap*, int> members[] = {
      {&d.m_bmp169, 169}, {&d.m_bmp141, 141}, {&d.m_bmp168, 168}, {&d.m_bmp137, 137}, {&d.m_bmp139, 139},
      {&d.m_bmp140, 140}, {&d.m_bmp135, 135}, {&d.m_bmp149, 149}, {&d.m_bmp151, 151}, {&d.m_bmp152, 152},
      {&d.m_bmp142, 142}, {&d.m_bmp143, 143}, {&d.m_bmp144, 144}, {&d.m_bmp145, 145}, {&d.m_bmp146, 146},
      {&d.m_bmp147, 147}, {&d.m_bmp148, 148}, {&d.m_bmp150, 150}, {&d.m_bmp155, 155},
      // Digit d from its id: 6 is 165 and 9 is 157.
      {&d.m_bmpDigit[0], 156}, {&d.m_bmpDigit[1], 158}, {&d.m_bmpDigit[2], 159}, {&d.m_bmpDigit[3], 160},
      {&d.m_bmpDigit[4], 161}, {&d.m_bmpDigit[5], 162}, {&d.m_bmpDigit[6], 165}, {&d.m_bmpDigit[7], 163},
      {&d.m_bmpDigit[8], 164}, {&d.m_bmpDigit[9], 157},
  };
  for (auto [member, id] : members) {
    Bitmap expected;
    ASSERT_TRUE(LoadResourceBitmap(id, expected));
    Surface s;
    s.Select(member);
    EXPECT_TRUE(ShowsBitmap(s, 0, 0, expected)) << id;
    EXPECT_EQ(member->Width(), expected.Width()) << id;
  }
}

TEST(DrawingResources, ReleaseGivesEverySurfaceItsOwnBitmapBack) {
  FakeWindowHost host;
  CTessalyDlg d(&host);
  Bitmap* stockBack = d.m_dcBack.SelectedBitmap();
  Bitmap* stockFull = d.m_dcFull.SelectedBitmap();
  Bitmap* stockSprite = d.m_dcSprite.SelectedBitmap();
  CreateDrawingResources(&d);
  d.m_dcSprite.Select(&d.m_bmp143);  // as after a strip: a resource bitmap selected
  ReleaseDrawingResources(&d);
  EXPECT_EQ(d.m_dcBack.SelectedBitmap(), stockBack);
  EXPECT_EQ(d.m_dcFull.SelectedBitmap(), stockFull);
  EXPECT_EQ(d.m_dcSprite.SelectedBitmap(), stockSprite);
  EXPECT_TRUE(d.m_bmpBack.Empty());
  EXPECT_TRUE(d.m_bmpFull.Empty());
  EXPECT_TRUE(d.m_bmpSprite.Empty());
  EXPECT_TRUE(d.m_bmp143.Empty());
  EXPECT_TRUE(d.m_bmpDigit[9].Empty());
  EXPECT_TRUE(d.m_fontSmall.Empty());
  // Releasing what was never created is harmless.
  FakeWindowHost other;
  CTessalyDlg untouched(&other);
  ReleaseDrawingResources(&untouched);
  EXPECT_EQ(untouched.m_dcBack.Width(), 1);
}

struct SchemeCase {
  int scheme;
  COLORREF bar, topZone;
};

TEST(ColorScheme, EachNumberGivesItsPairAndAnythingElseTheFirst) {
  const SchemeCase cases[] = {
      {1, 0xFFFFFF, 0x0000FF}, {2, 0x33CC66, 0x0066FF},  {3, 0xEEC211, 0xF709F7},
      {4, 0xEE799F, 0x00328B}, {5, 0xB4B4B4, 0x55AA77},  {0, 0xFFFFFF, 0x0000FF},
      {6, 0xFFFFFF, 0x0000FF}, {-1, 0xFFFFFF, 0x0000FF}, {INT_MIN, 0xFFFFFF, 0x0000FF},
  };
  for (const SchemeCase& c : cases) {
    FakeWindowHost host;
    CTessalyDlg d(&host);
    d.m_nColorScheme = 3;
    d.m_crCellOff = 0x123456;
    ApplyColorScheme(&d, 2);
    ApplyColorScheme(&d, c.scheme);
    EXPECT_EQ(d.m_crBar.load(), c.bar) << c.scheme;
    EXPECT_EQ(d.m_crTopZone.load(), c.topZone) << c.scheme;
    EXPECT_EQ(d.m_nColorScheme, 3) << "the number stays";
    EXPECT_EQ(d.m_crCellOff.load(), 0x123456u);
  }
}

TEST(ColorScheme, HandlersSetTheNumberAndThePair) {
  const struct {
    void (CTessalyDlg::*handler)();
    int scheme;
    COLORREF bar, topZone;
  } cases[] = {
      {&CTessalyDlg::OnColorWhite, 1, 0xFFFFFF, 0x0000FF},  {&CTessalyDlg::OnColorGreen, 2, 0x33CC66, 0x0066FF},
      {&CTessalyDlg::OnColorBlue, 3, 0xEEC211, 0xF709F7},   {&CTessalyDlg::OnColorPurple, 4, 0xEE799F, 0x00328B},
      {&CTessalyDlg::OnColorSilver, 5, 0xB4B4B4, 0x55AA77},
  };
  for (const auto& c : cases) {
    FakeWindowHost host;
    CTessalyDlg d(&host);
    (d.*c.handler)();
    EXPECT_EQ(d.m_nColorScheme, c.scheme);
    EXPECT_EQ(d.m_crBar.load(), c.bar);
    EXPECT_EQ(d.m_crTopZone.load(), c.topZone);
  }
}

// The next frame after a scheme change uses the new pair, in both modes.
TEST(ColorScheme, NextFrameOfEitherMeterUsesThePurplePair) {
  RenderedDialog r;
  CTessalyDlg& d = *r.dlg;
  d.OnColorPurple();
  d.m_bIntro = 0;
  for (auto& level : d.m_fBandLevel) level = 17.0f;
  d.OnTimer(1);
  EXPECT_EQ(d.m_dcBack.Pixel(7, 8), 0x00328Bu);     // row 0: top zone
  EXPECT_EQ(d.m_dcBack.Pixel(7, 8 + 6 * 5), 0xEE799Fu);
  d.OnToggleFullScreen();
  d.OnTimer(1);
  const int x = d.m_nFsLeft + d.m_nFsBandGap;
  const int row0 = d.m_nFsTop + d.m_nFsCellGap;
  EXPECT_EQ(d.m_dcFull.Pixel(x, row0), 0x00328Bu);
  EXPECT_EQ(d.m_dcFull.Pixel(x, row0 + 5 * (d.m_nFsCellGap + d.m_nFsCellHeight)), 0xEE799Fu);
}

}  // namespace

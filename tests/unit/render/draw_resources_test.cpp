// Creation and release of the drawing resources, and the colour schemes.
#include <gtest/gtest.h>

#include <climits>

#include "render/draw_resources.h"
#include "res/bitmaps.h"
#include "tests/unit/render/render_fixture.h"

namespace {

// The screen size the dialog is given and the full-screen surface size expected for it.
struct ScreenCase {
  Size screen;
  Size surface;
};

TEST(DrawingResources, FullScreenSurfaceIsTheScreenRaisedTo400By300) {
  // Each side is raised on its own and the proportions are not kept: 1280 x 200 becomes 1280 x
  // 300, and 400 x 280 only gains height. A screen of 0 x 0 still gets a 400 x 300 surface.
  const ScreenCase cases[] = {
      {{1024, 768}, {1024, 768}}, {{320, 240}, {400, 300}}, {{400, 280}, {400, 300}}, {{1280, 200}, {1280, 300}},
      {{399, 299}, {400, 300}},   {{0, 0}, {400, 300}},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.cx) + "x" + std::to_string(c.screen.cy));
    RenderedDialog r(c.screen);
    // The raised size has to reach both the painter's screen fields and the surface itself.
    EXPECT_EQ(r.dlg->m_painter.m_cxScreen, c.surface.cx);
    EXPECT_EQ(r.dlg->m_painter.m_cyScreen, c.surface.cy);
    EXPECT_EQ(r.dlg->m_painter.m_dcFull.Width(), c.surface.cx);
    EXPECT_EQ(r.dlg->m_painter.m_dcFull.Height(), c.surface.cy);
  }
}

TEST(DrawingResources, SurfacesTakeTheMeterSizeAndBitmapsTheirIds) {
  RenderedDialog r({1280, 800}, {300, 150});
  CTessalyDlg& d = *r.dlg;
  EXPECT_EQ(d.m_painter.m_rcMeter, (Rect{0, 0, 300, 150}));
  // Compared by address: each surface must have the painter's own bitmap selected, not merely one
  // of the right size.
  EXPECT_EQ(d.m_painter.m_dcBack.SelectedBitmap(), &d.m_painter.m_bmpBack);
  EXPECT_EQ(d.m_painter.m_dcFull.SelectedBitmap(), &d.m_painter.m_bmpFull);
  EXPECT_EQ(d.m_painter.m_dcSprite.SelectedBitmap(), &d.m_painter.m_bmpSprite);
  EXPECT_EQ(d.m_painter.m_bmpBack.Width(), 300);
  EXPECT_EQ(d.m_painter.m_bmpBack.Height(), 150);
  EXPECT_EQ(d.m_painter.m_bmpSprite.Width(), 300);
  EXPECT_EQ(d.m_painter.m_bmpSprite.Height(), 150);
  EXPECT_FALSE(d.m_painter.m_fontSmall.Empty());

  Sprites& sprites = d.m_painter.sprites;
  // The ids do not follow the order of the members, so every pair is written out. A wrong id could
  // still load a valid picture, which is why the loop below compares pixels and does not stop at
  // checking that something was loaded.
  const std::pair<Bitmap*, int> members[] = {
      {&sprites.introBanner, 169},    {&sprites.title, 141},           {&sprites.blockStyle, 168},
      {&sprites.columnStyle, 137},    {&sprites.floatingStyle, 139},   {&sprites.signature, 140},
      {&sprites.topmostOn, 135},      {&sprites.topmostOff, 149},      {&sprites.clickThroughOn, 151},
      {&sprites.clickThroughOff, 152}, {&sprites.fixedIcon, 142},      {&sprites.activity[0], 143},
      {&sprites.activity[1], 144},    {&sprites.activity[2], 145},     {&sprites.activity[3], 146},
      {&sprites.activity[4], 147},    {&sprites.activity[5], 148},     {&sprites.silence, 150},
      {&sprites.cycleTimeFrame, 155},
      // Digit d from its id: 6 is 165 and 9 is 157.
      {&sprites.digits[0], 156}, {&sprites.digits[1], 158}, {&sprites.digits[2], 159}, {&sprites.digits[3], 160},
      {&sprites.digits[4], 161}, {&sprites.digits[5], 162}, {&sprites.digits[6], 165}, {&sprites.digits[7], 163},
      {&sprites.digits[8], 164}, {&sprites.digits[9], 157},
  };
  for (auto [member, id] : members) {
    // A fresh copy loaded by id is the reference, so the test depends on the resource table and
    // not on how the painter filled its members.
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
  // The dialog is built by hand here because the surfaces' first bitmaps have to be noted before
  // CreateDrawingResources replaces them.
  Bitmap* stockBack = d.m_painter.m_dcBack.SelectedBitmap();
  Bitmap* stockFull = d.m_painter.m_dcFull.SelectedBitmap();
  Bitmap* stockSprite = d.m_painter.m_dcSprite.SelectedBitmap();
  CreateDrawingResources(d.m_painter);
  d.m_painter.m_dcSprite.Select(&d.m_painter.sprites.activity[0]);  // as after a strip: a resource bitmap selected
  // The sprite surface now holds activity[0] and not m_bmpSprite, so the release must put the
  // first bitmap back whatever is selected. Otherwise the surface would keep pointing at a bitmap
  // that has been emptied.
  ReleaseDrawingResources(d.m_painter);
  EXPECT_EQ(d.m_painter.m_dcBack.SelectedBitmap(), stockBack);
  EXPECT_EQ(d.m_painter.m_dcFull.SelectedBitmap(), stockFull);
  EXPECT_EQ(d.m_painter.m_dcSprite.SelectedBitmap(), stockSprite);
  EXPECT_TRUE(d.m_painter.m_bmpBack.Empty());
  EXPECT_TRUE(d.m_painter.m_bmpFull.Empty());
  EXPECT_TRUE(d.m_painter.m_bmpSprite.Empty());
  EXPECT_TRUE(d.m_painter.sprites.activity[0].Empty());
  EXPECT_TRUE(d.m_painter.sprites.digits[9].Empty());
  EXPECT_TRUE(d.m_painter.m_fontSmall.Empty());
  // Releasing what was never created is harmless.
  FakeWindowHost other;
  CTessalyDlg untouched(&other);
  ReleaseDrawingResources(untouched.m_painter);
  // A surface that never got a bitmap of its own is 1 pixel wide, and the release leaves it so.
  EXPECT_EQ(untouched.m_painter.m_dcBack.Width(), 1);
}

// A COLORREF keeps red in its lowest byte, so 0x0000FF is pure red and 0x33CC66 has red 0x66,
// green 0xCC and blue 0x33.
struct SchemeCase {
  int scheme;
  COLORREF bar, topZone;
};

TEST(ColorScheme, EachNumberGivesItsPairAndAnythingElseTheFirst) {
  // Only 1 to 5 have pairs of their own. The values just outside that range, a negative one and
  // INT_MIN all give the pair of scheme 1.
  const SchemeCase cases[] = {
      {1, 0xFFFFFF, 0x0000FF}, {2, 0x33CC66, 0x0066FF},  {3, 0xEEC211, 0xF709F7},
      {4, 0xEE799F, 0x00328B}, {5, 0xB4B4B4, 0x55AA77},  {0, 0xFFFFFF, 0x0000FF},
      {6, 0xFFFFFF, 0x0000FF}, {-1, 0xFFFFFF, 0x0000FF}, {INT_MIN, 0xFFFFFF, 0x0000FF},
  };
  for (const SchemeCase& c : cases) {
    FakeWindowHost host;
    CTessalyDlg d(&host);
    // Scheme 3 and the odd cell colour are markers: ApplyColorScheme may change the bar and top
    // zone colours but neither of these.
    d.m_choices.colorScheme = 3;
    d.m_painter.m_crCellOff = 0x123456;
    // Puts a different pair in place first, so the numbers that fall back to scheme 1 must really
    // write its colours and cannot pass on values left from construction.
    ApplyColorScheme(d.m_painter, 2);
    ApplyColorScheme(d.m_painter, c.scheme);
    EXPECT_EQ(d.m_painter.m_crBar.load(), c.bar) << c.scheme;
    EXPECT_EQ(d.m_painter.m_crTopZone.load(), c.topZone) << c.scheme;
    EXPECT_EQ(d.m_choices.colorScheme, 3) << "the number stays";
    EXPECT_EQ(d.m_painter.m_crCellOff.load(), 0x123456u);
  }
}

// Unlike a direct ApplyColorScheme call, a command also stores the chosen number in m_choices.
TEST(ColorScheme, CommandsSetTheNumberAndThePair) {
  const struct {
    int command;
    int scheme;
    COLORREF bar, topZone;
  } cases[] = {
      {ID_COLOR_WHITE, 1, 0xFFFFFF, 0x0000FF},  {ID_COLOR_GREEN, 2, 0x33CC66, 0x0066FF},
      {ID_COLOR_BLUE, 3, 0xEEC211, 0xF709F7},   {ID_COLOR_PURPLE, 4, 0xEE799F, 0x00328B},
      {ID_COLOR_SILVER, 5, 0xB4B4B4, 0x55AA77},
  };
  for (const auto& c : cases) {
    FakeWindowHost host;
    CTessalyDlg d(&host);
    EXPECT_TRUE(d.OnCommand(c.command));
    EXPECT_EQ(d.m_choices.colorScheme, c.scheme);
    EXPECT_EQ(d.m_painter.m_crBar.load(), c.bar);
    EXPECT_EQ(d.m_painter.m_crTopZone.load(), c.topZone);
  }
}

// The next frame after a scheme change uses the new pair, in both modes.
TEST(ColorScheme, NextFrameOfEitherMeterUsesThePurplePair) {
  RenderedDialog r;
  CTessalyDlg& d = *r.dlg;
  d.OnColorScheme(4);
  // With the intro flag still set, the tick would not draw the meter.
  d.m_live.m_bIntro = 0;
  // The meter has 17 rows, so this level lights every cell of each band, and both colour zones can
  // be sampled in the first column.
  for (auto& level : d.m_live.m_fBandLevel) level = 17.0f;
  d.OnTimer(1);
  EXPECT_EQ(d.m_painter.m_dcBack.Pixel(7, 8), 0x00328Bu);     // row 0: top zone
  // Rows are 6 pixels apart, so this is y = 38, the top of row 5, which lies below the top zone
  // and takes the bar colour.
  EXPECT_EQ(d.m_painter.m_dcBack.Pixel(7, 8 + 6 * 5), 0xEE799Fu);
  d.OnToggleFullScreen();
  d.OnTimer(1);
  // A gap comes before the first cell in both directions, so the first lit pixel is one gap in
  // from the layout's left and top edges.
  const int x = d.m_painter.m_nFsLeft + d.m_painter.m_nFsBandGap;
  const int row0 = d.m_painter.m_nFsTop + d.m_painter.m_nFsCellGap;
  EXPECT_EQ(d.m_painter.m_dcFull.Pixel(x, row0), 0x00328Bu);
  // One row down is a gap plus a cell height; five of them reach the same row 5 as in the window.
  EXPECT_EQ(d.m_painter.m_dcFull.Pixel(x, row0 + 5 * (d.m_painter.m_nFsCellGap + d.m_painter.m_nFsCellHeight)), 0xEE799Fu);
}

}  // namespace

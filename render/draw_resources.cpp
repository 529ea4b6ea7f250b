#include "app/tessaly_dlg.h"
#include "res/bitmaps.h"
#include "res/resource_ids.h"

namespace {

struct SchemeColors {
  COLORREF bar;
  COLORREF topZone;
};

// Indexed by scheme number; entry 0 is unused, anything out of range takes scheme 1.
constexpr SchemeColors kSchemes[] = {
    {0xFFFFFF, 0x0000FF},  // unused
    {0xFFFFFF, 0x0000FF},  // 1 white, red top
    {0x33CC66, 0x0066FF},  // 2 green, orange top
    {0xEEC211, 0xF709F7},  // 3 sky blue, magenta top
    {0xEE799F, 0x00328B},  // 4 purple, dark orange-brown top
    {0xB4B4B4, 0x55AA77},  // 5 silver, green top
};

}  // namespace

void CTessalyDlg::CreateDrawingResources() {
  m_rcMeter = m_pWnd->GetClientRect();

  m_pOldBmpBack = nullptr;
  m_bmpBack.Create(m_rcMeter.right - m_rcMeter.left, m_rcMeter.bottom - m_rcMeter.top);
  m_pOldBmpBack = m_dcBack.Select(&m_bmpBack);

  const Size screen = m_pWnd->ScreenSize();
  m_cxScreen = screen.cx < 400 ? 400 : screen.cx;
  m_cyScreen = screen.cy < 300 ? 300 : screen.cy;

  m_pOldBmpFull = nullptr;
  m_bmpFull.Create(m_cxScreen, m_cyScreen);
  m_pOldBmpFull = m_dcFull.Select(&m_bmpFull);

  ComputeFullScreenLayout(this);

  const struct {
    int id;
    Bitmap* bitmap;
  } loads[] = {
      {169, &m_bmp169}, {141, &m_bmp141}, {168, &m_bmp168}, {137, &m_bmp137}, {139, &m_bmp139},
      {140, &m_bmp140}, {135, &m_bmp135}, {149, &m_bmp149}, {142, &m_bmp142}, {150, &m_bmp150},
      {151, &m_bmp151}, {152, &m_bmp152}, {143, &m_bmp143}, {144, &m_bmp144}, {145, &m_bmp145},
      {146, &m_bmp146}, {147, &m_bmp147}, {148, &m_bmp148}, {155, &m_bmp155},
      // The digits' ids are not in digit order.
      {156, &m_bmpDigit[0]}, {158, &m_bmpDigit[1]}, {159, &m_bmpDigit[2]}, {160, &m_bmpDigit[3]},
      {161, &m_bmpDigit[4]}, {162, &m_bmpDigit[5]}, {165, &m_bmpDigit[6]}, {163, &m_bmpDigit[7]},
      {164, &m_bmpDigit[8]}, {157, &m_bmpDigit[9]},
  };
  for (const auto& load : loads) LoadResourceBitmap(load.id, *load.bitmap);

  m_bmpSprite.Create(m_rcMeter.right, m_rcMeter.bottom);
  m_pOldBmpSprite = m_dcSprite.Select(&m_bmpSprite);

  m_fontSmall.Create(8, 4);
  m_brBlack.CreateSolid(0x000000);
  m_penGray.CreateSolid(1, 0xB4B4B4);
}

// Each surface gets its own bitmap back before the bitmaps it held are
// released, so no surface is ever left pointing at freed pixels.
void CTessalyDlg::ReleaseDrawingResources() {
  if (m_pOldBmpSprite != nullptr) m_dcSprite.Select(m_pOldBmpSprite);
  m_pOldBmpSprite = nullptr;
  m_bmpSprite.Release();

  for (Bitmap* bitmap : {&m_bmp169, &m_bmp141, &m_bmp168, &m_bmp137, &m_bmp139, &m_bmp140, &m_bmp135, &m_bmp149,
                         &m_bmp151, &m_bmp152, &m_bmp142, &m_bmp143, &m_bmp144, &m_bmp145, &m_bmp146, &m_bmp147,
                         &m_bmp148, &m_bmp150, &m_bmp155})
    bitmap->Release();
  for (Bitmap& digit : m_bmpDigit) digit.Release();

  if (m_pOldBmpFull != nullptr) m_dcFull.Select(m_pOldBmpFull);
  m_pOldBmpFull = nullptr;
  m_bmpFull.Release();

  if (m_pOldBmpBack != nullptr) m_dcBack.Select(m_pOldBmpBack);
  m_pOldBmpBack = nullptr;
  m_bmpBack.Release();

  m_fontSmall.Release();
}

void ApplyColorScheme(CTessalyDlg* dlg, int scheme) {
  const SchemeColors& colors = (scheme >= 2 && scheme <= 5) ? kSchemes[scheme] : kSchemes[1];
  dlg->m_crBar = colors.bar;
  dlg->m_crTopZone = colors.topZone;
}

void CTessalyDlg::OnColorWhite() {
  m_nColorScheme = 1;
  ApplyColorScheme(this, 1);
}
void CTessalyDlg::OnColorGreen() {
  m_nColorScheme = 2;
  ApplyColorScheme(this, 2);
}
void CTessalyDlg::OnColorBlue() {
  m_nColorScheme = 3;
  ApplyColorScheme(this, 3);
}
void CTessalyDlg::OnColorPurple() {
  m_nColorScheme = 4;
  ApplyColorScheme(this, 4);
}
void CTessalyDlg::OnColorSilver() {
  m_nColorScheme = 5;
  ApplyColorScheme(this, 5);
}

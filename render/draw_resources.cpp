#include "render/draw_resources.h"

#include <algorithm>

#include "platform/monitors.h"
#include "render/full_screen_surface.h"
#include "render/meter_fullscreen.h"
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

void CreateDrawingResources(MainWindowState* dlg) {
  dlg->m_rcMeter = dlg->Window()->GetClientRect();

  dlg->m_pOldBmpBack = nullptr;
  dlg->m_bmpBack.Create(dlg->m_rcMeter.right - dlg->m_rcMeter.left, dlg->m_rcMeter.bottom - dlg->m_rcMeter.top);
  dlg->m_pOldBmpBack = dlg->m_dcBack.Select(&dlg->m_bmpBack);

  // Full screen covers one monitor, the one that holds the window when it
  // starts; its surface is made when full screen is entered.
  dlg->m_pOldBmpFull = nullptr;
  dlg->m_cxScreen = dlg->m_cyScreen = 0;
  FitFullScreenToMonitor(dlg, MonitorHolding(dlg->Window()->Monitors(), dlg->Window()->GetWindowRect()));

  const struct {
    int id;
    Bitmap* bitmap;
  } loads[] = {
      {169, &dlg->m_bmp169}, {141, &dlg->m_bmp141}, {168, &dlg->m_bmp168}, {137, &dlg->m_bmp137}, {139, &dlg->m_bmp139},
      {140, &dlg->m_bmp140}, {135, &dlg->m_bmp135}, {149, &dlg->m_bmp149}, {142, &dlg->m_bmp142}, {150, &dlg->m_bmp150},
      {151, &dlg->m_bmp151}, {152, &dlg->m_bmp152}, {143, &dlg->m_bmp143}, {144, &dlg->m_bmp144}, {145, &dlg->m_bmp145},
      {146, &dlg->m_bmp146}, {147, &dlg->m_bmp147}, {148, &dlg->m_bmp148}, {155, &dlg->m_bmp155},
      // The digits' ids are not in digit order.
      {156, &dlg->m_bmpDigit[0]}, {158, &dlg->m_bmpDigit[1]}, {159, &dlg->m_bmpDigit[2]}, {160, &dlg->m_bmpDigit[3]},
      {161, &dlg->m_bmpDigit[4]}, {162, &dlg->m_bmpDigit[5]}, {165, &dlg->m_bmpDigit[6]}, {163, &dlg->m_bmpDigit[7]},
      {164, &dlg->m_bmpDigit[8]}, {157, &dlg->m_bmpDigit[9]},
  };
  for (const auto& load : loads) LoadResourceBitmap(load.id, *load.bitmap);

  dlg->m_bmpSprite.Create(dlg->m_rcMeter.right, dlg->m_rcMeter.bottom);
  dlg->m_pOldBmpSprite = dlg->m_dcSprite.Select(&dlg->m_bmpSprite);

  dlg->m_fontSmall.Create(8, 4);
  dlg->m_brBlack.CreateSolid(0x000000);
  dlg->m_penGray.CreateSolid(1, 0xB4B4B4);
}

// Each surface gets its own bitmap back before the bitmaps it held are
// released, so no surface is ever left pointing at freed pixels.
void ReleaseDrawingResources(MainWindowState* dlg) {
  if (dlg->m_pOldBmpSprite != nullptr) dlg->m_dcSprite.Select(dlg->m_pOldBmpSprite);
  dlg->m_pOldBmpSprite = nullptr;
  dlg->m_bmpSprite.Release();

  for (Bitmap* bitmap : {&dlg->m_bmp169, &dlg->m_bmp141, &dlg->m_bmp168, &dlg->m_bmp137, &dlg->m_bmp139, &dlg->m_bmp140, &dlg->m_bmp135, &dlg->m_bmp149,
                         &dlg->m_bmp151, &dlg->m_bmp152, &dlg->m_bmp142, &dlg->m_bmp143, &dlg->m_bmp144, &dlg->m_bmp145, &dlg->m_bmp146, &dlg->m_bmp147,
                         &dlg->m_bmp148, &dlg->m_bmp150, &dlg->m_bmp155})
    bitmap->Release();
  for (Bitmap& digit : dlg->m_bmpDigit) digit.Release();

  ReleaseFullScreenSurface(dlg);

  if (dlg->m_pOldBmpBack != nullptr) dlg->m_dcBack.Select(dlg->m_pOldBmpBack);
  dlg->m_pOldBmpBack = nullptr;
  dlg->m_bmpBack.Release();

  dlg->m_fontSmall.Release();
}

void ApplyColorScheme(MainWindowState* dlg, int scheme) {
  const SchemeColors& colors = (scheme >= 2 && scheme <= 5) ? kSchemes[scheme] : kSchemes[1];
  dlg->m_crBar = colors.bar;
  dlg->m_crTopZone = colors.topZone;
}

#include "render/draw_resources.h"

#include <cstring>

#include "platform/monitors.h"
#include "render/full_screen_surface.h"
#include "render/intro.h"
#include "render/meter_fullscreen.h"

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

Painter::Painter(WindowHost* window) : window_(window) {
  for (int row = 0; row < kBandRows; ++row) {
    std::strncpy(m_szIntroPattern[row], g_szIntroPicture[row], kIntroRowChars - 1);
    m_szIntroPattern[row][kIntroRowChars - 1] = '\0';
  }
}

void CreateDrawingResources(Painter& painter) {
  painter.m_rcMeter = painter.Window()->GetClientRect();

  painter.m_bmpBack.Create(painter.m_rcMeter.Width(), painter.m_rcMeter.Height());
  painter.m_dcBack.Select(&painter.m_bmpBack);

  // Full screen covers one monitor, the one that holds the window when it
  // starts; its surface is made when full screen is entered.
  painter.m_cxScreen = painter.m_cyScreen = 0;
  FitFullScreenToMonitor(painter, MonitorHolding(painter.Window()->Monitors(), painter.Window()->GetWindowRect()));

  LoadSprites(painter.sprites);

  painter.m_bmpSprite.Create(painter.m_rcMeter.right, painter.m_rcMeter.bottom);
  painter.m_dcSprite.Select(&painter.m_bmpSprite);

  painter.m_fontSmall.Create(8, 4);
}

// Each surface gets its own bitmap back before the bitmaps it held are
// released, so no surface is ever left pointing at freed pixels.
void ReleaseDrawingResources(Painter& painter) {
  painter.m_dcSprite.SelectStockBitmap();
  painter.m_bmpSprite.Release();

  ReleaseSprites(painter.sprites);

  ReleaseFullScreenSurface(painter);

  painter.m_dcBack.SelectStockBitmap();
  painter.m_bmpBack.Release();

  painter.m_fontSmall.Release();
}

void ApplyColorScheme(Painter& painter, int scheme) {
  const SchemeColors& colors = (scheme >= 2 && scheme <= 5) ? kSchemes[scheme] : kSchemes[1];
  painter.m_crBar = colors.bar;
  painter.m_crTopZone = colors.topZone;
}

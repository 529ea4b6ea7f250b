#include "render/full_screen_surface.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool AcquireFullScreenSurface(Painter& painter) {
  const Bitmap& held = painter.m_bmpFull;
  if (HoldsFullScreenSurface(painter) && held.Width() == painter.m_cxScreen && held.Height() == painter.m_cyScreen)
    return true;
  painter.m_dcFull.SelectStockBitmap();
  if (!painter.m_bmpFull.TryCreate(painter.m_cxScreen, painter.m_cyScreen)) {
    std::fprintf(stderr, "tessaly: not enough memory for a %dx%d full screen, staying in window mode\n",
                 painter.m_cxScreen, painter.m_cyScreen);
    return false;
  }
  painter.m_dcFull.Select(&painter.m_bmpFull);
  return true;
}

void ReleaseFullScreenSurface(Painter& painter) {
  if (!HoldsFullScreenSurface(painter) && painter.m_bmpFull.Empty()) return;
  painter.m_dcFull.SelectStockBitmap();
  painter.m_bmpFull.Release();
#if defined(__GLIBC__)
  // Once a block this size was freed, the allocator serves the next one from
  // its heap and keeps it there when it is freed; this hands those pages back.
  malloc_trim(0);
#endif
}

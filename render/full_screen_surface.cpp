#include "render/full_screen_surface.h"

#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

void Deselect(MainWindowState* dlg) {
  if (dlg->m_pOldBmpFull != nullptr) dlg->m_dcFull.Select(dlg->m_pOldBmpFull);
  dlg->m_pOldBmpFull = nullptr;
}

}  // namespace

bool AcquireFullScreenSurface(MainWindowState* dlg) {
  const Bitmap& held = dlg->m_bmpFull;
  if (dlg->m_pOldBmpFull != nullptr && held.Width() == dlg->m_cxScreen && held.Height() == dlg->m_cyScreen)
    return true;
  Deselect(dlg);
  if (!dlg->m_bmpFull.TryCreate(dlg->m_cxScreen, dlg->m_cyScreen)) {
    std::fprintf(stderr, "tessaly: not enough memory for a %dx%d full screen, staying in window mode\n",
                 dlg->m_cxScreen, dlg->m_cyScreen);
    return false;
  }
  dlg->m_pOldBmpFull = dlg->m_dcFull.Select(&dlg->m_bmpFull);
  return true;
}

void ReleaseFullScreenSurface(MainWindowState* dlg) {
  if (dlg->m_pOldBmpFull == nullptr && dlg->m_bmpFull.Empty()) return;
  Deselect(dlg);
  dlg->m_bmpFull.Release();
#if defined(__GLIBC__)
  // Once a block this size was freed, the allocator serves the next one from
  // its heap and keeps it there when it is freed; this hands those pages back.
  malloc_trim(0);
#endif
}

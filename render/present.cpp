#include "render/present.h"

bool PresentLayered(MainWindowState* dlg) {
  WindowHost* window = dlg->Window();
  // What a window shows of a surface is its state at the last present: from
  // there the surface's damage counts anew.
  if (dlg->m_bFullScreen.load() == 1) {
    const bool shown = window->PresentFullScreen(dlg->m_dcFull, Size{dlg->m_cxScreen, dlg->m_cyScreen});
    dlg->m_dcFull.ClearDamage();
    return shown;
  }
  const Size size{dlg->m_rcMeter.Width(), dlg->m_rcMeter.Height()};
  std::optional<COLORREF> key;
  if (dlg->m_nAlphaLevel.load() == kNoBackgroundLevel) key = kColorKey;
  const bool shown = window->Present(dlg->m_dcBack, size, key);
  dlg->m_dcBack.ClearDamage();
  return shown;
}

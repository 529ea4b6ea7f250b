#include "render/present.h"

bool PresentLayered(MainWindowState* dlg) {
  WindowHost* window = dlg->Window();
  const BlendFunction blend = dlg->m_blend.load();
  // What a window shows of a surface is its state at the last present: from
  // there the surface's damage counts anew.
  if (dlg->m_bFullScreen.load() == 1) {
    const Point origin = dlg->m_ptFullScreen;
    const bool shown = window->UpdateLayered(dlg->m_dcFull, Size{dlg->m_cxScreen, dlg->m_cyScreen}, &origin,
                                             kColorKey, blend, ULW_ALPHA);
    dlg->m_dcFull.ClearDamage();
    return shown;
  }
  const Size size{dlg->m_rcMeter.Width(), dlg->m_rcMeter.Height()};
  const unsigned flags = dlg->m_nAlphaLevel.load() == kNoBackgroundLevel ? ULW_COLORKEY : ULW_ALPHA;
  const bool shown = window->UpdateLayered(dlg->m_dcBack, size, nullptr, kColorKey, blend, flags);
  dlg->m_dcBack.ClearDamage();
  return shown;
}

#include "render/present.h"

bool PresentLayered(MainWindowState* dlg) {
  WindowHost* window = dlg->Window();
  const BlendFunction blend = dlg->m_blend.load();
  if (dlg->m_bFullScreen.load() == 1) {
    const Point origin = dlg->m_ptFullScreen;
    return window->UpdateLayered(dlg->m_dcFull, Size{dlg->m_cxScreen, dlg->m_cyScreen}, &origin, kColorKey, blend,
                                 ULW_ALPHA);
  }
  const Size size{dlg->m_rcMeter.Width(), dlg->m_rcMeter.Height()};
  const unsigned flags = dlg->m_nAlphaLevel.load() == kNoBackgroundLevel ? ULW_COLORKEY : ULW_ALPHA;
  return window->UpdateLayered(dlg->m_dcBack, size, nullptr, kColorKey, blend, flags);
}

#include "render/present.h"

bool PresentLayered(Painter& painter) {
  WindowHost* window = painter.Window();
  // What a window shows of a surface is its state at the last present: from
  // there the surface's damage counts anew.
  if (painter.m_bFullScreen.load() == 1) {
    const bool shown =
        window->PresentFullScreen(painter.m_dcFull, Size{painter.m_cxScreen, painter.m_cyScreen});
    painter.m_dcFull.ClearDamage();
    return shown;
  }
  const Size size{painter.m_rcMeter.Width(), painter.m_rcMeter.Height()};
  std::optional<COLORREF> key;
  if (painter.m_bColorKey.load()) key = kColorKey;
  const bool shown = window->Present(painter.m_dcBack, size, key);
  painter.m_dcBack.ClearDamage();
  return shown;
}

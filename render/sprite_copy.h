// Every bitmap reaches a surface through the sprite surface: selected there,
// then copied whole from its origin. The sprite keeps the bitmap selected.
#pragma once
#include "state/main_window_state.h"

inline void CopyBitmap(MainWindowState* dlg, Surface& target, Bitmap& bitmap, int x, int y) {
  dlg->m_dcSprite.Select(&bitmap);
  target.BitBlt(x, y, bitmap.Width(), bitmap.Height(), dlg->m_dcSprite, 0, 0);
}

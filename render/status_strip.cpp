#include "render/status_strip.h"

#include "render/meter_geometry.h"
#include "render/sprite_copy.h"

namespace {

// Consecutive silent frames, held at 44 once there.
int g_nSilentTicks = 0;
// Frame of the indicator's 22-frame cycle, 1 to 22.
int g_nIdleFrame = 1;

constexpr int kSilentFramesForSquare = 44;

// The triangle of the current cycle frame: 9 frames bright, then four fading
// steps of 3 frames and one dark frame that ends the cycle.
Bitmap& CycleBitmap(MainWindowState* dlg) {
  if (g_nIdleFrame <= 9) return dlg->m_bmp143;
  if (g_nIdleFrame <= 12) return dlg->m_bmp144;
  if (g_nIdleFrame <= 15) return dlg->m_bmp145;
  if (g_nIdleFrame <= 18) return dlg->m_bmp146;
  if (g_nIdleFrame <= 21) return dlg->m_bmp147;
  g_nIdleFrame = 0;
  return dlg->m_bmp148;
}

}  // namespace

void ResetStatusStripState() {
  g_nSilentTicks = 0;
  g_nIdleFrame = 1;
}

void DrawStatusStrip(MainWindowState* dlg, Surface& surface, int levelSum) {
  CopyBitmap(dlg, surface, dlg->m_bmp155, 240, kStripTop);
  // One read: all three digits come from the same, already limited value.
  std::uint32_t cycleMs = dlg->m_nCycleMs.load();
  if (cycleMs > 999) cycleMs = 999;
  CopyBitmap(dlg, surface, dlg->m_bmpDigit[cycleMs / 100], 243, 131);
  CopyBitmap(dlg, surface, dlg->m_bmpDigit[(cycleMs / 10) % 10], 249, 131);
  CopyBitmap(dlg, surface, dlg->m_bmpDigit[cycleMs % 10], 255, 131);

  surface.Select(dlg->m_pOldFont);
  surface.Select(dlg->m_pOldBrush);
  surface.Select(dlg->m_pOldPen);

  CopyBitmap(dlg, surface, dlg->m_bmp141, 7, kStripTop);
  CopyBitmap(dlg, surface, dlg->m_bmp140, 265, kStripTop);
  CopyBitmap(dlg, surface, dlg->m_bmp142, 210, kStripTop);
  CopyBitmap(dlg, surface, dlg->m_bClickThrough == 1 ? dlg->m_bmp151 : dlg->m_bmp152, 180, kStripTop);
  CopyBitmap(dlg, surface, dlg->m_bTopmost == 1 ? dlg->m_bmp135 : dlg->m_bmp149, 120, kStripTop);
  Bitmap& style = dlg->m_nDisplayMode == 3   ? dlg->m_bmp139
                  : dlg->m_nDisplayMode == 2 ? dlg->m_bmp137
                                             : dlg->m_bmp168;
  CopyBitmap(dlg, surface, style, 150, kStripTop);

  ++g_nSilentTicks;
  Bitmap* indicator;
  if (levelSum != 0) {
    g_nSilentTicks = 0;
    indicator = &CycleBitmap(dlg);
  } else if (g_nSilentTicks >= kSilentFramesForSquare) {
    g_nSilentTicks = kSilentFramesForSquare;
    g_nIdleFrame = 0;
    indicator = &dlg->m_bmp150;
  } else {
    indicator = &CycleBitmap(dlg);
  }
  CopyBitmap(dlg, surface, *indicator, 106, kStripTop);
  ++g_nIdleFrame;
}

// The 45 ms window timer: the newest levels drawn by the meter of the current
// mode and pushed to the window.
#include "app/tessaly_dlg.h"
#include "render/full_screen_surface.h"
#include "render/meter_fullscreen.h"
#include "render/meter_windowed.h"
#include "render/present.h"

void CTessalyDlg::OnTimer(unsigned) {
  if (m_bIntro.load() == 1) return;
  int levels[kBandCount];
  for (int b = 0; b < kBandCount; ++b) levels[b] = static_cast<int>(m_fBandLevel[b].load());
  if (m_bFullScreen.load() == 0) {
    // Given back here, not on leaving: from this timer on, the intro's thread
    // that could still be presenting it has ended.
    if (m_pOldBmpFull != nullptr) ReleaseFullScreenSurface(this);
    DrawMeterWindowed(this, m_dcBack, levels);
  } else {
    DrawMeterFullScreen(this, m_dcFull, levels);
  }
  PresentLayered(this);
}

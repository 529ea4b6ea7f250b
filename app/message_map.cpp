// Routes the commands of the tray menu and the window to their handlers, and
// the handlers that are one step each: the colour scheme, the about box, and
// the 45 ms redraw.
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "render/full_screen_surface.h"
#include "render/meter_fullscreen.h"
#include "render/meter_windowed.h"
#include "render/present.h"
#include "res/resource_ids.h"

namespace {

// The position of id in ids, or -1.
template <std::size_t N>
int IndexOf(const int (&ids)[N], int id) {
  for (std::size_t i = 0; i < N; ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool CTessalyDlg::OnCommand(int id) {
  if (const int mode = IndexOf(kDisplayModeCommands, id); mode >= 0) {
    OnDisplayMode(static_cast<DisplayMode>(mode + 1));
    return true;
  }
  if (const int level = IndexOf(kTransparencyCommands, id); level >= 0) {
    OnTransparency(static_cast<TransparencyLevel>(level));
    return true;
  }
  if (const int scheme = IndexOf(kColorSchemeCommands, id); scheme >= 0) {
    OnColorScheme(scheme + 1);
    return true;
  }
  switch (id) {
    case ID_TRAY_SHOWHIDE: OnToggleShow(); return true;
    case ID_TRAY_EXIT: OnExit(); return true;
    case ID_TRAY_ABOUT: OnAbout(); return true;
    case ID_TRAY_TOPMOST: OnToggleTopmost(); return true;
    case ID_TRAY_CLICKTHROUGH: OnToggleClickThrough(); return true;
    case ID_TRAY_FULLSCREEN: OnToggleFullScreen(); return true;
    default: return false;
  }
}

void CTessalyDlg::OnSysCommand(unsigned id) {
  if ((id & 0xFFF0u) == static_cast<unsigned>(IDM_ABOUTBOX)) OnAbout();
}

void CTessalyDlg::OnAbout() { m_pWnd->RunAboutBox(); }

void CTessalyDlg::OnColorScheme(int scheme) {
  m_choices.colorScheme = scheme;
  ApplyColorScheme(m_painter, scheme);
}

void CTessalyDlg::OnTimer(unsigned) {
  if (m_live.m_bIntro.load() == 1) return;
  int levels[kBandCount];
  ReadBandLevels(m_live, levels);
  if (m_painter.m_bFullScreen.load() == 0) {
    // Given back here, not on leaving: from this timer on, the intro's thread
    // that could still be presenting it has ended.
    if (HoldsFullScreenSurface(m_painter)) ReleaseFullScreenSurface(m_painter);
    DrawMeterWindowed(m_painter, m_painter.m_dcBack, levels, m_choices, m_live.m_nCycleMs.load());
  } else {
    DrawMeterFullScreen(m_painter, m_painter.m_dcFull, levels, m_choices.displayMode);
  }
  PresentLayered(m_painter);
}

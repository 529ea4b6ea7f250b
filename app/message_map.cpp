// Routes the commands of the tray menu and the window to their handlers.
#include "app/tessaly_dlg.h"
#include "res/resource_ids.h"

bool CTessalyDlg::OnCommand(int id) {
  switch (id) {
    case ID_TRAY_SHOWHIDE: OnToggleShow(); return true;
    case ID_TRAY_EXIT: OnExit(); return true;
    case ID_TRAY_ABOUT: OnAbout(); return true;
    case ID_TRAY_TOPMOST: OnToggleTopmost(); return true;
    case ID_TRAY_CLICKTHROUGH: OnToggleClickThrough(); return true;
    case ID_MODE_COLUMN: OnModeColumn(); return true;
    case ID_MODE_FLOATING: OnModeFloating(); return true;
    case ID_ALPHA_OPAQUE: OnAlphaOpaque(); return true;
    case ID_ALPHA_20: OnAlpha20(); return true;
    case ID_ALPHA_40: OnAlpha40(); return true;
    case ID_ALPHA_60: OnAlpha60(); return true;
    case ID_ALPHA_80: OnAlpha80(); return true;
    case ID_COLOR_WHITE: OnColorWhite(); return true;
    case ID_COLOR_GREEN: OnColorGreen(); return true;
    case ID_COLOR_BLUE: OnColorBlue(); return true;
    case ID_COLOR_PURPLE: OnColorPurple(); return true;
    case ID_COLOR_SILVER: OnColorSilver(); return true;
    case ID_ALPHA_NOBACKGROUND: OnAlphaNoBackground(); return true;
    case ID_TRAY_FULLSCREEN: OnToggleFullScreen(); return true;
    case ID_MODE_BLOCK: OnModeBlock(); return true;
    default: return false;
  }
}

void CTessalyDlg::OnSysCommand(unsigned id) {
  if ((id & 0xFFF0u) == static_cast<unsigned>(IDM_ABOUTBOX)) OnAbout();
}

// The settings file applied to the window at start-up and filled from it at
// shutdown.
#include "app/transparency.h"
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "settings/settings_file.h"

int CTessalyDlg::LoadSettings() {
  const Rect clientRect = m_pWnd->GetClientRect();
  const Size client{clientRect.Width(), clientRect.Height()};
  SettingsValues values;
  const int result = ReadSettingsFile(kSettingsFileName, m_pWnd->ScreenSize(), client, values);

  m_ptWindow = {values.xpos, values.ypos};
  m_nDisplayMode = values.mode;
  m_bTopmost = values.top;
  m_bClickThrough = values.mouse;
  // Without a tray host the window's own right-button menu is the only way
  // to the controls, and a click-through window never receives that click.
  // The choice is only suspended for this run: the save writes it back.
  m_bClickThroughSuspended = m_bClickThrough == 1 && !m_pWnd->IsSystemTrayAvailable();
  if (m_bClickThroughSuspended) m_bClickThrough = 0;
  m_nAlphaLevel = values.transparent;
  m_nColorScheme = values.color;

  ApplyColorScheme(this, m_nColorScheme);
  ApplyAlphaLevel(this, m_nAlphaLevel);
  m_pWnd->MoveWindow(m_ptWindow.x, m_ptWindow.y, client.cx, client.cy);
  m_pWnd->SetStayOnTop(m_bTopmost == 1);
  return result;
}

int CTessalyDlg::SaveSettings() {
  // A desktop that places windows itself reports a made-up position, and
  // no desktop can tell where a window is before it was placed or once the
  // display is gone: the last good one is kept then (at first, the one read
  // at start-up).
  if (m_pWnd->HasWindowControl())
    if (const std::optional<Point> position = m_pWnd->WindowPosition()) m_ptWindow = *position;

  SettingsValues values;
  values.xpos = m_ptWindow.x;
  values.ypos = m_ptWindow.y;
  values.top = m_bTopmost;
  values.mode = m_nDisplayMode;
  values.mouse = m_bClickThroughSuspended ? 1 : m_bClickThrough;
  values.transparent = m_nAlphaLevel;
  values.color = m_nColorScheme;
  return WriteSettingsFile(kSettingsFileName, values);
}

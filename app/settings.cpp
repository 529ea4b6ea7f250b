// The settings file: the user's choices read and applied to the window at
// start-up, and written back at shutdown.
#include "app/tessaly_dlg.h"
#include "app/transparency.h"
#include "render/draw_resources.h"
#include "settings/settings_file.h"

int CTessalyDlg::LoadSettings() {
  const Rect clientRect = m_pWnd->GetClientRect();
  const Size client{clientRect.Width(), clientRect.Height()};
  Choices read;
  const int result = ReadSettingsFile(kSettingsFileName, m_pWnd->ScreenSize(), client, read);
  m_choices = read;

  // Without a tray host the window's own right-button menu is the only way
  // to the controls, and a click-through window never receives that click.
  // The choice is only suspended for this run: the save writes it back.
  m_bClickThroughSuspended = m_choices.clickThrough == 1 && !m_pWnd->IsSystemTrayAvailable();
  if (m_bClickThroughSuspended) m_choices.clickThrough = 0;

  ApplyColorScheme(m_painter, m_choices.colorScheme);
  ApplyAlphaLevel(this, m_choices.transparency);
  m_pWnd->MoveWindow(m_choices.windowX, m_choices.windowY, client.cx, client.cy);
  m_pWnd->SetStayOnTop(m_choices.topmost == 1);
  return result;
}

int CTessalyDlg::SaveSettings() {
  // A desktop that places windows itself reports a made-up position, and
  // no desktop can tell where a window is before it was placed or once the
  // display is gone: the last good one is kept then (at first, the one read
  // at start-up).
  if (m_pWnd->HasWindowControl()) {
    if (const std::optional<Point> position = m_pWnd->WindowPosition()) {
      m_choices.windowX = position->x;
      m_choices.windowY = position->y;
    }
  }
  Choices saved = m_choices;
  if (m_bClickThroughSuspended) saved.clickThrough = 1;
  return WriteSettingsFile(kSettingsFileName, saved);
}

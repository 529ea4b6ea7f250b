// Transparency levels, click-through, topmost, full screen, and the mouse and
// keys on the meter window.
#include "app/transparency.h"
#include "app/tessaly_dlg.h"
#include "platform/monitors.h"
#include "render/full_screen_surface.h"
#include "render/meter_fullscreen.h"

void CTessalyDlg::OnLButtonDown(Point) {
  // In full screen a press does not move the window.
  if (m_bFullScreen.load() == 0) m_pWnd->BeginSystemMove();
}

void CTessalyDlg::OnLButtonDblClk(Point) {
  if (m_bIntro.load() == 0) OnToggleFullScreen();
}

bool CTessalyDlg::PreTranslateKeyDown(WindowKey key) {
  if (key != WindowKey::Enter && key != WindowKey::Escape) return false;
  if (key == WindowKey::Escape && m_bFullScreen.load() != 0) OnToggleFullScreen();
  // Neither key may close the window.
  return true;
}

void CTessalyDlg::OnAlphaOpaque() {
  m_nAlphaLevel.store(0);
  ApplyAlphaLevel(this, 0);
}
void CTessalyDlg::OnAlpha20() {
  m_nAlphaLevel.store(1);
  ApplyAlphaLevel(this, 1);
}
void CTessalyDlg::OnAlpha40() {
  m_nAlphaLevel.store(2);
  ApplyAlphaLevel(this, 2);
}
void CTessalyDlg::OnAlpha60() {
  m_nAlphaLevel.store(3);
  ApplyAlphaLevel(this, 3);
}
void CTessalyDlg::OnAlpha80() {
  m_nAlphaLevel.store(4);
  ApplyAlphaLevel(this, 4);
}
void CTessalyDlg::OnAlphaNoBackground() {
  m_nAlphaLevel.store(5);
  ApplyAlphaLevel(this, 5);
}

void CTessalyDlg::OnToggleClickThrough() {
  // The user's own choice from here on replaces the one set aside at start-up.
  m_bClickThroughSuspended = false;
  m_bClickThrough = m_bClickThrough == 1 ? 0 : 1;
  ApplyAlphaLevel(this, m_nAlphaLevel.load());
}

void CTessalyDlg::OnToggleTopmost() {
  if (m_bTopmost == 1) {
    m_pWnd->SetStayOnTop(false);
    m_bTopmost = 0;
  } else {
    m_pWnd->SetStayOnTop(true);
    m_bTopmost = 1;
  }
}

void CTessalyDlg::OnToggleFullScreen() {
  const Rect rect = m_pWnd->GetWindowRect();
  if (m_bFullScreen.load() != 0) {
    m_bFullScreen.store(0);
    m_pWnd->LeaveFullScreen(
        Rect{m_ptWindow.x, m_ptWindow.y, m_ptWindow.x + m_rcMeter.Width(), m_ptWindow.y + m_rcMeter.Height()});
    m_pWnd->SetStayOnTop(m_bTopmost == 1);
    m_bClickThrough = m_bClickThroughSaved;
    ApplyAlphaLevel(this, m_nAlphaLevel.load());
  } else {
    // A position the desktop cannot vouch for leaves the last good one.
    if (m_pWnd->HasWindowControl())
      if (const std::optional<Point> position = m_pWnd->WindowPosition()) m_ptWindow = *position;
    // Full screen covers the monitor that holds the window now, from the
    // next present on.
    FitFullScreenToMonitor(this, MonitorHolding(m_pWnd->Monitors(), rect));
    if (!AcquireFullScreenSurface(this)) return;
    m_pWnd->EnterFullScreen(
        Rect{m_ptFullScreen.x, m_ptFullScreen.y, m_ptFullScreen.x + m_cxScreen, m_ptFullScreen.y + m_cyScreen});
    // Forced into the topmost band without touching the user's choice.
    m_pWnd->SetStayOnTop(true);
    m_bClickThroughSaved = m_bClickThrough;
    m_bClickThrough = 0;
    m_crCellOff.store(kCellOffGrey);
    SetConstantAlpha(this, 255);
    ApplyLayeredStyle(this);
    // The next present covers the monitor.
    m_bFullScreen.store(1);
  }
}

// Transparency levels, click-through, topmost, full screen, and the mouse and
// keys on the meter window.
#include "app/transparency.h"
#include "app/tessaly_dlg.h"
#include "platform/monitors.h"
#include "render/full_screen_surface.h"
#include "render/meter_fullscreen.h"

void CTessalyDlg::OnLButtonDown(Point) {
  // In full screen a press does not move the window.
  if (m_painter.m_bFullScreen.load() == 0) m_pWnd->BeginSystemMove();
}

void CTessalyDlg::OnLButtonDblClk(Point) {
  if (m_live.m_bIntro.load() == 0) OnToggleFullScreen();
}

bool CTessalyDlg::PreTranslateKeyDown(WindowKey key) {
  if (key != WindowKey::Enter && key != WindowKey::Escape) return false;
  if (key == WindowKey::Escape && m_painter.m_bFullScreen.load() != 0) OnToggleFullScreen();
  // Neither key may close the window.
  return true;
}

void CTessalyDlg::OnTransparency(TransparencyLevel level) {
  m_choices.transparency = level;
  ApplyAlphaLevel(this, level);
}

void CTessalyDlg::OnToggleClickThrough() {
  // The user's own choice from here on replaces the one set aside at start-up.
  m_bClickThroughSuspended = false;
  m_choices.clickThrough = m_choices.clickThrough == 1 ? 0 : 1;
  ApplyAlphaLevel(this, m_choices.transparency);
}

void CTessalyDlg::OnToggleTopmost() {
  if (m_choices.topmost == 1) {
    m_pWnd->SetStayOnTop(false);
    m_choices.topmost = 0;
  } else {
    m_pWnd->SetStayOnTop(true);
    m_choices.topmost = 1;
  }
}

void CTessalyDlg::OnToggleFullScreen() {
  const Rect rect = m_pWnd->GetWindowRect();
  if (m_painter.m_bFullScreen.load() != 0) {
    m_painter.m_bFullScreen.store(0);
    m_pWnd->LeaveFullScreen(
        Rect{m_choices.windowX, m_choices.windowY, m_choices.windowX + m_painter.m_rcMeter.Width(),
             m_choices.windowY + m_painter.m_rcMeter.Height()});
    m_pWnd->SetStayOnTop(m_choices.topmost == 1);
    m_choices.clickThrough = m_bClickThroughSaved;
    ApplyAlphaLevel(this, m_choices.transparency);
  } else {
    // A position the desktop cannot vouch for leaves the last good one.
    if (m_pWnd->HasWindowControl()) {
      if (const std::optional<Point> position = m_pWnd->WindowPosition()) {
        m_choices.windowX = position->x;
        m_choices.windowY = position->y;
      }
    }
    // Full screen covers the monitor that holds the window now, from the
    // next present on.
    FitFullScreenToMonitor(m_painter, MonitorHolding(m_pWnd->Monitors(), rect));
    if (!AcquireFullScreenSurface(m_painter)) return;
    m_pWnd->EnterFullScreen(
        Rect{m_painter.m_ptFullScreen.x, m_painter.m_ptFullScreen.y, m_painter.m_ptFullScreen.x + m_painter.m_cxScreen,
             m_painter.m_ptFullScreen.y + m_painter.m_cyScreen});
    // Forced into the topmost band without touching the user's choice.
    m_pWnd->SetStayOnTop(true);
    m_bClickThroughSaved = m_choices.clickThrough;
    m_choices.clickThrough = 0;
    m_painter.m_crCellOff.store(kCellOffGrey);
    SetConstantAlpha(this, 255);
    ApplyLayeredStyle(this);
    // The next present covers the monitor.
    m_painter.m_bFullScreen.store(1);
  }
}

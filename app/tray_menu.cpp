// The tray icon's callback, its popup menu, and the meter window's own
// right-button menu.
#include <utility>

#include "app/tessaly_dlg.h"
#include "res/resource_ids.h"
#include "res/strings.h"
#include "res/tray_menu.h"

namespace {

void Check(std::vector<MenuItem>& items, int id) {
  if (MenuItem* item = FindMenuItem(items, id)) item->checked = true;
}

// The tray popup relabelled and checked from the window's current state; an
// empty menu when the resource has none.
Menu BuildTrayPopup(const CTessalyDlg& dlg, bool visible) {
  Menu resource = LoadTrayMenuResource();
  if (resource.items.empty() || resource.items[0].submenu.empty()) return {};
  Menu popup{std::move(resource.items[0].submenu)};
  std::vector<MenuItem>& items = popup.items;

  if (MenuItem* showHide = FindMenuItem(items, ID_TRAY_SHOWHIDE)) showHide->text = visible ? "隐藏界面" : "显示界面";

  const Choices& choices = dlg.m_choices;
  const int mode = static_cast<int>(choices.displayMode);
  if (mode >= 1 && mode <= 3) Check(items, kDisplayModeCommands[mode - 1]);
  if (dlg.m_painter.m_bFullScreen.load() != 0) Check(items, ID_TRAY_FULLSCREEN);
  if (choices.topmost == 1) Check(items, ID_TRAY_TOPMOST);
  if (choices.clickThrough == 1) Check(items, ID_TRAY_CLICKTHROUGH);
  const int alpha = static_cast<int>(choices.transparency);
  if (alpha >= 0 && alpha <= 5) Check(items, kTransparencyCommands[alpha]);
  if (choices.colorScheme >= 1 && choices.colorScheme <= 5) Check(items, kColorSchemeCommands[choices.colorScheme - 1]);

  // Where the desktop keeps stacking, input and opacity to itself, these
  // commands could only pretend to work: they are shown greyed.
  if (!dlg.Window()->HasWindowControl()) {
    for (int id : {ID_TRAY_TOPMOST, ID_TRAY_CLICKTHROUGH})
      if (MenuItem* item = FindMenuItem(items, id)) item->enabled = false;
    for (int id : kTransparencyCommands)
      if (MenuItem* item = FindMenuItem(items, id)) item->enabled = false;
  }
  return popup;
}

}  // namespace

Menu CTessalyDlg::TrayMenu() const { return BuildTrayPopup(*this, m_pWnd->IsVisible()); }

long CTessalyDlg::OnTrayNotify(unsigned iconId, const TrayEvent& event) {
  if (iconId != kTrayIconId) return 1;
  switch (event.kind) {
    case TrayEvent::DoubleClick:
    case TrayEvent::Activate:
      // A host that reports every click as its one activation never reports
      // a double-click: there the activation is the gesture that toggles.
      OnToggleShow();
      break;
    case TrayEvent::RightRelease:
    case TrayEvent::ContextMenu: {
      Menu popup = TrayMenu();
      if (popup.items.empty()) break;
      // The release opens the menu at the pointer; a host that asks for the
      // menu says where.
      const Point at = event.kind == TrayEvent::ContextMenu ? event.at : m_pWnd->CursorPos();
      // In the foreground the menu closes when the user clicks elsewhere.
      m_pWnd->SetForeground();
      if (const int command = m_pWnd->TrackPopupMenu(popup, at); command != 0) OnCommand(command);
      break;
    }
    case TrayEvent::Click:
    case TrayEvent::RightPress:
      // A single click or a press alone does nothing.
      break;
  }
  return 0;
}

void CTessalyDlg::OnToggleShow() {
  if (m_pWnd->IsVisible()) {
    m_pWnd->Hide();
  } else {
    m_pWnd->Show();
  }
}

// The close sequence runs as for any other close request, once the menu and
// the tray icon's event that opened it have unwound: the sequence removes the
// tray icon, and on the desktop the icon must not go while its own handler
// is still on the stack.
void CTessalyDlg::OnExit() { m_pWnd->PostClose(); }

void CTessalyDlg::OnDisplayMode(DisplayMode mode) { m_choices.displayMode = mode; }

void CTessalyDlg::OnWindowContextMenu(Point screenPoint) {
  Menu menu;
  if (!m_pWnd->IsSystemTrayAvailable()) {
    // Without a tray host this menu is the only way to the controls, so it
    // carries the tray's items too, except the two that would shut the user
    // out of it: a hidden or click-through window gets no right click.
    for (MenuItem& item : BuildTrayPopup(*this, true).items) {
      if (item.id == ID_TRAY_SHOWHIDE || item.id == ID_TRAY_CLICKTHROUGH) continue;
      if (item.separator && (menu.items.empty() || menu.items.back().separator)) continue;
      menu.items.push_back(std::move(item));
    }
  }
  // The tray's items bring their own about item, and "退出" stays last.
  const bool hasAbout = FindMenuItem(menu.items, ID_TRAY_ABOUT) != nullptr;
  const std::string about = LoadResourceString(IDS_ABOUTBOX);
  if (!about.empty() && !hasAbout) {
    MenuItem separator;
    separator.separator = true;
    MenuItem aboutItem;
    aboutItem.id = IDM_ABOUTBOX;
    aboutItem.text = about;
    menu.items.push_back(std::move(separator));
    menu.items.push_back(std::move(aboutItem));
  }
  if (menu.items.empty()) return;

  const int command = m_pWnd->TrackPopupMenu(menu, screenPoint);
  if (command == IDM_ABOUTBOX) {
    OnSysCommand(static_cast<unsigned>(command));
  } else if (command != 0) {
    OnCommand(command);
  }
}

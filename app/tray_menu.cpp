// placeholder: tray icon callback, popup menu and its own commands.
#include "app/tessaly_dlg.h"

long CTessalyDlg::OnTrayNotify(unsigned, unsigned) { return 0; }
void CTessalyDlg::OnToggleShow() {}
void CTessalyDlg::OnExit() {}
void CTessalyDlg::OnModeBlock() { m_nDisplayMode = 1; }
void CTessalyDlg::OnModeColumn() { m_nDisplayMode = 2; }
void CTessalyDlg::OnModeFloating() { m_nDisplayMode = 3; }
void CTessalyDlg::OnWindowContextMenu(Point) {}

// Opening the about box, from the tray menu and from the window's own menu.
#include "app/tessaly_dlg.h"

void CTessalyDlg::OnAbout() { m_pWnd->RunAboutBox(); }

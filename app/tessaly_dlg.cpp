// placeholder: start-up and shutdown of the main window.
#include "app/tessaly_dlg.h"

CTessalyDlg::CTessalyDlg(WindowHost* window) : m_pWnd(window) {}
CTessalyDlg::~CTessalyDlg() {
  if (m_workerThread.joinable()) m_workerThread.join();
}
bool CTessalyDlg::OnInitDialog() { return true; }
void CTessalyDlg::OnClose() {}

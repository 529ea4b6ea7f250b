// The colour scheme commands of the tray menu.
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"

// Each handler stores its scheme number in m_nColorScheme and passes the same number to
// ApplyColorScheme; the two must stay equal, 1 to 5.
void CTessalyDlg::OnColorWhite() {
  m_nColorScheme = 1;
  ApplyColorScheme(this, 1);
}
void CTessalyDlg::OnColorGreen() {
  m_nColorScheme = 2;
  ApplyColorScheme(this, 2);
}
void CTessalyDlg::OnColorBlue() {
  m_nColorScheme = 3;
  ApplyColorScheme(this, 3);
}
void CTessalyDlg::OnColorPurple() {
  m_nColorScheme = 4;
  ApplyColorScheme(this, 4);
}
void CTessalyDlg::OnColorSilver() {
  m_nColorScheme = 5;
  ApplyColorScheme(this, 5);
}

// placeholder: drawing resources and colour schemes.
#include "app/tessaly_dlg.h"

void CTessalyDlg::CreateDrawingResources() {}
void CTessalyDlg::ReleaseDrawingResources() {}
void ApplyColorScheme(CTessalyDlg*, int) {}
void CTessalyDlg::OnColorWhite() {}
void CTessalyDlg::OnColorGreen() {}
void CTessalyDlg::OnColorBlue() {}
void CTessalyDlg::OnColorPurple() {}
void CTessalyDlg::OnColorSilver() {}

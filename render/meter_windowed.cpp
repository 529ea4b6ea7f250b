// placeholder: the window-mode meter.
#include "app/tessaly_dlg.h"

void CTessalyDlg::OnTimer(unsigned) {}
void DrawMeterWindowed(CTessalyDlg*, Surface&, const int*) {}

// placeholder: the full-screen meter.
#include "app/tessaly_dlg.h"

void ComputeFullScreenLayout(CTessalyDlg*) {}
void DrawMeterFullScreen(CTessalyDlg*, Surface&, const int*) {}

// placeholder: the status strip.
#include "app/tessaly_dlg.h"

void DrawStatusStrip(CTessalyDlg*, Surface&, int) {}

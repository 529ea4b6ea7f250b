// placeholder: one analysis cycle.
#include "app/tessaly_dlg.h"

void AnalyzeFrame(CTessalyDlg*) {}

// placeholder: the layered present and the transparency levels.
#include "app/tessaly_dlg.h"

bool PresentLayered(CTessalyDlg*) { return true; }
void ApplyAlphaLevel(CTessalyDlg*, int) {}

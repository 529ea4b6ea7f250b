// placeholder: the settings file tessaly.ini.
#include "app/tessaly_dlg.h"

int CTessalyDlg::LoadSettings() { return 1; }
int CTessalyDlg::SaveSettings() { return 0; }

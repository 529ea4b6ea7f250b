// placeholder: opening the about box.
#include "app/tessaly_dlg.h"

void CTessalyDlg::OnAbout() {}

// placeholder: the worker thread.
#include "app/tessaly_dlg.h"

void WorkerThreadProc(CTessalyDlg* dlg) { dlg->m_hWorker = 0; }

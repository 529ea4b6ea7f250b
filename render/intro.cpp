// placeholder: the start-up intro.
#include "app/tessaly_dlg.h"

const char* const g_szIntroPicture[kIntroRows] = {};
void DrawIntroBackground(CTessalyDlg*) {}
void IntroStepProc(unsigned, unsigned, std::uintptr_t, std::uintptr_t, std::uintptr_t) {}

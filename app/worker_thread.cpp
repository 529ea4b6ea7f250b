// Binds the worker's steps: the intro and the analysis from the layers below,
// the clock, and what the worker asks of the window.
#include "app/analyze_frame.h"
#include "app/worker.h"
#include "app/tessaly_dlg.h"
#include "platform/tick_count.h"
#include "render/intro.h"

namespace {

void ClearMeter(MainWindowState* dlg) { dlg->m_dcBack.FillSolidRect(dlg->m_rcMeter, MakeColor(0, 0, 0)); }
void ArmRedrawTimer(MainWindowState* dlg, unsigned ms) { dlg->Window()->SetTimer(kRedrawTimerId, ms); }
void RequestClose(MainWindowState* dlg) { dlg->Window()->PostClose(); }

}  // namespace

WorkerSteps ProgramWorkerSteps() {
  WorkerSteps steps;
  steps.drawIntroBackground = &DrawIntroBackground;
  steps.introStep = &IntroStepProc;
  steps.analyzeFrame = &AnalyzeFrame;
  steps.tickCount = &GetTickCount;
  steps.clearMeter = &ClearMeter;
  steps.armRedrawTimer = &ArmRedrawTimer;
  steps.requestClose = &RequestClose;
  return steps;
}

void WorkerThreadProc(CTessalyDlg* dlg) { RunWorker(dlg, ProgramWorkerSteps()); }

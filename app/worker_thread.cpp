// Binds the worker's steps: the intro and the analysis from the layers below,
// the clock, and what the worker asks of the window.
#include "app/analyze_frame.h"
#include "app/tessaly_dlg.h"
#include "app/worker.h"
#include "platform/tick_count.h"
#include "render/intro.h"

namespace {

// The intro timer's callback; user is the CTessalyDlg*.
void IntroTimerProc(unsigned, std::uintptr_t user) {
  auto* dlg = reinterpret_cast<CTessalyDlg*>(user);
  IntroStepProc(dlg->m_painter, dlg->m_live.m_bIntro);
}

}  // namespace

WorkerSteps ProgramWorkerSteps(CTessalyDlg& dlg) {
  WorkerSteps steps;
  steps.drawIntroBackground = [&dlg] { DrawIntroBackground(dlg.m_painter); };
  steps.introStep = &IntroTimerProc;
  steps.introUser = reinterpret_cast<std::uintptr_t>(&dlg);
  steps.analyzeFrame = [&dlg] { return AnalyzeFrame(dlg.m_live, dlg.m_frame); };
  steps.tickCount = &GetTickCount;
  steps.clearMeter = [&dlg] { dlg.m_painter.m_dcBack.FillSolidRect(dlg.m_painter.m_rcMeter, MakeColor(0, 0, 0)); };
  steps.armRedrawTimer = [&dlg](unsigned ms) { dlg.Window()->SetTimer(kRedrawTimerId, ms); };
  steps.requestClose = [&dlg] { dlg.Window()->PostClose(); };
  steps.published = [&dlg] { dlg.OnLevelsPublished(); };
  return steps;
}

void WorkerThreadProc(CTessalyDlg* dlg) { RunWorker(dlg->m_live, ProgramWorkerSteps(*dlg)); }

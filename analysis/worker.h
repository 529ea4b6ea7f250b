// The worker thread's body, with the steps it takes from other parts of the
// program gathered in one record so that its timing can be exercised without
// a sound device or a clock.
#pragma once
#include <cstdint>

#include "app/tessaly_dlg.h"
#include "platform/mm_timer.h"
#include "platform/tick_count.h"

struct WorkerSteps {
  void (*drawIntroBackground)(CTessalyDlg*) = &DrawIntroBackground;
  TimerProc introStep = &IntroStepProc;
  void (*analyzeFrame)(CTessalyDlg*) = &AnalyzeFrame;
  std::uint32_t (*tickCount)() = &GetTickCount;
};

// Intro, hold, redraw timer, then analysis cycles while m_bRunning is 1;
// clears m_hWorker last.
void RunWorker(CTessalyDlg* dlg, const WorkerSteps& steps);

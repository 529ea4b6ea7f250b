// The worker thread's body: the intro, the hold, then analysis cycles back
// to back. Every step it takes from other parts of the program, the window's
// among them, comes in one record, so that tests can run the timing without
// a sound device, a clock or a window.
#pragma once
#include <cstdint>

#include "platform/mm_timer.h"
#include "state/main_window_state.h"

struct WorkerSteps {
  // The intro: its first picture, then its timer's callback.
  void (*drawIntroBackground)(MainWindowState*) = nullptr;
  TimerProc introStep = nullptr;
  // One analysis cycle; non-zero when the recording failed.
  int (*analyzeFrame)(MainWindowState*) = nullptr;
  std::uint32_t (*tickCount)() = nullptr;
  // The window's effects: clear the meter once the intro is over, arm the
  // 45 ms redraw timer, and ask for the close after a failed recording.
  void (*clearMeter)(MainWindowState*) = nullptr;
  void (*armRedrawTimer)(MainWindowState*, unsigned ms) = nullptr;
  void (*requestClose)(MainWindowState*) = nullptr;
};

// Intro, hold, redraw timer, then analysis cycles while m_bRunning is 1;
// clears the worker-running flag (m_bWorkerRunning) last. When the intro's
// timer cannot be started the intro is skipped (m_bIntro cleared) and the
// rest runs as usual.
void RunWorker(MainWindowState* dlg, const WorkerSteps& steps);

// No thread to be had (the user's process limit): the intro's timer cannot
// start, which must not throw out of the worker. The intro is skipped and the
// meter runs. The limit is set in a child process without root's rights,
// since root is not held to it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include "app/worker.h"
#include "app/tessaly_dlg.h"
#include "platform/mm_timer.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_window_host.h"

namespace {

void NoStep(unsigned, std::uintptr_t) {}

std::atomic<int> g_backgrounds{0};
std::atomic<int> g_cycles{0};
std::atomic<int> g_clears{0};
std::atomic<unsigned> g_redrawMs{0};
std::atomic<int> g_closeRequests{0};
std::atomic<std::uint32_t> g_clock{0};

// What the child found; 0 when all is as it should be.
enum Finding {
  kAllWell = 0,
  kLimitNotSet,
  kTimerStarted,
  kNoStderrLine,
  kIntroNotSkipped,
  kNoIntroBackground,
  kCyclesDidNotRun,
  kMeterNotCleared,
  kNoRedrawTimer,
  kWorkerNotEnded,
  kCloseRequested,
};
const char* const kFindingText[] = {
    "",
    "could not set the process limit",
    "TimeSetEvent gave a timer without a thread to run it",
    "no line on stderr about the timer",
    "m_bIntro still set: the worker would wait for an intro that never moves",
    "the intro's background was not drawn",
    "the analysis cycles did not run",
    "the meter was not cleared after the hold",
    "the redraw timer was not armed",
    "m_bWorkerRunning not cleared",
    "the worker asked for a close",
};

int RunWithoutThreads() {
  const rlimit none{0, 0};
  if (::setrlimit(RLIMIT_NPROC, &none) != 0) return kLimitNotSet;

  // The timer's complaint, caught in a pipe of this child's own.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return kLimitNotSet;
  const int savedStderr = ::dup(2);
  ::dup2(pipeFds[1], 2);
  const unsigned id = TimeSetEvent(10, &NoStep, 0);
  ::dup2(savedStderr, 2);
  ::close(pipeFds[1]);
  char text[256] = {};
  const ssize_t length = ::read(pipeFds[0], text, sizeof text - 1);
  ::close(pipeFds[0]);
  if (id != 0) {
    TimeKillEvent(id);
    return kTimerStarted;
  }
  if (length <= 0 || std::strncmp(text, "tessaly: cannot start a timer: ", 31) != 0) return kNoStderrLine;

  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  dlg.m_live.m_bIntro.store(1);
  dlg.m_live.m_bRunning.store(1);
  dlg.m_live.m_bWorkerRunning.store(1);
  WorkerSteps steps;
  steps.drawIntroBackground = [] { ++g_backgrounds; };
  steps.introStep = &NoStep;
  steps.analyzeFrame = [&dlg] {
    if (++g_cycles == 3) dlg.m_live.m_bRunning.store(0);
    return 0;
  };
  steps.tickCount = [] { return g_clock += 45; };
  steps.clearMeter = [] { ++g_clears; };
  steps.armRedrawTimer = [](unsigned ms) { g_redrawMs = ms; };
  steps.requestClose = [] { ++g_closeRequests; };
  RunWorker(dlg.m_live, steps);

  if (dlg.m_live.m_bIntro.load() != 0) return kIntroNotSkipped;
  if (g_backgrounds != 1) return kNoIntroBackground;
  if (g_cycles != 3) return kCyclesDidNotRun;
  if (g_clears != 1) return kMeterNotCleared;
  if (g_redrawMs != 45) return kNoRedrawTimer;
  if (dlg.m_live.m_bWorkerRunning.load() != 0) return kWorkerNotEnded;
  if (g_closeRequests != 0) return kCloseRequested;
  return kAllWell;
}

TEST(NoThreads, TimerReportsZeroAndTheWorkerSkipsTheIntro) {
  const ChildOutcome outcome = RunInChild(&RunWithoutThreads, ChildUser::kUnprivileged);
  ASSERT_TRUE(outcome.value.has_value()) << outcome.failure;
  ASSERT_GE(*outcome.value, 0);
  ASSERT_LE(*outcome.value, kCloseRequested);
  EXPECT_EQ(*outcome.value, kAllWell) << kFindingText[*outcome.value];
}

}  // namespace

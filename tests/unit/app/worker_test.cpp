// The worker's timing with scripted steps: intro wait, 2 s hold, redraw timer,
// back-to-back cycles and their average, and how quickly a close is seen.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/worker.h"
#include "app/tessaly_dlg.h"
#include "render/draw_resources.h"
#include "tests/support/fake_window_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

long long MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration_cast<milliseconds>(b - a).count();
}

// What the scripted steps do and what they saw. One script runs at a time.
struct Script {
  int introTicksToFinish = -1;  // -1: the intro never ends by itself
  std::vector<std::uint32_t> cycleMs;  // the clock's advance in each cycle
  bool failLastCycle = false;

  std::atomic<int> backgrounds{0};
  std::atomic<int> introTicks{0};
  std::atomic<int> introTicksAtBackground{-1};
  Clock::time_point introEnd;  // written by the timer thread before m_bIntro clears
  std::atomic<std::uint32_t> clock{0};

  // Written by the worker only; read after it has been joined.
  std::vector<std::uint32_t> cycleMsSeen;
  std::vector<unsigned> timerMsSeen;
  std::vector<COLORREF> backPixelSeen;
  int introTicksAtFirstCycle = -1;
  Clock::time_point firstCycle;
};
Script* g_script = nullptr;

void DrawBackground(CTessalyDlg* dlg) {
  g_script->introTicksAtBackground = g_script->introTicks.load();
  ++g_script->backgrounds;
  dlg->m_painter.m_dcBack.FillSolidRect(dlg->m_painter.m_rcMeter, 0x1E1E1E);
}

void IntroStep(unsigned, std::uintptr_t user) {
  auto* dlg = reinterpret_cast<CTessalyDlg*>(user);
  if (dlg->m_live.m_bIntro.load() != 1) return;
  if (++g_script->introTicks == g_script->introTicksToFinish) {
    g_script->introEnd = Clock::now();
    dlg->m_live.m_bIntro.store(0);
  }
}

FakeWindowHost* g_host = nullptr;

int Analyze(CTessalyDlg* dlg) {
  Script& s = *g_script;
  const std::size_t cycle = s.cycleMsSeen.size();
  if (cycle == 0) {
    s.firstCycle = Clock::now();
    s.introTicksAtFirstCycle = s.introTicks.load();
  }
  s.cycleMsSeen.push_back(dlg->m_live.m_nCycleMs.load());
  s.timerMsSeen.push_back(g_host->timerMs.load());
  s.backPixelSeen.push_back(dlg->m_painter.m_dcBack.Pixel(150, 75));
  s.clock += s.cycleMs.at(cycle);
  // The last scripted cycle stops the worker: as a failed recording does
  // when failLastCycle is set, or as a close does otherwise.
  if (cycle + 1 == s.cycleMs.size()) {
    dlg->m_live.m_bRunning.store(0);
    return s.failLastCycle ? 1 : 0;
  }
  return 0;
}

std::uint32_t ScriptClock() { return g_script->clock.load(); }

class Worker : public ::testing::Test {
 protected:
  Worker() {
    g_script = &script;
    g_host = &host;
    CreateDrawingResources(dlg.m_painter);
    dlg.m_live.m_bIntro.store(1);
    dlg.m_live.m_bRunning.store(1);
    dlg.m_live.m_bWorkerRunning.store(1);
  }
  ~Worker() override {
    if (thread.joinable()) thread.join();
    g_script = nullptr;
    g_host = nullptr;
  }

  void Start() {
    started = Clock::now();
    // The program's own steps, with the intro, the analysis and the clock scripted.
    WorkerSteps steps = ProgramWorkerSteps(dlg);
    steps.drawIntroBackground = [this] { DrawBackground(&dlg); };
    steps.introStep = &IntroStep;
    steps.analyzeFrame = [this] { return Analyze(&dlg); };
    steps.tickCount = &ScriptClock;
    thread = std::thread([this, steps] { RunWorker(dlg.m_live, steps); });
  }
  // Clears the run flag and returns the milliseconds until the worker ended.
  long long CloseAndTime() {
    const auto closed = Clock::now();
    dlg.m_live.m_bRunning.store(0);
    thread.join();
    return MsBetween(closed, Clock::now());
  }

  Script script;
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
  std::thread thread;
  Clock::time_point started;
};

TEST_F(Worker, PlaysTheIntroHoldsTwoSecondsArmsTheTimerThenAveragesEveryTenCycles) {
  script.introTicksToFinish = 5;
  // Ten cycles of 451 ms in all, across a wrap of the millisecond counter,
  // then ten of 41 ms.
  script.cycleMs = {45, 45, 46, 45, 44, 45, 45, 46, 45, 45, 41, 41, 41, 41, 41, 41, 41, 41, 41, 41};
  script.clock = 0xFFFFFF00u;
  Start();
  thread.join();

  EXPECT_EQ(script.backgrounds.load(), 1);
  EXPECT_EQ(script.introTicksAtBackground.load(), 0);
  EXPECT_GE(MsBetween(started, script.introEnd), 50 + 5 * 10);
  EXPECT_GE(MsBetween(script.introEnd, script.firstCycle), 2000);
  EXPECT_LE(MsBetween(script.introEnd, script.firstCycle), 2000 + 100 + 400);
  // The intro timer was stopped before the hold.
  EXPECT_EQ(script.introTicks.load(), script.introTicksAtFirstCycle);

  EXPECT_EQ(host.timerId.load(), 1u);
  EXPECT_EQ(script.timerMsSeen.front(), 45u);
  EXPECT_EQ(script.backPixelSeen.front(), 0x000000u);

  const std::vector<std::uint32_t> expectedSeen = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45};
  EXPECT_EQ(script.cycleMsSeen, expectedSeen);
  EXPECT_EQ(dlg.m_live.m_nCycleMs.load(), 41u);
  EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
}

TEST_F(Worker, AFailedCycleAsksTheWindowToCloseOnce) {
  script.introTicksToFinish = 1;
  script.cycleMs = {45, 45, 45};
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    script.failLastCycle = fail;
    script.cycleMsSeen.clear();
    script.introTicks = 0;
    host.closeRequests = 0;
    dlg.m_live.m_bIntro.store(1);
    dlg.m_live.m_bRunning.store(1);
    Start();
    thread.join();
    EXPECT_EQ(script.cycleMsSeen.size(), 3u);
    EXPECT_EQ(host.closeRequests.load(), fail ? 1 : 0);
  }
}

TEST_F(Worker, CloseDuringTheIntroEndsWithoutAnyCycleButStillArmsTheTimer) {
  Start();
  std::this_thread::sleep_for(milliseconds(120));
  EXPECT_LE(CloseAndTime(), 150 + 100);
  EXPECT_GT(script.introTicks.load(), 0);
  EXPECT_TRUE(script.cycleMsSeen.empty());
  EXPECT_EQ(host.timerMs.load(), 45u);
  EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
}

TEST_F(Worker, CloseDuringTheHoldIsSeenWithinOneHoldStep) {
  script.introTicksToFinish = 1;
  Start();
  std::this_thread::sleep_for(milliseconds(400));
  EXPECT_LE(CloseAndTime(), 50 + 100);
  EXPECT_TRUE(script.cycleMsSeen.empty());
  EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
}

}  // namespace

// The worker thread: plays the intro, holds its picture, arms the redraw
// timer and then analyses recordings back to back, timing them.
#include "app/worker.h"

#include "platform/sleep.h"

namespace {

constexpr unsigned kIntroStepMs = 10;
constexpr unsigned kIntroPollMs = 100;
constexpr unsigned kHoldStepMs = 50;
constexpr int kHoldSteps = 40;  // 2 s
constexpr unsigned kRedrawMs = 45;
constexpr std::uint32_t kCyclesPerAverage = 10;

}  // namespace

void RunWorker(LiveValues& live, const WorkerSteps& steps) {
  SleepMs(50);
  steps.drawIntroBackground();
  const unsigned introTimer = TimeSetEvent(kIntroStepMs, steps.introStep, steps.introUser);
  // Without its timer the intro cannot move: the meter starts after the hold
  // with the intro's background as its only picture.
  if (introTimer == 0) live.m_bIntro.store(0);

  if (live.m_bIntro.load() == 1) {
    do {
      if (live.m_bRunning.load() != 1) break;
      SleepMs(kIntroPollMs);
    } while (live.m_bIntro.load() == 1);
  }
  // Joins the timer's thread: the intro's drawing is complete before the
  // surface is cleared below.
  TimeKillEvent(introTimer);

  for (int i = 0; i < kHoldSteps; ++i) {
    SleepMs(kHoldStepMs);
    if (live.m_bRunning.load() == 0) break;
  }

  steps.clearMeter();
  steps.armRedrawTimer(kRedrawMs);

  std::uint32_t t0 = steps.tickCount();
  std::uint32_t sum = 0;
  std::uint32_t n = 0;
  while (live.m_bRunning.load() == 1) {
    if (steps.analyzeFrame() != 0) steps.requestClose();
    const std::uint32_t t = steps.tickCount();
    ++n;
    sum += t - t0;  // unsigned: a wrap of the counter cancels out
    t0 = t;
    if (n >= kCyclesPerAverage) {
      live.m_nCycleMs.store(sum / n);
      sum = 0;
      n = 0;
    }
    if (steps.published) steps.published();
  }

  live.m_bWorkerRunning.store(0);
}

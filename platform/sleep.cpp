#include "platform/sleep.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex g_mutex;
std::condition_variable g_wake;
std::atomic<bool> g_interrupted{false};
thread_local SleepCompanion* t_companion = nullptr;

// The longest a step-skipping sleep waits for its device before it looks
// again; the device's own timers and the interrupt end it sooner.
constexpr auto kLongestAwait = std::chrono::seconds(1);
}  // namespace

bool SleepUntil(SleepClock::time_point until) {
  std::unique_lock lock(g_mutex);
  return g_wake.wait_until(lock, until, [] { return g_interrupted.load(); });
}

bool SleepMs(unsigned ms) { return SleepUntil(SleepClock::now() + std::chrono::milliseconds(ms)); }

SleepClock::time_point StepAfter(SleepClock::time_point lookDue, unsigned ms) {
  return std::max(lookDue, SleepClock::now()) + std::chrono::milliseconds(ms);
}

bool SleepStepsUntil(unsigned ms, SleepClock::time_point* lookDue, const std::function<bool()>& ready) {
  SleepClock::time_point stepEnd = StepAfter(*lookDue, ms);
  SleepCompanion* companion = t_companion;
  if (companion == nullptr) {
    for (;;) {
      const bool interrupted = SleepUntil(stepEnd);
      *lookDue = stepEnd;
      if (interrupted) return true;
      if (ready()) return false;
      stepEnd = StepAfter(stepEnd, ms);
    }
  }
  while (!ready()) {
    // An interrupt that comes later leaves the descriptor the wait polls
    // readable, so it cannot be missed between this look and the wait.
    if (g_interrupted.load()) {
      *lookDue = SleepClock::now();
      return true;
    }
    companion->AwaitWork(SleepClock::now() + kLongestAwait);
    // The work came in the step that has not ended yet.
    const auto now = SleepClock::now();
    while (stepEnd <= now) stepEnd += std::chrono::milliseconds(ms);
  }
  *lookDue = stepEnd;
  return false;
}

void SetSleepCompanion(SleepCompanion* companion) { t_companion = companion; }

SleepCompanion* GetSleepCompanion() { return t_companion; }

void InterruptSleeps() {
  {
    std::lock_guard lock(g_mutex);
    g_interrupted.store(true);
  }
  g_wake.notify_all();
  const int fd = SleepInterruptFd();
  if (fd >= 0) eventfd_write(fd, 1);
}

void ResetSleepInterrupt() {
  std::lock_guard lock(g_mutex);
  g_interrupted.store(false);
  const int fd = SleepInterruptFd();
  eventfd_t count = 0;
  if (fd >= 0) eventfd_read(fd, &count);
}

bool SleepsInterrupted() { return g_interrupted.load(); }

int SleepInterruptFd() {
  // Lives as long as the process: a device may poll it until its very end.
  static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd;
}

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
}  // namespace

bool SleepUntil(SleepClock::time_point until) {
  std::unique_lock lock(g_mutex);
  return g_wake.wait_until(lock, until, [] { return g_interrupted.load(); });
}

bool SleepMs(unsigned ms) { return SleepUntil(SleepClock::now() + std::chrono::milliseconds(ms)); }

SleepClock::time_point StepAfter(SleepClock::time_point lookDue, unsigned ms) {
  return std::max(lookDue, SleepClock::now()) + std::chrono::milliseconds(ms);
}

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

#include "platform/sleep.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {
std::atomic<bool> g_interrupted{false};

// Without the interrupt's descriptor a sleep still notices an interrupt
// within this long.
constexpr auto kUnwatchedSlice = std::chrono::milliseconds(10);
}  // namespace

bool SleepUntil(SleepClock::time_point until) {
  // One system call a sleep: a wait on the interrupt's descriptor with a
  // timeout, where a condition variable took a timed wait and, after the
  // timeout, a wake of its mutex besides.
  const int fd = SleepInterruptFd();
  for (;;) {
    if (g_interrupted.load()) return true;
    const SleepClock::time_point now = SleepClock::now();
    if (now >= until) return false;
    auto left = until - now;
    if (fd < 0) left = std::min<SleepClock::duration>(left, kUnwatchedSlice);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec timeout{static_cast<std::time_t>(seconds.count()),
                           static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
    pollfd watch{fd, POLLIN, 0};
    // An interrupt leaves the descriptor readable until the reset, so one
    // that comes between the look at the flag and the wait ends it at once.
    ppoll(&watch, fd >= 0 ? 1 : 0, &timeout, nullptr);
  }
}

bool SleepMs(unsigned ms) { return SleepUntil(SleepClock::now() + std::chrono::milliseconds(ms)); }

SleepClock::time_point StepAfter(SleepClock::time_point lookDue, unsigned ms) {
  return std::max(lookDue, SleepClock::now()) + std::chrono::milliseconds(ms);
}

void InterruptSleeps() {
  g_interrupted.store(true);
  const int fd = SleepInterruptFd();
  if (fd >= 0) eventfd_write(fd, 1);
}

void ResetSleepInterrupt() {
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

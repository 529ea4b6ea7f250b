#include "platform/sleep.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex g_mutex;
std::condition_variable g_wake;
std::atomic<bool> g_interrupted{false};
}  // namespace

bool SleepMs(unsigned ms) {
  std::unique_lock lock(g_mutex);
  return g_wake.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_interrupted.load(); });
}

void InterruptSleeps() {
  {
    std::lock_guard lock(g_mutex);
    g_interrupted.store(true);
  }
  g_wake.notify_all();
}

void ResetSleepInterrupt() {
  std::lock_guard lock(g_mutex);
  g_interrupted.store(false);
}

bool SleepsInterrupted() { return g_interrupted.load(); }

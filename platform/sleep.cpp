#include "platform/sleep.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex g_mutex;
std::condition_variable g_wake;
std::atomic<bool> g_interrupted{false};
thread_local SleepCompanion* t_companion = nullptr;
}  // namespace

bool SleepMs(unsigned ms) {
  bool interrupted = false;
  {
    std::unique_lock lock(g_mutex);
    interrupted = g_wake.wait_for(lock, std::chrono::milliseconds(ms), [] { return g_interrupted.load(); });
  }
  if (t_companion != nullptr) t_companion->AfterSleep();
  return interrupted;
}

void SetSleepCompanion(SleepCompanion* companion) { t_companion = companion; }

SleepCompanion* GetSleepCompanion() { return t_companion; }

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

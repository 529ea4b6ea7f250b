#include "platform/mm_timer.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct PeriodicTimer {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  std::thread thread;
};

// The registry only maps ids to timers; each timer's thread shares ownership
// of its record, so a timer killed from its own callback stays valid until
// that thread has returned.
std::mutex g_registryMutex;
std::map<unsigned, std::shared_ptr<PeriodicTimer>> g_timers;
unsigned g_nextId = 1;

void RunTimer(const std::shared_ptr<PeriodicTimer>& timer, unsigned id, std::chrono::milliseconds period,
              TimerProc proc, std::uintptr_t user) {
  using Clock = std::chrono::steady_clock;
  auto due = Clock::now() + period;
  std::unique_lock lock(timer->mutex);
  for (;;) {
    if (timer->wake.wait_until(lock, due, [&] { return timer->stop; })) return;
    lock.unlock();
    proc(id, user);
    lock.lock();
    // Fixed rate while the callback keeps up; after a stall, start afresh
    // instead of firing a burst of late calls.
    due += period;
    const auto now = Clock::now();
    if (due < now) due = now + period;
  }
}

}  // namespace

unsigned TimeSetEvent(unsigned delayMs, TimerProc proc, std::uintptr_t user) {
  if (proc == nullptr || delayMs == 0) return 0;
  try {
    auto timer = std::make_shared<PeriodicTimer>();
    std::lock_guard registry(g_registryMutex);
    // Room in the registry first, so that a timer whose thread runs is
    // always registered and can be killed.
    const unsigned id = g_nextId;
    auto slot = g_timers.emplace(id, nullptr).first;
    try {
      timer->thread = std::thread(RunTimer, timer, id, std::chrono::milliseconds(delayMs), proc, user);
    } catch (...) {
      g_timers.erase(slot);
      throw;
    }
    slot->second = std::move(timer);
    if (++g_nextId == 0) g_nextId = 1;
    return id;
  } catch (const std::exception& error) {
    // No thread to be had (the process or user limit) or no memory.
    std::fprintf(stderr, "tessaly: cannot start a timer: %s\n", error.what());
    return 0;
  }
}

void TimeKillEvent(unsigned timerId) {
  std::shared_ptr<PeriodicTimer> timer;
  {
    std::lock_guard registry(g_registryMutex);
    auto it = g_timers.find(timerId);
    if (it == g_timers.end()) return;
    timer = std::move(it->second);
    g_timers.erase(it);
  }
  {
    std::lock_guard lock(timer->mutex);
    timer->stop = true;
  }
  timer->wake.notify_all();
  if (timer->thread.get_id() == std::this_thread::get_id())
    timer->thread.detach();
  else
    timer->thread.join();
}

// The wake-ups that the program's fixed timing asks for, with no work between
// them: a worker that polls every 4 ms as the capture pump does, and a thread
// woken every 45 ms as the window's redraw timer wakes the UI. Measured beside
// cava (bench/cost/measure), it shows what the timing alone costs on the
// machine at hand, before the program records, analyses or draws anything.
//   timing_floor          runs until stopped by a signal
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/sleep.h"

namespace {

std::atomic<bool> g_stop{false};

extern "C" void OnStop(int) {
  g_stop.store(true);
}

}  // namespace

int main() {
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  std::thread pump([] {
    while (!g_stop.load()) SleepMs(4);
  });
  // The UI thread waits in its event loop, not in the capture's sleeps.
  while (!g_stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(45));
  pump.join();
  return 0;
}

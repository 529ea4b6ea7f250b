#include "platform/wave_in.h"

namespace {
std::atomic<WaveInDriver*> g_driver{nullptr};

// The longest a wait for the device's work lasts before it looks again; the
// device's own timers and the interrupt end it sooner.
constexpr auto kLongestAwait = std::chrono::seconds(1);

bool IsDone(const WaveHeader& buffer) {
  // The device sets the done bit from whichever thread fills the buffer.
  return (buffer.flags.load(std::memory_order_acquire) & kWaveHeaderDone) != 0;
}

bool SleepStepsUntilDone(const WaveHeader& buffer, unsigned stepMs, SleepClock::time_point* lookDue) {
  SleepClock::time_point stepEnd = StepAfter(*lookDue, stepMs);
  for (;;) {
    const bool interrupted = SleepUntil(stepEnd);
    *lookDue = stepEnd;
    if (interrupted) return true;
    if (IsDone(buffer)) return false;
    stepEnd = StepAfter(stepEnd, stepMs);
  }
}
}  // namespace

bool WaveInDevice::AwaitBuffer(const WaveHeader& buffer, unsigned stepMs, SleepClock::time_point* lookDue) {
  if (!AwaitsWork()) return SleepStepsUntilDone(buffer, stepMs, lookDue);
  SleepClock::time_point stepEnd = StepAfter(*lookDue, stepMs);
  while (!IsDone(buffer)) {
    // An interrupt that comes later leaves the descriptor the wait polls
    // readable, so it cannot be missed between this look and the wait.
    if (SleepsInterrupted()) {
      *lookDue = SleepClock::now();
      return true;
    }
    AwaitWork(SleepClock::now() + kLongestAwait);
    // The work came in the step that has not ended yet.
    const auto now = SleepClock::now();
    while (stepEnd <= now) stepEnd += std::chrono::milliseconds(stepMs);
  }
  *lookDue = stepEnd;
  return false;
}

void SetWaveInDriver(WaveInDriver* driver) { g_driver.store(driver); }

WaveInDriver* GetWaveInDriver() { return g_driver.load(); }

unsigned WaveInGetNumDevs() {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->GetNumDevs() : 0;
}

unsigned WaveInOpen(WaveInHandle* device, const WaveFormat& format) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->Open(device, format) : kWaveInNoDriver;
}

unsigned WaveInPrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->PrepareHeader(device, header, headerSize) : kWaveInNoDriver;
}

unsigned WaveInAddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->AddBuffer(device, header, headerSize) : kWaveInNoDriver;
}

unsigned WaveInStart(WaveInHandle device) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->Start(device) : kWaveInNoDriver;
}

unsigned WaveInReset(WaveInHandle device) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->Reset(device) : kWaveInNoDriver;
}

unsigned WaveInClose(WaveInHandle device) {
  WaveInDriver* driver = g_driver.load();
  return driver != nullptr ? driver->Close(device) : kWaveInNoDriver;
}

bool WaveInAwaitBuffer(WaveInHandle device, const WaveHeader& buffer, unsigned stepMs,
                       SleepClock::time_point* lookDue) {
  return device != nullptr ? device->AwaitBuffer(buffer, stepMs, lookDue)
                           : SleepStepsUntilDone(buffer, stepMs, lookDue);
}

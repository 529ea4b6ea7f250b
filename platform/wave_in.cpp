#include "platform/wave_in.h"

namespace {
std::atomic<WaveInDriver*> g_driver{nullptr};
}  // namespace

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

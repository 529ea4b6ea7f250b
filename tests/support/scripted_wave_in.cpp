/*
 * Acts as a wave-input driver wholly in memory, with no thread or clock of its own. Each operation
 * consults Injected for a scripted failure, then checks its arguments, and records its outcome
 * through Log. Buffers enter a device's queue in AddBuffer and leave it filled through Fill, or
 * empty through ReturnQueued. Both AddBuffer and Start call Fill, so queuing before or after the
 * start works alike. The queue holds bare pointers: a header must stay alive until it is marked
 * done.
 */
#include "tests/support/scripted_wave_in.h"

#include <algorithm>
#include <cstring>
#include <deque>

struct ScriptedWaveInDriver::Device final : WaveInDevice {
  explicit Device(const ScriptedWaveInDriver& owner) : driver(owner) {}

  // Reads the driver's awaitWork on each call, so a test may set it after Open. AwaitWork relies
  // on this being true, since calling an empty std::function throws.
  bool AwaitsWork() const override { return static_cast<bool>(driver.awaitWork); }
  void AwaitWork(SleepClock::time_point deadline) override { driver.awaitWork(deadline); }

  const ScriptedWaveInDriver& driver;
  std::deque<WaveHeader*> queue;
  bool started = false;
  bool broken = false;
  std::int64_t nextSample = 0;  // index since the last start
  // Counts from the opening and, unlike nextSample, is not cleared by Start.
  int filledBuffers = 0;
};

ScriptedWaveInDriver::ScriptedWaveInDriver() : samples([](std::int64_t) -> std::int16_t { return 0; }) {}

ScriptedWaveInDriver::~ScriptedWaveInDriver() = default;

// A second call for the same op replaces the first.
void ScriptedWaveInDriver::FailCall(Op op, int nth, unsigned result) {
  failCountdown_[op] = nth;
  failResult_[op] = result;
}

int ScriptedWaveInDriver::CallCount(Op op) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [op](const Call& c) { return c.op == op; }));
}

unsigned ScriptedWaveInDriver::Log(Op op, std::uintptr_t buffer, unsigned result) {
  calls.push_back({op, buffer, result});
  return result;
}

// Counts down to the chosen call: with nth = 2 the next call lowers it to 1 and passes, the one
// after reaches 0 and fails, and from then on the 0 lets calls through.
unsigned ScriptedWaveInDriver::Injected(Op op) {
  auto it = failCountdown_.find(op);
  if (it == failCountdown_.end() || it->second <= 0) return kWaveInOk;
  if (--it->second != 0) return kWaveInOk;
  return failResult_[op];
}

// Compares addresses without touching the handle, so a closed or foreign one simply yields null.
ScriptedWaveInDriver::Device* ScriptedWaveInDriver::Find(WaveInHandle device) const {
  for (const auto& d : devices_)
    if (d.get() == device) return d.get();
  return nullptr;
}

unsigned ScriptedWaveInDriver::GetNumDevs() {
  const unsigned injected = Injected(Op::GetNumDevs);
  // This operation returns a count, not a result code, so an injected failure shows up as no
  // devices, whatever code was asked for.
  return Log(Op::GetNumDevs, 0, injected != kWaveInOk ? 0 : deviceCount);
}

unsigned ScriptedWaveInDriver::Open(WaveInHandle* device, const WaveFormat& format) {
  // Kept before any check, so LastFormat also shows a format that was refused.
  lastFormat_ = format;
  if (const unsigned injected = Injected(Op::Open)) return Log(Op::Open, 0, injected);
  if (deviceCount == 0) return Log(Op::Open, 0, kWaveInBadDevice);
  if (format.formatTag != kWaveFormatPcm || format.bitsPerSample != 16) return Log(Op::Open, 0, kWaveInBadFormat);
  // Each device has its own allocation, so handles stay valid as the vector grows.
  devices_.push_back(std::make_unique<Device>(*this));
  *device = devices_.back().get();
  return Log(Op::Open, 0, kWaveInOk);
}

unsigned ScriptedWaveInDriver::PrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize) {
  // Taken first so that every outcome can be logged with its buffer; a null header is logged as 0.
  const std::uintptr_t user = header != nullptr ? header->user : 0;
  if (const unsigned injected = Injected(Op::PrepareHeader)) return Log(Op::PrepareHeader, user, injected);
  if (Find(device) == nullptr) return Log(Op::PrepareHeader, user, kWaveInInvalidHandle);
  if (header == nullptr || headerSize != sizeof(WaveHeader) || header->data == nullptr)
    return Log(Op::PrepareHeader, user, kWaveInInvalidParam);
  header->flags.fetch_or(kWaveHeaderPrepared);
  return Log(Op::PrepareHeader, user, kWaveInOk);
}

unsigned ScriptedWaveInDriver::AddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize) {
  const std::uintptr_t user = header != nullptr ? header->user : 0;
  if (const unsigned injected = Injected(Op::AddBuffer)) return Log(Op::AddBuffer, user, injected);
  Device* d = Find(device);
  if (d == nullptr) return Log(Op::AddBuffer, user, kWaveInInvalidHandle);
  if (header == nullptr || headerSize != sizeof(WaveHeader)) return Log(Op::AddBuffer, user, kWaveInInvalidParam);
  if ((header->flags.load() & kWaveHeaderPrepared) == 0) return Log(Op::AddBuffer, user, kWaveInUnprepared);
  if (d->broken) return Log(Op::AddBuffer, user, kWaveInError);
  header->bytesRecorded = 0;
  header->flags.fetch_and(~kWaveHeaderDone);
  header->flags.fetch_or(kWaveHeaderInQueue);
  d->queue.push_back(header);
  // Logged before filling, so the log already holds this call when the samples callback runs.
  // Should the device break down in Fill, this call still succeeds and the next one reports the
  // error.
  Log(Op::AddBuffer, user, kWaveInOk);
  Fill(*d);
  return kWaveInOk;
}

unsigned ScriptedWaveInDriver::Start(WaveInHandle device) {
  if (const unsigned injected = Injected(Op::Start)) return Log(Op::Start, 0, injected);
  Device* d = Find(device);
  if (d == nullptr) return Log(Op::Start, 0, kWaveInInvalidHandle);
  if (d->broken) return Log(Op::Start, 0, kWaveInError);
  d->started = true;
  // Each start counts samples from 0 again, so the synthetic signal repeats from its beginning.
  d->nextSample = 0;
  Log(Op::Start, 0, kWaveInOk);
  Fill(*d);
  return kWaveInOk;
}

unsigned ScriptedWaveInDriver::Reset(WaveInHandle device) {
  // An injected failure returns here, leaving the device running with its buffers queued.
  if (const unsigned injected = Injected(Op::Reset)) return Log(Op::Reset, 0, injected);
  Device* d = Find(device);
  if (d == nullptr) return Log(Op::Reset, 0, kWaveInInvalidHandle);
  d->started = false;
  // A broken device gives its buffers back too, and reports its error only afterwards.
  ReturnQueued(*d);
  return Log(Op::Reset, 0, d->broken ? kWaveInError : kWaveInOk);
}

unsigned ScriptedWaveInDriver::Close(WaveInHandle device) {
  if (const unsigned injected = Injected(Op::Close)) {
    // A failed close still releases the device, as every driver's does.
    if (Device* d = Find(device)) ReturnQueued(*d);
    devices_.erase(std::remove_if(devices_.begin(), devices_.end(), [device](const auto& p) { return p.get() == device; }),
                   devices_.end());
    return Log(Op::Close, 0, injected);
  }
  Device* d = Find(device);
  if (d == nullptr) return Log(Op::Close, 0, kWaveInInvalidHandle);
  // Must come before the erase, which destroys the queue and would leave the headers marked as
  // still in it.
  ReturnQueued(*d);
  devices_.erase(std::remove_if(devices_.begin(), devices_.end(), [device](const auto& p) { return p.get() == device; }),
                 devices_.end());
  return Log(Op::Close, 0, kWaveInOk);
}

void ScriptedWaveInDriver::Fill(Device& d) {
  while (d.started && deliver && !d.broken && !d.queue.empty()) {
    // Looked at only when a buffer is waiting. With breakAfterBuffers = 2 and three buffers
    // queued, two are filled and the third comes back with 0 bytes; with just two queued, the
    // device breaks at the next AddBuffer. A value of 0 breaks it before the first.
    if (breakAfterBuffers >= 0 && d.filledBuffers >= breakAfterBuffers) {
      d.broken = true;
      d.started = false;
      ReturnQueued(d);
      return;
    }
    WaveHeader* header = d.queue.front();
    d.queue.pop_front();
    // bufferLength is in bytes and a sample takes two, so 200 bytes hold 100 samples.
    const std::uint32_t count = header->bufferLength / 2;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int16_t sample = samples(d.nextSample++);
      std::memcpy(header->data + 2 * i, &sample, sizeof sample);
    }
    MarkWaveHeaderDone(*header, header->bufferLength);
    ++d.filledBuffers;
  }
}

// Hands buffers back oldest first with 0 bytes recorded, which sets them apart from filled ones.
void ScriptedWaveInDriver::ReturnQueued(Device& d) {
  for (WaveHeader* header : d.queue) {
    MarkWaveHeaderDone(*header, 0);
  }
  d.queue.clear();
}

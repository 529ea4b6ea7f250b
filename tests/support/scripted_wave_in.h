// A wave-input driver for tests: devices that record synthetic samples at
// once, and any device call made to fail on purpose. Every call is logged.
// Single-threaded: a device fills buffers on the thread that queues or starts
// them, so a test sees a deterministic sequence.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/wave_in.h"

class ScriptedWaveInDriver final : public WaveInDriver {
 public:
  enum class Op { GetNumDevs, Open, PrepareHeader, AddBuffer, Start, Reset, Close };

  struct Call {
    Op op;
    std::uintptr_t buffer = 0;  // the header's user value, for header calls
    unsigned result = kWaveInOk;
  };

  ScriptedWaveInDriver();
  ~ScriptedWaveInDriver() override;

  // ---- The script. ----
  // What GetNumDevs reports.
  unsigned deviceCount = 1;
  // The sample with the given index since the last start (default: silence).
  std::function<std::int16_t(std::int64_t index)> samples;
  // When false, started devices record nothing and buffers only come back
  // through a reset.
  bool deliver = true;
  // A device breaks down once it has filled this many buffers since it was
  // opened (-1: never), like a server that goes away: every queued buffer
  // comes back done and every later call fails with kWaveInError.
  int breakAfterBuffers = -1;
  // When set, the devices wait for their work through it, as one that runs
  // its own connection does (WaveInDevice::AwaitWork); else they sleep
  // through the capture's steps.
  std::function<void(SleepClock::time_point deadline)> awaitWork;
  // Makes the nth call of op (1 = the next one) return result, counting
  // from now. The call then has no other effect.
  void FailCall(Op op, int nth, unsigned result);

  // ---- What happened. ----
  std::vector<Call> calls;
  int CallCount(Op op) const;
  int OpenDevices() const { return static_cast<int>(devices_.size()); }
  const WaveFormat& LastFormat() const { return lastFormat_; }

  // ---- The operations. ----
  unsigned GetNumDevs() override;
  unsigned Open(WaveInHandle* device, const WaveFormat& format) override;
  unsigned PrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize) override;
  unsigned AddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize) override;
  unsigned Start(WaveInHandle device) override;
  unsigned Reset(WaveInHandle device) override;
  unsigned Close(WaveInHandle device) override;

 private:
  struct Device;

  unsigned Log(Op op, std::uintptr_t buffer, unsigned result);
  // The result an injected failure dictates for this call, or kWaveInOk.
  unsigned Injected(Op op);
  Device* Find(WaveInHandle device) const;
  void Fill(Device& device);
  void ReturnQueued(Device& device);

  std::map<Op, int> failCountdown_;
  std::map<Op, unsigned> failResult_;
  std::vector<std::unique_ptr<Device>> devices_;
  WaveFormat lastFormat_{};
};

/*
 * Implements the wave-input calls on top of PulseRecorder, one recorder per open device. Counting
 * devices uses a short-lived connection of its own, while each recorder brings its own connection
 * and stream. Open hands out the recorder's address as the handle, and the later calls look that
 * address up before they touch the device. A buffer must pass PrepareHeader before AddBuffer
 * queues it.
 */
#include "platform/pulse/pulse_wave_in.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/pulse/connection.h"
#include "platform/pulse/recorder.h"

namespace {

void OnSource(pa_context*, const pa_source_info* info, int eol, void* count) {
  // A nonzero eol ends the list, or reports an error when negative, and brings no source to count.
  if (eol == 0 && info != nullptr) ++*static_cast<unsigned*>(count);
}

class PulseDriver final : public PulseWaveInDriver {
 public:
  unsigned GetNumDevs() override {
    // The capture tells the user of no device at all; the real cause goes
    // to stderr.
    PulseConnection connection;
    if (const int error = connection.Connect("Tessaly"); error != 0) {
      ReportPulseFailure("cannot connect to the sound server", error);
      return 0;
    }
    unsigned count = 0;
    pa_operation* listing = pa_context_get_source_info_list(connection.Context(), &OnSource, &count);
    if (listing == nullptr) {
      ReportPulseFailure("the sound server lists no sources", pa_context_errno(connection.Context()));
      return 0;
    }
    const bool answered = connection.WaitFor(listing, std::chrono::steady_clock::now() + kPulseReplyTimeout);
    // An operation can also end cancelled, as when the connection drops, and the count would then
    // be partial; only DONE proves that the whole list came.
    const bool complete = answered && pa_operation_get_state(listing) == PA_OPERATION_DONE;
    pa_operation_unref(listing);
    if (!complete) {
      ReportPulseFailure("the sound server did not list its sources", answered ? PA_ERR_UNKNOWN : PA_ERR_TIMEOUT);
      return 0;
    }
    if (count == 0) std::fputs("tessaly: the sound server has no sound source\n", stderr);
    return count;
  }

  unsigned Open(WaveInHandle* device, const WaveFormat& format) override {
    auto recorder = std::make_unique<PulseRecorder>();
    const unsigned result = recorder->Open(format);
    if (result != kWaveInOk) {
      // Copied out now, because the failed recorder is destroyed on return.
      lastOpenFailure_ = PulseOpenFailure{recorder->OpenFailureSource(), recorder->OpenFailureReason()};
      return result;
    }
    lastOpenFailure_.reset();
    *device = recorder.get();
    // The vector owns the recorder through a pointer, so growth or erasure moves the pointers and
    // leaves the other handles valid.
    devices_.push_back(std::move(recorder));
    return kWaveInOk;
  }

  unsigned PrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize) override {
    if (Find(device) == nullptr) return kWaveInInvalidHandle;
    if (!Valid(header, headerSize)) return kWaveInInvalidParam;
    header->flags.fetch_or(kWaveHeaderPrepared);
    return kWaveInOk;
  }

  unsigned AddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize) override {
    PulseRecorder* recorder = Find(device);
    if (recorder == nullptr) return kWaveInInvalidHandle;
    if (!Valid(header, headerSize)) return kWaveInInvalidParam;
    // AddBuffer only reads this flag; PrepareHeader sets it, and resubmitting a finished buffer
    // needs no second prepare.
    if ((header->flags.load() & kWaveHeaderPrepared) == 0) return kWaveInUnprepared;
    return recorder->AddBuffer(header);
  }

  unsigned Start(WaveInHandle device) override {
    PulseRecorder* recorder = Find(device);
    return recorder != nullptr ? recorder->Start() : kWaveInInvalidHandle;
  }

  unsigned Reset(WaveInHandle device) override {
    PulseRecorder* recorder = Find(device);
    return recorder != nullptr ? recorder->Reset() : kWaveInInvalidHandle;
  }

  unsigned Close(WaveInHandle device) override {
    const auto it = std::find_if(devices_.begin(), devices_.end(), [device](const auto& d) { return d.get() == device; });
    if (it == devices_.end()) return kWaveInInvalidHandle;
    // Destroying the recorder marks its queued buffers done, so their headers must still be alive
    // here.
    devices_.erase(it);
    return kWaveInOk;
  }

  std::optional<PulseOpenFailure> LastOpenFailure() const override { return lastOpenFailure_; }

 private:
  // Compares addresses without dereferencing the handle, so null or an unknown one yields null.
  PulseRecorder* Find(WaveInHandle device) const {
    for (const auto& d : devices_)
      if (d.get() == device) return d.get();
    return nullptr;
  }

  // Samples are 16 bits wide, so an odd length would split one: 5400 bytes pass, 5401 do not.
  static bool Valid(const WaveHeader* header, unsigned headerSize) {
    return header != nullptr && headerSize == sizeof(WaveHeader) && header->data != nullptr &&
           header->bufferLength > 0 && header->bufferLength % 2 == 0;
  }

  std::vector<std::unique_ptr<PulseRecorder>> devices_;
  std::optional<PulseOpenFailure> lastOpenFailure_;
};

}  // namespace

std::unique_ptr<PulseWaveInDriver> CreatePulseWaveInDriver() { return std::make_unique<PulseDriver>(); }

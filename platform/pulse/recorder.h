// One open wave-input device on the sound server: a record stream of the
// requested PCM format on its own connection. A started recording's thread
// runs the connection while the capture waits for a buffer (AwaitWork):
// arriving samples are copied into the queued buffers in queue order, and
// each one's done bit goes up when it is full. Nothing else raises it, so the
// capture's polls in which no samples came can be slept through.
//
// The stream is made corked and runs from the first Start on. A cork and an
// uncork for every recording made the server reconfigure its source twice a
// recording, about a dozen of the server's thread switches a recording; a
// flush is handled where the stream's queue lives. So a Start asks the
// server for a flush, and the recording takes only the samples that arrive
// after the flush's reply: the server sends samples and replies in order, so
// those were all pushed after the server took the Start, as after an uncork.
// Samples that arrive between a Reset and the next Start are dropped.
#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/pulse/connection.h"
#include "platform/pulse/default_monitor.h"
#include "platform/wave_in.h"

// A started recording on which no sample arrives for this long counts as a
// failed device. The first recording on an idle server may take 2 s to begin.
constexpr std::chrono::milliseconds kPulseSilenceTimeout{6000};
// Samples travel from the server in pieces of about this length. Every piece
// wakes the server, the player feeding it and this process; a recording of
// 2700 samples (41.2 ms) takes a few pieces, and the pieces are short enough
// that the last one adds little to the recording's length.
constexpr unsigned kPulseFragmentMicroseconds = 12000;

class PulseRecorder final : public WaveInDevice {
 public:
  PulseRecorder() = default;
  ~PulseRecorder() override;
  PulseRecorder(const PulseRecorder&) = delete;
  PulseRecorder& operator=(const PulseRecorder&) = delete;

  // The operations of WaveInDriver for this device; results as there.
  unsigned Open(const WaveFormat& format);
  unsigned AddBuffer(WaveHeader* header);
  unsigned Start();
  unsigned Reset();

  // Why the last Open failed, for a message to the user: the source it
  // named (empty: the server's default) and the server's reason.
  const std::string& OpenFailureSource() const { return openFailureSource_; }
  const std::string& OpenFailureReason() const { return openFailureReason_; }

 private:
  // The capture's wait runs the connection: samples arrive only then.
  bool AwaitsWork() const override { return true; }
  void AwaitWork(SleepClock::time_point deadline) override;

  static void OnStreamState(pa_stream* stream, void* self);
  static void OnReadable(pa_stream* stream, std::size_t bytes, void* self);
  static void OnFlushed(pa_stream* stream, int success, void* self);
  static void OnSilence(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);

  // All of these run on the thread that runs the connection.
  void Deliver(const void* data, std::size_t bytes);
  void ReturnQueued();
  // why names the failure on stderr, the first time only.
  void Fail(const char* why);
  // Open's failure: the result, with one line on stderr naming the source.
  unsigned OpenFailed(int paError);
  // Sets the silence timer to fire at when (PA_USEC_INVALID: stops it).
  void ArmSilenceTimer(pa_usec_t when);
  static pa_usec_t SilenceTimeout();

  PulseConnection connection_;
  pa_stream* stream_ = nullptr;
  pa_time_event* silenceTimer_ = nullptr;
  pa_operation* pendingFlush_ = nullptr;  // the last start's flush
  std::deque<WaveHeader*> queue_;         // filled front first
  std::uint32_t frontFill_ = 0;           // bytes already in the front buffer
  bool started_ = false;
  bool flowing_ = false;         // uncorked
  bool awaitingFlush_ = false;   // the current start's flush not yet answered
  bool failed_ = false;
  // The stream was once ready: until then Open itself watches its state and
  // says why it failed, in one line.
  bool opened_ = false;
  bool silenceArmed_ = false;
  // With PULSE_SOURCE=@DEFAULT_MONITOR@: the stream follows the default output.
  std::unique_ptr<DefaultMonitorFollower> follower_;
  std::string openFailureSource_;
  std::string openFailureReason_;
  pa_usec_t lastSampleAt_ = 0;  // the last delivery, or the start of the recording
};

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
//
// Not every source hands over its samples as they are recorded: Bluetooth
// and USB microphones, and sources of fixed latency such as a generator
// that pushes two seconds at once, deliver in bursts, each holding sound of
// up to the burst's length ago. The stream has no gaps, and the newest
// sample of what has arrived cannot have been recorded later than now, so
// a burst dates all the samples it brings; a recording keeps only those
// that can belong to it (recorded since shortly before its start) and
// waits for the burst that holds the rest. The same bound tells how soon
// the first buffer can be full at the earliest: the wait sleeps plainly
// until then instead of waking for every piece the server sends.
//
// A steady source's pieces come at the pace of its sound: the piece that
// completes a buffer arrives about when the stream has carried the buffer's
// last sample. Each piece seen arriving while the wait was awake tells how far
// the arrivals lag the stream's position; the least such lag of the last few
// recordings foretells when the awaited buffer can be complete, and the wait
// sleeps plainly until just before then. The pieces in between are read at
// once when it wakes, and the wait is awake again for the last one, so the
// buffer is still done the moment that piece arrives. That piece ends where
// the server cut it, past the buffer's last sample, and arrives that much
// later than the lag alone tells. How much later moves from one recording
// to the next with where its start falls among the server's blocks, so only
// the least such overshoot of the last few recordings is added to the
// forecast: the wait then still wakes before the last piece, though later
// than the lag alone would have it. Should the buffer be found complete on waking,
// the pace was wrong (another source, another clock): it is forgotten and
// learnt afresh.
#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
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
// How long before its start a sample may have been recorded and still open a
// recording. A source that delivers regularly sends, right after the start,
// at most about one of its blocks of older sound, which the recording keeps
// as before; only a backlog beyond that is dropped.
constexpr unsigned kPulseBacklogMicroseconds = 25000;
// A source that sent nothing for this long delivers in bursts: what comes
// next may be the first piece of many, each as old as the pause.
constexpr unsigned kPulseBurstPauseMicroseconds = 50000;
// The pieces of one burst follow one another closely; a pause this long ends
// the burst.
constexpr unsigned kPulseBurstSettleMicroseconds = 5000;

// How much earlier than the foretold arrival of its last piece the wait for a
// buffer wakes, for the pieces' jitter.
constexpr unsigned kPulsePaceMarginMicroseconds = 2000;
// How many recordings' lags the foretelling takes the least of.
constexpr std::size_t kPulsePaceRecordings = 8;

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
  // Reads `readable` bytes off the stream's queue: into the recording
  // (keep: less what is too old), or away.
  void Take(std::size_t readable, bool keep);
  // Of `arriving` bytes now readable, how many at their front are too old
  // for the recording; drops the same from the recording's unfinished
  // buffer first when even those turn out too old.
  std::size_t StaleBytes(std::size_t arriving);
  // The bytes the stream can have carried since shortly before the start
  // (kPulseBacklogMicroseconds), at the time given.
  std::uint64_t BytesRecordableBy(pa_usec_t when) const;
  // The earliest time at which the front buffer can be full.
  pa_usec_t EarliestFull() const;
  // When the front buffer's last sample should arrive at the stream's pace;
  // nothing while the pace is unknown.
  std::optional<pa_usec_t> ForetoldFull() const;
  // How far past its forecast the last piece of a buffer came, the least of
  // the last few recordings; 0 until each of them showed it.
  std::int64_t LeastOvershoot() const;
  // A piece arrived at `when`, the stream's position now being streamBytes_.
  void NotePace(pa_usec_t when);
  void ForgetPace();
  // How long the stream takes to carry this many bytes, in microseconds.
  std::int64_t LengthOf(std::uint64_t bytes) const;
  // Whether a buffer once at the front of the queue has left it: done, or
  // handed back. None (nothing was queued) has left nothing.
  bool HasLeftFront(const WaveHeader* buffer) const {
    return buffer != nullptr && (queue_.empty() || queue_.front() != buffer);
  }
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
  std::uint64_t taken_ = 0;               // bytes the current recording kept so far
  std::uint32_t frameBytes_ = 2;          // one sample of every channel
  std::uint32_t samplesPerSecond_ = 0;
  pa_usec_t startedAt_ = 0;               // the current recording's start
  bool settling_ = false;                 // a burst is still coming in
  pa_usec_t lastArrival_ = 0;             // the last piece of sound, kept or not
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
  pa_usec_t lastSampleAt_ = 0;  // the last arrival, or the start of the recording
  std::uint64_t streamBytes_ = 0;  // read off the stream since it was made, kept or not
  static constexpr std::int64_t kUnseen = std::numeric_limits<std::int64_t>::max();
  // What one recording showed of the stream's pace, in microseconds (kUnseen:
  // nothing). lag: the arrivals' least lag behind the stream's position
  // (arrival time less the position's length of sound). overshoot: where in
  // its last piece a buffer ends: that piece, and so the buffer, comes after
  // the forecast by as much as the piece runs on past the buffer's end.
  struct Pace {
    std::int64_t lag = kUnseen;
    std::int64_t overshoot = kUnseen;
  };
  Pace recordingPace_;  // the current recording's
  std::array<Pace, kPulsePaceRecordings> pastPaces_{};
  std::size_t nextPastPace_ = 0;
  const WaveHeader* boundFor_ = nullptr;  // the buffer the forecast bound_ is for
  pa_usec_t bound_ = 0;
  enum class Slept { No, Plainly, ToForetold };
  Slept slept_ = Slept::No;  // how the last wait slept
};

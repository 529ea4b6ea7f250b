#include "platform/pulse/recorder.h"

#include <pulse/rtclock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sleep.h"

namespace {

unsigned ResultOf(int paError) {
  switch (paError) {
    case 0:
      return kWaveInOk;
    // A source that another client holds exclusively: what "in use" means on
    // a server that otherwise shares its devices.
    case PA_ERR_BUSY:
      return kWaveInAllocated;
    case PA_ERR_NOENTITY:
      return kWaveInBadDevice;
    case PA_ERR_NOTSUPPORTED:
      return kWaveInBadFormat;
    default:
      return kWaveInError;
  }
}

bool IsSupported(const WaveFormat& format) {
  return format.formatTag == kWaveFormatPcm && format.bitsPerSample == 16 && format.channels >= 1 &&
         format.channels <= PA_CHANNELS_MAX && format.blockAlign == 2 * format.channels &&
         format.samplesPerSecond > 0 && format.samplesPerSecond <= PA_RATE_MAX;
}

}  // namespace

PulseRecorder::~PulseRecorder() {
  if (connection_.Context() == nullptr) return;
  started_ = false;
  ReturnQueued();
  if (silenceTimer_ != nullptr) {
    connection_.Api()->time_free(silenceTimer_);
    silenceTimer_ = nullptr;
  }
  if (pendingFlush_ != nullptr) {
    pa_operation_cancel(pendingFlush_);
    pa_operation_unref(pendingFlush_);
    pendingFlush_ = nullptr;
  }
  follower_.reset();
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
}

unsigned PulseRecorder::Open(const WaveFormat& format) {
  if (!IsSupported(format)) return kWaveInBadFormat;
  const int connected = connection_.Connect("Tessaly");
  if (connected != 0) return OpenFailed(connected);

  pa_context* context = connection_.Context();
  pa_sample_spec sampleSpec{};
  sampleSpec.format = PA_SAMPLE_S16LE;
  sampleSpec.rate = format.samplesPerSecond;
  sampleSpec.channels = static_cast<std::uint8_t>(format.channels);
  stream_ = pa_stream_new(context, "Tessaly capture", &sampleSpec, nullptr);
  if (stream_ == nullptr) return OpenFailed(pa_context_errno(context));
  pa_stream_set_state_callback(stream_, &OnStreamState, this);
  pa_stream_set_read_callback(stream_, &OnReadable, this);

  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = static_cast<std::uint32_t>(-1);
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(kPulseFragmentMicroseconds, &sampleSpec));
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_record(stream_, nullptr, &attributes, flags) < 0) return OpenFailed(pa_context_errno(context));
  connection_.WaitUntil(
      [this] {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
      },
      std::chrono::steady_clock::now() + kPulseReplyTimeout);
  if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
    const int error = pa_context_errno(context);
    return OpenFailed(error != 0 ? error : PA_ERR_TIMEOUT);
  }
  opened_ = true;
  frameBytes_ = format.blockAlign;
  samplesPerSecond_ = format.samplesPerSecond;
  if (RecordsDefaultMonitor()) follower_ = std::make_unique<DefaultMonitorFollower>(context, stream_);
  silenceTimer_ = pa_context_rttime_new(context, PA_USEC_INVALID, &OnSilence, this);
  if (silenceTimer_ == nullptr) return OpenFailed(pa_context_errno(context));
  return kWaveInOk;
}

unsigned PulseRecorder::OpenFailed(int paError) {
  // The record stream names no device: PULSE_SOURCE, else the server's default.
  const char* named = std::getenv("PULSE_SOURCE");
  openFailureSource_ = named != nullptr ? named : "";
  openFailureReason_ = pa_strerror(paError);
  const std::string source =
      !openFailureSource_.empty() ? "sound source \"" + openFailureSource_ + "\"" : "the default sound source";
  ReportPulseFailure(("cannot record from " + source).c_str(), paError);
  const unsigned result = ResultOf(paError);
  return result != kWaveInOk ? result : kWaveInError;
}

unsigned PulseRecorder::AddBuffer(WaveHeader* header) {
  if (failed_) return kWaveInError;
  header->bytesRecorded = 0;
  header->flags.fetch_and(~kWaveHeaderDone);
  header->flags.fetch_or(kWaveHeaderInQueue);
  queue_.push_back(header);
  return kWaveInOk;
}

unsigned PulseRecorder::Start() {
  if (failed_) return kWaveInError;
  if (started_) return kWaveInOk;
  if (!flowing_) {
    // Nothing reaches a stream made corked: its first uncork starts it clean.
    pa_operation* uncork = pa_stream_cork(stream_, 0, nullptr, nullptr);
    if (uncork == nullptr) {
      Fail("the sound server refused to start the recording");
      return kWaveInError;
    }
    pa_operation_unref(uncork);
    flowing_ = true;
  } else {
    // A server that never answers leaves the recording without samples, and
    // the silence timer fails it.
    if (pendingFlush_ != nullptr) {
      pa_operation_cancel(pendingFlush_);
      pa_operation_unref(pendingFlush_);
    }
    pendingFlush_ = pa_stream_flush(stream_, &OnFlushed, this);
    if (pendingFlush_ == nullptr) {
      Fail("the sound server refused to start the recording");
      return kWaveInError;
    }
    awaitingFlush_ = true;
  }
  // What an unfinished burst left in the stream's queue is older than this
  // recording.
  settling_ = false;
  if (recordingPace_.lag != kUnseen) {
    pastPaces_[nextPastPace_] = recordingPace_;
    nextPastPace_ = (nextPastPace_ + 1) % pastPaces_.size();
  }
  recordingPace_ = Pace{};
  boundFor_ = nullptr;
  slept_ = Slept::No;
  const std::size_t left = pa_stream_readable_size(stream_);
  if (left != static_cast<std::size_t>(-1) && left > 0) Take(left, false);
  started_ = true;
  taken_ = 0;
  // The silence count starts afresh; the timer itself is re-armed only when
  // it is not running, not on every recording (see OnSilence).
  startedAt_ = pa_rtclock_now();
  lastSampleAt_ = startedAt_;
  if (!silenceArmed_) ArmSilenceTimer(lastSampleAt_ + SilenceTimeout());
  // The recording thread runs the connection from here on, while it waits
  // for the buffers; the request goes out now, not at the first wait.
  connection_.Service();
  return failed_ ? kWaveInError : kWaveInOk;
}

void PulseRecorder::AwaitWork(SleepClock::time_point deadline) {
  if (settling_ && started_ && !failed_) {
    // A burst is complete once nothing more has come for a moment.
    const pa_usec_t settled = lastArrival_ + kPulseBurstSettleMicroseconds;
    const pa_usec_t now = pa_rtclock_now();
    if (now < settled) {
      if (!connection_.Await(std::min(deadline, SleepClock::now() + std::chrono::microseconds(settled - now))))
        Fail("the connection to the sound server broke");
      return;
    }
    settling_ = false;
    Take(pa_stream_readable_size(stream_), true);
    return;
  }
  if (started_ && !failed_ && !queue_.empty()) {
    // Before the front buffer can be full, what the server sends can only
    // be stored: sleep through it and read it all at once.
    const pa_usec_t now = pa_rtclock_now();
    pa_usec_t wake = EarliestFull();
    bool foretold = false;
    if (const std::optional<pa_usec_t> due = ForetoldFull()) {
      // The first forecast for a buffer is the one its last piece is
      // measured against: later ones move with what the flush drops.
      if (boundFor_ != queue_.front()) {
        boundFor_ = queue_.front();
        bound_ = *due;
      }
      const pa_usec_t expected = bound_ + LeastOvershoot();
      if (expected > kPulsePaceMarginMicroseconds) {
        const pa_usec_t early = expected - kPulsePaceMarginMicroseconds;
        foretold = early > wake;
        wake = std::max(wake, early);
      }
    }
    if (wake > now) {
      SleepUntil(std::min(deadline, SleepClock::now() + std::chrono::microseconds(wake - now)));
      slept_ = foretold ? Slept::ToForetold : Slept::Plainly;
      return;
    }
  }
  const WaveHeader* awaited = queue_.empty() ? nullptr : queue_.front();
  if (slept_ != Slept::No) {
    // What came during the sleep is read at once, so that only pieces that
    // arrive from here on are dated by their arrival.
    const bool foretold = slept_ == Slept::ToForetold;
    slept_ = Slept::No;
    connection_.Service();
    if (HasLeftFront(awaited)) {
      // The last piece had come before the wait woke for it: the pace no
      // longer holds, and waiting on it would lengthen every recording.
      if (foretold) ForgetPace();
      return;
    }
  }
  // A loop that cannot wait would return at once for ever: the recording
  // thread would spin instead of sleeping.
  if (!connection_.Await(deadline)) {
    Fail("the connection to the sound server broke");
    return;
  }
  // The piece that completed the buffer was seen arriving: how far past the
  // forecast it came.
  if (awaited == boundFor_ && HasLeftFront(awaited)) {
    recordingPace_.overshoot = std::min(recordingPace_.overshoot,
                                   static_cast<std::int64_t>(lastArrival_ - std::min(lastArrival_, bound_)));
  }
}

unsigned PulseRecorder::Reset() {
  // The stream runs on: the next Start's flush drops what it sends meanwhile.
  // The silence timer may stay armed: while no recording runs, its firing
  // does nothing but stop it.
  started_ = false;
  ReturnQueued();
  return failed_ ? kWaveInError : kWaveInOk;
}

void PulseRecorder::OnFlushed(pa_stream*, int success, void* self) {
  auto* recorder = static_cast<PulseRecorder*>(self);
  recorder->awaitingFlush_ = false;
  if (success == 0) recorder->Fail("the sound server refused to start the recording");
}

void PulseRecorder::OnStreamState(pa_stream* stream, void* self) {
  auto* recorder = static_cast<PulseRecorder*>(self);
  if (!recorder->opened_) return;
  if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) recorder->Fail("the recording from the sound server broke");
}

void PulseRecorder::OnReadable(pa_stream*, std::size_t readable, void* self) {
  auto* recorder = static_cast<PulseRecorder*>(self);
  const pa_usec_t now = pa_rtclock_now();
  const pa_usec_t pause = now - std::min(now, recorder->lastArrival_);
  recorder->lastArrival_ = now;
  if (!recorder->started_ || recorder->awaitingFlush_) {
    recorder->Take(readable, false);
    recorder->NotePace(now);
    return;
  }
  recorder->lastSampleAt_ = now;
  // A burst comes in several pieces, and only its newest sample dates the
  // rest: after a pause longer than a steady source's blocks, or samples
  // that cannot all be fresh, the pieces wait in the stream's queue until the
  // burst is complete.
  if (!recorder->settling_ && pause < kPulseBurstPauseMicroseconds &&
      recorder->taken_ + readable <= recorder->BytesRecordableBy(now)) {
    recorder->Take(readable, true);
    recorder->NotePace(now);
    return;
  }
  recorder->settling_ = true;
}

void PulseRecorder::Take(std::size_t readable, bool keep) {
  std::size_t stale = keep ? StaleBytes(readable) : 0;
  // Every libpulse call costs a system call of its own (a fork check): the
  // queue's length is known, so no look at an empty queue is needed.
  std::size_t left = readable;
  while (left > 0) {
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (pa_stream_peek(stream_, &data, &bytes) < 0) {
      Fail("the recording from the sound server broke");
      return;
    }
    if (bytes == 0) break;
    if (keep) {
      const std::size_t skip = std::min(stale, bytes);
      stale -= skip;
      // A hole in the stream (null data) stays a hole.
      const void* kept = data != nullptr ? static_cast<const std::uint8_t*>(data) + skip : nullptr;
      if (bytes > skip) Deliver(kept, bytes - skip);
    }
    pa_stream_drop(stream_);
    streamBytes_ += bytes;
    left -= std::min(left, bytes);
  }
}

std::uint64_t PulseRecorder::BytesRecordableBy(pa_usec_t when) const {
  const pa_usec_t since = startedAt_ > kPulseBacklogMicroseconds ? startedAt_ - kPulseBacklogMicroseconds : 0;
  if (when <= since) return 0;
  return (when - since) * samplesPerSecond_ / PA_USEC_PER_SEC * frameBytes_;
}

pa_usec_t PulseRecorder::EarliestFull() const {
  const WaveHeader* front = queue_.front();
  const std::uint64_t needed = taken_ + (front->bufferLength - frontFill_);
  if (samplesPerSecond_ == 0) return 0;
  const pa_usec_t since = startedAt_ > kPulseBacklogMicroseconds ? startedAt_ - kPulseBacklogMicroseconds : 0;
  return since + static_cast<pa_usec_t>(LengthOf(needed));
}

std::optional<pa_usec_t> PulseRecorder::ForetoldFull() const {
  std::int64_t lag = recordingPace_.lag;
  for (const Pace& past : pastPaces_) lag = std::min(lag, past.lag);
  if (lag == kUnseen || samplesPerSecond_ == 0) return std::nullopt;
  const WaveHeader* front = queue_.front();
  const std::int64_t due = LengthOf(streamBytes_ + (front->bufferLength - frontFill_)) + lag;
  if (due <= 0) return std::nullopt;
  return static_cast<pa_usec_t>(due);
}

void PulseRecorder::NotePace(pa_usec_t when) {
  // Pieces read late, after a sleep, show a greater lag than they had: only
  // the least counts, which those seen arriving give.
  if (samplesPerSecond_ == 0) return;
  recordingPace_.lag = std::min(recordingPace_.lag, static_cast<std::int64_t>(when) - LengthOf(streamBytes_));
}

std::int64_t PulseRecorder::LengthOf(std::uint64_t bytes) const {
  // In two parts: a stream's whole position times a million would overflow
  // after months at the highest rates.
  const std::uint64_t bytesPerSecond = static_cast<std::uint64_t>(samplesPerSecond_) * frameBytes_;
  return static_cast<std::int64_t>(bytes / bytesPerSecond * PA_USEC_PER_SEC +
                                   bytes % bytesPerSecond * PA_USEC_PER_SEC / bytesPerSecond);
}

std::int64_t PulseRecorder::LeastOvershoot() const {
  // Only once every one of the last recordings showed it: a single piece
  // that came late would otherwise put the wake after the next one.
  std::int64_t least = recordingPace_.overshoot;
  for (const Pace& past : pastPaces_) {
    if (past.overshoot == kUnseen) return 0;
    least = std::min(least, past.overshoot);
  }
  return least;
}

void PulseRecorder::ForgetPace() {
  recordingPace_ = Pace{};
  pastPaces_.fill(Pace{});
}

std::size_t PulseRecorder::StaleBytes(std::size_t arriving) {
  // The newest of these samples was recorded when it arrived at the latest,
  // and the stream runs without gaps: together with what the recording kept, at
  // most the sound since shortly before the start can be fresh.
  const std::uint64_t fresh = BytesRecordableBy(lastArrival_);
  const std::uint64_t total = taken_ + arriving;
  if (total <= fresh) return 0;
  std::uint64_t excess = total - fresh;
  // Kept samples that this burst shows to be older go first; only the
  // unfinished buffer can still give them back.
  const std::uint32_t drop = static_cast<std::uint32_t>(std::min<std::uint64_t>(excess, frontFill_));
  if (drop > 0 && !queue_.empty()) {
    WaveHeader* front = queue_.front();
    std::memmove(front->data, front->data + drop, frontFill_ - drop);
    frontFill_ -= drop;
    taken_ -= drop;
    excess -= drop;
  }
  return static_cast<std::size_t>(std::min<std::uint64_t>(excess, arriving));
}

void PulseRecorder::OnSilence(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
  auto* recorder = static_cast<PulseRecorder*>(self);
  recorder->silenceArmed_ = false;
  if (!recorder->started_) return;
  // Samples that arrived since the timer was set push the deadline on.
  const pa_usec_t due = recorder->lastSampleAt_ + SilenceTimeout();
  if (due > pa_rtclock_now()) {
    recorder->ArmSilenceTimer(due);
    return;
  }
  recorder->Fail("the sound server stopped sending samples");
}

void PulseRecorder::Deliver(const void* data, std::size_t bytes) {
  // A hole in the stream (null data) counts as silence.
  const auto* from = static_cast<const std::uint8_t*>(data);
  while (bytes > 0 && !queue_.empty()) {
    WaveHeader* header = queue_.front();
    const std::size_t take = std::min<std::size_t>(bytes, header->bufferLength - frontFill_);
    if (from != nullptr) {
      std::memcpy(header->data + frontFill_, from, take);
      from += take;
    } else {
      std::memset(header->data + frontFill_, 0, take);
    }
    bytes -= take;
    taken_ += take;
    frontFill_ += static_cast<std::uint32_t>(take);
    if (frontFill_ == header->bufferLength) {
      MarkWaveHeaderDone(*header, frontFill_);
      queue_.pop_front();
      frontFill_ = 0;
    }
  }
  // With no buffer queued the rest is lost, as on any device.
}

void PulseRecorder::ReturnQueued() {
  for (WaveHeader* header : queue_) {
    MarkWaveHeaderDone(*header, header == queue_.front() ? frontFill_ : 0);
  }
  queue_.clear();
  frontFill_ = 0;
}

void PulseRecorder::Fail(const char* why) {
  // A dead or silent server: hand every buffer back so that a waiting pump
  // moves on, and refuse every later call.
  if (!failed_) {
    const int error = pa_context_errno(connection_.Context());
    if (error != 0) {
      ReportPulseFailure(why, error);
    } else {
      std::fprintf(stderr, "tessaly: %s\n", why);
    }
  }
  failed_ = true;
  started_ = false;
  ArmSilenceTimer(PA_USEC_INVALID);
  ReturnQueued();
}

pa_usec_t PulseRecorder::SilenceTimeout() {
  return static_cast<pa_usec_t>(std::chrono::duration_cast<std::chrono::microseconds>(kPulseSilenceTimeout).count());
}

void PulseRecorder::ArmSilenceTimer(pa_usec_t when) {
  if (silenceTimer_ == nullptr) return;
  pa_context_rttime_restart(connection_.Context(), silenceTimer_, when);
  silenceArmed_ = when != PA_USEC_INVALID;
}

#include "platform/pulse/connection.h"

#include <pulse/rtclock.h>

#include <algorithm>
#include <cstdio>

#include "platform/sleep.h"

namespace {

void OnContextState(pa_context*, void* connection) { PulseConnection::Signal(connection); }

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* connection) {
  PulseConnection::Signal(connection);
}

void OnOperationState(pa_operation*, void* connection) { PulseConnection::Signal(connection); }

}  // namespace

void ReportPulseFailure(const char* what, int paError) {
  std::fprintf(stderr, "tessaly: %s: %s\n", what, pa_strerror(paError));
}

PulseConnection::PulseConnection() : mainloop_(pa_threaded_mainloop_new()) {}

PulseConnection::~PulseConnection() {
  if (mainloop_ == nullptr) return;
  if (context_ != nullptr) {
    PulseLock lock(*this);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  if (running_) pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

void PulseConnection::Signal(void* connection) {
  pa_threaded_mainloop_signal(static_cast<PulseConnection*>(connection)->mainloop_, 0);
}

int PulseConnection::Connect(const char* clientName) {
  if (mainloop_ == nullptr) return PA_ERR_INTERNAL;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), clientName);
  if (context_ == nullptr) return PA_ERR_INTERNAL;
  pa_context_set_state_callback(context_, &OnContextState, this);
  if (pa_threaded_mainloop_start(mainloop_) < 0) return PA_ERR_INTERNAL;
  running_ = true;

  PulseLock lock(*this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return pa_context_errno(context_);
  const auto deadline = std::chrono::steady_clock::now() + kPulseReplyTimeout;
  WaitUntil(
      [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
      },
      deadline);
  if (pa_context_get_state(context_) == PA_CONTEXT_READY) return 0;
  const int error = pa_context_errno(context_);
  return error != 0 ? error : PA_ERR_TIMEOUT;
}

bool PulseConnection::ContextReady() const {
  return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseConnection::WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  if (done()) return true;
  // A timer on the mainloop wakes the wait at the deadline, and every so often
  // before it: a close sequence that has given up on the worker interrupts its
  // sleeps, and a frozen server must not keep the worker here until the deadline.
  constexpr auto kInterruptCheck = std::chrono::milliseconds(50);
  pa_time_event* timer = nullptr;
  while (!done() && !SleepsInterrupted()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    const auto wake = std::chrono::duration_cast<std::chrono::microseconds>(
        std::min<std::chrono::steady_clock::duration>(deadline - now, kInterruptCheck));
    const pa_usec_t when = pa_rtclock_now() + static_cast<pa_usec_t>(wake.count());
    if (timer == nullptr) {
      timer = pa_context_rttime_new(context_, when, &OnDeadline, this);
      if (timer == nullptr) break;
    } else {
      pa_context_rttime_restart(context_, timer, when);
    }
    pa_threaded_mainloop_wait(mainloop_);
  }
  if (timer != nullptr) pa_threaded_mainloop_get_api(mainloop_)->time_free(timer);
  return done();
}

bool PulseConnection::WaitFor(pa_operation* operation, std::chrono::steady_clock::time_point deadline) {
  pa_operation_set_state_callback(operation, &OnOperationState, this);
  const bool finished =
      WaitUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, deadline);
  pa_operation_set_state_callback(operation, nullptr, nullptr);
  return finished;
}

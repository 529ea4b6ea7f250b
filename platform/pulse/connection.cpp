#include "platform/pulse/connection.h"

#include <algorithm>
#include <cstdio>

#include "platform/sleep.h"

void ReportPulseFailure(const char* what, int paError) {
  std::fprintf(stderr, "tessaly: %s: %s\n", what, pa_strerror(paError));
}

PulseConnection::PulseConnection() {
  // The interrupt stays readable until it is reset: every wait returns at
  // once meanwhile, as the sleeps do.
  loop_.SetWakeFd(SleepInterruptFd());
}

PulseConnection::~PulseConnection() {
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
}

int PulseConnection::Connect(const char* clientName) {
  context_ = pa_context_new(loop_.Api(), clientName);
  if (context_ == nullptr) return PA_ERR_INTERNAL;
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return pa_context_errno(context_);
  WaitUntil(
      [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
      },
      std::chrono::steady_clock::now() + kPulseReplyTimeout);
  if (pa_context_get_state(context_) == PA_CONTEXT_READY) return 0;
  const int error = pa_context_errno(context_);
  return error != 0 ? error : PA_ERR_TIMEOUT;
}

bool PulseConnection::WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline) {
  // Each round waits at most this long: a close sequence that has given up
  // on the worker interrupts its sleeps, and a frozen server must not keep
  // the worker here until the deadline.
  constexpr auto kInterruptCheck = std::chrono::milliseconds(50);
  while (!done() && !SleepsInterrupted()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    if (!Await(std::min(deadline, now + kInterruptCheck))) break;
  }
  return done();
}

bool PulseConnection::WaitFor(pa_operation* operation, std::chrono::steady_clock::time_point deadline) {
  return WaitUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, deadline);
}

void PulseConnection::Service() { loop_.RunDue(); }

bool PulseConnection::Await(std::chrono::steady_clock::time_point deadline) { return loop_.RunUntil(deadline); }

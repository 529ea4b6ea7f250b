#include "platform/pulse/connection.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/sleep.h"

void ReportPulseFailure(const char* what, int paError) {
  std::fprintf(stderr, "tessaly: %s: %s\n", what, pa_strerror(paError));
}

namespace {
// Nothing to read: the interrupt stays readable until it is reset, and every
// wait returns at once meanwhile, as the sleeps do.
void OnInterrupt(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {}
}  // namespace

PulseConnection::PulseConnection() : mainloop_(pa_mainloop_new()) {
  if (mainloop_ == nullptr || SleepInterruptFd() < 0) return;
  pa_mainloop_api* api = pa_mainloop_get_api(mainloop_);
  interruptWatch_ = api->io_new(api, SleepInterruptFd(), PA_IO_EVENT_INPUT, &OnInterrupt, nullptr);
}

PulseConnection::~PulseConnection() {
  if (mainloop_ == nullptr) return;
  if (interruptWatch_ != nullptr) pa_mainloop_get_api(mainloop_)->io_free(interruptWatch_);
  if (context_ != nullptr) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  pa_mainloop_free(mainloop_);
}

int PulseConnection::Connect(const char* clientName) {
  if (mainloop_ == nullptr) return PA_ERR_INTERNAL;
  context_ = pa_context_new(pa_mainloop_get_api(mainloop_), clientName);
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

void PulseConnection::Service() {
  // A round reads at most one piece from the socket; a few rounds empty it.
  // The bound keeps a server that floods the socket from holding the caller.
  constexpr int kMaxRounds = 64;
  for (int round = 0; round < kMaxRounds; ++round) {
    if (pa_mainloop_iterate(mainloop_, 0, nullptr) <= 0) break;
  }
}

bool PulseConnection::Await(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
  const auto wait = std::clamp<std::chrono::microseconds::rep>(left.count(), 0, std::numeric_limits<int>::max());
  return pa_mainloop_prepare(mainloop_, static_cast<int>(wait)) >= 0 && pa_mainloop_poll(mainloop_) >= 0 &&
         pa_mainloop_dispatch(mainloop_) >= 0;
}

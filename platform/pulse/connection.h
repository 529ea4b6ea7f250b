// One connection to the sound server: an event loop and its context, run by
// whichever thread uses the connection at the moment, never by a thread of
// its own. A thread of its own woke for every piece of sound the server
// pushed, next to the recording thread's own wake-ups; the recording thread
// now reads those pieces itself.
// Only one thread may use a connection at a time, and a later user must be
// ordered after an earlier one (the worker is started after the open and
// joined before the close).
//
// Requests are written and replies read only while the loop runs: in Wait*,
// Service and Await. Every wait is bounded, so a server that stops answering costs
// a timeout, never a hang.
#pragma once
#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>

#include "platform/pulse/event_loop.h"

// How long the server may take to answer a request.
constexpr std::chrono::milliseconds kPulseReplyTimeout{6000};

class PulseConnection {
 public:
  PulseConnection();
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // Connects to the server the environment names (never spawning one).
  // Returns 0 or a PA_ERR_* code.
  int Connect(const char* clientName);

  pa_mainloop_api* Api() { return loop_.Api(); }
  pa_context* Context() const { return context_; }

  // Runs the loop until done() holds, the deadline passes or the worker's
  // sleeps are interrupted (platform/sleep.h); returns done().
  bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);
  // Waits for an operation to leave the running state; false on a timeout.
  bool WaitFor(pa_operation* operation, std::chrono::steady_clock::time_point deadline);
  // Writes what is queued and dispatches whatever has arrived, without
  // waiting for anything more.
  void Service();
  // Runs one round of the loop: waits until something arrives, a timer of
  // the connection is due, sleeps are interrupted or the deadline passes,
  // and dispatches what came. False when the loop itself failed.
  bool Await(std::chrono::steady_clock::time_point deadline);

 private:
  PulseEventLoop loop_;
  pa_context* context_ = nullptr;
};

// One line on stderr naming a failure and the server's word for it.
void ReportPulseFailure(const char* what, int paError);

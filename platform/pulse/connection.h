// One connection to the sound server: a threaded mainloop and its context.
// Every wait is bounded, so a server that stops answering costs a timeout,
// never a hang. Callers hold the lock (PulseLock) around every use of the
// context and its streams; the mainloop thread holds it in every callback.
#pragma once
#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>

// How long the server may take to answer a request.
constexpr std::chrono::milliseconds kPulseReplyTimeout{6000};

class PulseConnection {
 public:
  PulseConnection();
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // Starts the mainloop and connects to the server the environment names
  // (never spawning one). Returns 0 or a PA_ERR_* code. Without the lock.
  int Connect(const char* clientName);

  pa_threaded_mainloop* Mainloop() const { return mainloop_; }
  pa_context* Context() const { return context_; }
  bool ContextReady() const;

  // With the lock held: waits until done() holds, the deadline passes or the
  // worker's sleeps are interrupted (platform/sleep.h); returns done(). Callbacks wake the wait through Signal.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline);
  // Waits for an operation to leave the running state; false on a timeout.
  bool WaitFor(pa_operation* operation, std::chrono::steady_clock::time_point deadline);

  // A pa callback that only wakes the waiter; userdata is the connection.
  static void Signal(void* connection);

 private:
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  bool running_ = false;
};

// One line on stderr naming a failure and the server's word for it.
void ReportPulseFailure(const char* what, int paError);

class PulseLock {
 public:
  explicit PulseLock(const PulseConnection& connection) : mainloop_(connection.Mainloop()) {
    pa_threaded_mainloop_lock(mainloop_);
  }
  ~PulseLock() { pa_threaded_mainloop_unlock(mainloop_); }
  PulseLock(const PulseLock&) = delete;
  PulseLock& operator=(const PulseLock&) = delete;

 private:
  pa_threaded_mainloop* mainloop_;
};

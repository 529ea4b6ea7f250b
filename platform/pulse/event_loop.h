// The loop that runs one connection to the sound server on the thread that
// uses it: libpulse's main loop interface (pa_mainloop_api) on one ppoll.
//
// libpulse's own pa_mainloop is made for loops that other threads may wake:
// it writes to a pipe whenever an event is enabled or a timer restarted, reads
// that pipe before every poll, and a round that does not wait polls once more
// only to find nothing. A connection here is used by one thread at a time,
// the one that changes its events, so nothing ever needs waking: per
// recording that was about a third of the recording thread's system calls
// beside the ones that read the sound. Here a round runs what was deferred
// before it polls and after it dispatches, so a request queued by a callback
// goes out in the same round, and nothing else is written or read.
#pragma once
#include <poll.h>
#include <pulse/mainloop-api.h>

#include <chrono>
#include <memory>
#include <vector>

class PulseEventLoop {
 public:
  PulseEventLoop();
  // Frees the events still there, telling their owners as libpulse's own
  // loop does.
  ~PulseEventLoop();
  PulseEventLoop(const PulseEventLoop&) = delete;
  PulseEventLoop& operator=(const PulseEventLoop&) = delete;

  pa_mainloop_api* Api() { return &api_; }

  // A descriptor that every wait also watches, without a callback: while it
  // polls readable, no round waits (-1: none).
  void SetWakeFd(int fd) { wakeFd_ = fd; }

  // Runs what is due without waiting: what was deferred, the timers that
  // are due and the descriptors that are ready, again while descriptors
  // still bring something (a socket may be read a piece at a time). False
  // when polling failed.
  bool RunDue();
  // One round that waits until a descriptor is ready, a timer is due, the
  // wake descriptor polls readable or the deadline passes (and not at all
  // when something ran before the poll), then runs what is due. False when
  // polling failed.
  bool RunUntil(std::chrono::steady_clock::time_point deadline);

 private:
  enum class RoundEnd { Failed, NothingReady, DescriptorsRan };
  // Whether a ready descriptor's callback ran: then a socket may hold more.
  RoundEnd Round(std::chrono::steady_clock::time_point deadline);
  int RunDeferred();
  int RunTimers();
  int RunReady();
  // Frees the events freed during the round, calling their destroy callbacks.
  void Sweep();
  bool AnyDeferEnabled() const;
  // Microseconds to the earliest timer (0 when one is due), -1 for none.
  long long MicrosecondsToTimer() const;

  static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback,
                            void* userdata);
  static void IoEnable(pa_io_event* event, pa_io_event_flags_t events);
  static pa_time_event* TimeNew(pa_mainloop_api* api, const struct timeval* tv, pa_time_event_cb_t callback,
                                void* userdata);
  static void TimeRestart(pa_time_event* event, const struct timeval* tv);
  static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback, void* userdata);
  static void DeferEnable(pa_defer_event* event, int enable);
  // Freeing marks an event: it is destroyed by the sweep after the round,
  // as libpulse's own loop does, so a callback may free one whose turn in
  // the same round is still to come.
  template <typename Event>
  static void Free(Event* event);
  template <typename Event, typename Callback>
  static void SetDestroy(Event* event, Callback callback);
  static void Quit(pa_mainloop_api* api, int retval);
  template <typename Events>
  void DestroyAll(Events& events);

  pa_mainloop_api api_{};
  int wakeFd_ = -1;
  std::vector<std::unique_ptr<pa_io_event>> ioEvents_;
  std::vector<std::unique_ptr<pa_time_event>> timeEvents_;
  std::vector<std::unique_ptr<pa_defer_event>> deferEvents_;
  bool swept_ = true;  // no event was freed since the last sweep
  // The last poll's descriptors: the watched ones in order, then the wake.
  std::vector<pollfd> polled_;
  std::vector<pa_io_event*> polledEvents_;
};

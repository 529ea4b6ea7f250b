#include "platform/pulse/event_loop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pulse/rtclock.h>
#include <pulse/timeval.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A pipe whose read end an io event watches.
struct Pipe {
  // Non-blocking mode lets OnIo read until the pipe is empty: the last read fails instead of
  // hanging the test. The check is an EXPECT because a constructor cannot use ASSERT, which
  // returns from the function.
  Pipe() { EXPECT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds[0]);
    close(fds[1]);
  }
  void Fill() const { EXPECT_EQ(write(fds[1], "x", 1), 1); }
  int fds[2];
};

// What the callbacks saw, in order.
struct Seen {
  std::vector<std::string> calls;
  // OnIo clears this after the call, so a later run of the callback cannot free the same event
  // twice.
  pa_io_event* toFree = nullptr;  // freed by the io callback
};

// Frees the other event first, while the loop is still inside its round, and then drains the
// descriptor. A byte left unread would keep the descriptor ready, and the next round would record
// a second call.
void OnIo(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t flags, void* userdata) {
  auto* seen = static_cast<Seen*>(userdata);
  seen->calls.push_back("io " + std::to_string(fd) + ((flags & PA_IO_EVENT_INPUT) != 0 ? " in" : ""));
  if (seen->toFree != nullptr) {
    api->io_free(seen->toFree);
    seen->toFree = nullptr;
  }
  char c;
  while (read(fd, &c, 1) == 1) {
  }
}

void OnIoDestroyed(pa_mainloop_api*, pa_io_event*, void* userdata) {
  static_cast<Seen*>(userdata)->calls.push_back("io destroyed");
}

// Does not restart the timer, so a second "time" entry can only come from the loop firing it
// again.
void OnTime(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
  static_cast<Seen*>(userdata)->calls.push_back("time");
}

// Switches itself off after one run, since an enabled deferred event is run again on every
// iteration.
void OnDefer(pa_mainloop_api* api, pa_defer_event* event, void* userdata) {
  static_cast<Seen*>(userdata)->calls.push_back("defer");
  api->defer_enable(event, 0);
}

void OnDeferForever(pa_mainloop_api*, pa_defer_event*, void* userdata) {
  static_cast<Seen*>(userdata)->calls.push_back("defer");
}

// A timeval in libpulse's two ways of giving a time: on the monotonic
// clock (marked, as pa_context_rttime_new makes it) or on the wall clock.
timeval In(milliseconds from, bool monotonic) {
  timeval tv{};
  if (monotonic) {
    // pa_usec_t counts microseconds, so 60 ms is stored as 60000 past the present time.
    pa_timeval_store(&tv, pa_rtclock_now() + static_cast<pa_usec_t>(from.count()) * 1000);
    // A microsecond part stays below 1000000 and bit 30 is 1073741824, so the mark cannot be
    // mistaken for part of the time.
    tv.tv_usec |= 1L << 30;
  } else {
    gettimeofday(&tv, nullptr);
    pa_timeval_add(&tv, static_cast<pa_usec_t>(from.count()) * 1000);
  }
  return tv;
}

// The parameter is true for a time on the monotonic clock and false for one on the wall clock.
class TimerClock : public ::testing::TestWithParam<bool> {};

// A timer read on the wrong clock fires at once or after the machine's
// uptime; either way the connection's reply timeouts would be wrong.
TEST_P(TimerClock, ATimerFiresWhenDueAndOnlyOnce) {
  PulseEventLoop loop;
  pa_mainloop_api* api = loop.Api();
  Seen seen;
  const timeval due = In(milliseconds(60), GetParam());
  const Clock::time_point made = Clock::now();
  api->time_new(api, &due, &OnTime, &seen);

  // RunUntil may return before the timer has run, so it is called again. The outer limit turns a
  // timer that never fires into a failed comparison below instead of an endless test.
  while (seen.calls.empty() && Clock::now() < made + milliseconds(5000)) {
    ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(5000)));
  }
  EXPECT_EQ(seen.calls, std::vector<std::string>{"time"});
  // The due time was computed just before made was read, so slightly less than 60 ms can pass
  // between them; 55 leaves room for that.
  EXPECT_GE(Clock::now() - made, milliseconds(55));
  // A timer still armed with its old due time would fire during this extra wait.
  EXPECT_TRUE(loop.RunUntil(Clock::now() + milliseconds(100)));
  EXPECT_EQ(seen.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EventLoop, TimerClock, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& clock) { return clock.param ? "Monotonic" : "WallClock"; });

TEST(EventLoop, ARestartedOrStoppedTimerFollowsItsLastSetting) {
  PulseEventLoop loop;
  pa_mainloop_api* api = loop.Api();
  Seen stopped;
  Seen moved;
  const timeval soon = In(milliseconds(10), true);
  pa_time_event* stop = api->time_new(api, &soon, &OnTime, &stopped);
  pa_time_event* move = api->time_new(api, &soon, &OnTime, &moved);
  // A null time stops the timer without freeing it. Both timers were due after 10 ms, so one that
  // kept its first setting would show up in stopped or end the wait before 75 ms.
  api->time_restart(stop, nullptr);
  const timeval later = In(milliseconds(80), true);
  api->time_restart(move, &later);

  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(loop.RunUntil(start + milliseconds(5000)));
  EXPECT_GE(Clock::now() - start, milliseconds(75));
  EXPECT_TRUE(stopped.calls.empty());
  EXPECT_EQ(moved.calls, std::vector<std::string>{"time"});
}

TEST(EventLoop, AReadyDescriptorRunsItsCallbackAndADisabledOneDoesNot) {
  PulseEventLoop loop;
  pa_mainloop_api* api = loop.Api();
  Pipe watched;
  Pipe muted;
  Seen seen;
  api->io_new(api, watched.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
  pa_io_event* mute = api->io_new(api, muted.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
  api->io_enable(mute, PA_IO_EVENT_NULL);
  // The byte is never read, so the muted pipe stays readable through both runs below, and only the
  // disabled state keeps its callback quiet.
  muted.Fill();

  ASSERT_TRUE(loop.RunDue());
  EXPECT_TRUE(seen.calls.empty());

  watched.Fill();
  ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(5000)));
  EXPECT_EQ(seen.calls, std::vector<std::string>{"io " + std::to_string(watched.fds[0]) + " in"});
}

// libpulse frees events from inside callbacks (a stream or context that
// fails drops its descriptors): a freed event must neither run nor be
// destroyed before the round is over, and be destroyed once.
TEST(EventLoop, AnEventFreedByAnotherCallbackDoesNotRunAndIsDestroyedOnce) {
  // Declared outside the block because the loop's destructor may still call OnIoDestroyed, which
  // writes here.
  Seen seen;
  {
    PulseEventLoop loop;
    pa_mainloop_api* api = loop.Api();
    Pipe first;
    Pipe second;
    api->io_new(api, first.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
    pa_io_event* freed = api->io_new(api, second.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
    api->io_set_destroy(freed, &OnIoDestroyed);
    // The first event's callback frees the second while both are ready in the same round. This
    // relies on the loop calling them in the order they were made; the other way round, the second
    // would free itself.
    seen.toFree = freed;
    first.Fill();
    second.Fill();

    ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(5000)));
    EXPECT_EQ(seen.calls,
              (std::vector<std::string>{"io " + std::to_string(first.fds[0]) + " in", "io destroyed"}));
    // The second pipe still holds its byte, so an event that was still watched would run now.
    ASSERT_TRUE(loop.RunDue());
  }
  // Counted after the loop is gone, to catch a second destroy call from its destructor.
  EXPECT_EQ(seen.calls.size(), 2u);
}

// A destroy callback is libpulse's code too: it may free another event or
// make a new one while the loop sweeps the dead away.
struct Destroyer {
  Seen seen;
  pa_io_event* toFree = nullptr;
  int newFd = -1;  // watched by an event the callback makes
};

void OnIoDestroyedFreeingAndMaking(pa_mainloop_api* api, pa_io_event*, void* userdata) {
  auto* destroyer = static_cast<Destroyer*>(userdata);
  destroyer->seen.calls.push_back("first destroyed");
  api->io_free(destroyer->toFree);
  api->io_new(api, destroyer->newFd, PA_IO_EVENT_INPUT, &OnIo, &destroyer->seen);
}

TEST(EventLoop, ADestroyCallbackMayFreeAnotherEventAndMakeANewOne) {
  Destroyer destroyer;
  Pipe first, second, made;
  destroyer.newFd = made.fds[0];
  {
    PulseEventLoop loop;
    pa_mainloop_api* api = loop.Api();
    pa_io_event* freed = api->io_new(api, first.fds[0], PA_IO_EVENT_INPUT, &OnIo, &destroyer.seen);
    api->io_set_destroy(freed, &OnIoDestroyedFreeingAndMaking);
    destroyer.toFree = api->io_new(api, second.fds[0], PA_IO_EVENT_INPUT, &OnIo, &destroyer.seen);
    api->io_set_destroy(destroyer.toFree, &OnIoDestroyed);
    api->io_free(freed);
    ASSERT_TRUE(loop.RunDue());
    ASSERT_TRUE(loop.RunDue());
    EXPECT_EQ(destroyer.seen.calls, (std::vector<std::string>{"first destroyed", "io destroyed"}));

    // The new event is watched; the freed ones are not.
    first.Fill();
    second.Fill();
    made.Fill();
    ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(5000)));
    EXPECT_EQ(destroyer.seen.calls.back(), "io " + std::to_string(made.fds[0]) + " in");
    EXPECT_EQ(destroyer.seen.calls.size(), 3u);
  }
}

TEST(EventLoop, EventsLeftAtTheEndAreDestroyed) {
  Seen seen;
  Pipe pipe;
  {
    PulseEventLoop loop;
    pa_mainloop_api* api = loop.Api();
    pa_io_event* left = api->io_new(api, pipe.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
    api->io_set_destroy(left, &OnIoDestroyed);
  }
  EXPECT_EQ(seen.calls, std::vector<std::string>{"io destroyed"});
}

// A deferred event is how libpulse queues a request: it must go out before
// the loop waits, or the request waits with it.
TEST(EventLoop, DeferredWorkRunsBeforeTheLoopWaits) {
  PulseEventLoop loop;
  pa_mainloop_api* api = loop.Api();
  Seen seen;
  api->defer_new(api, &OnDefer, &seen);

  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(loop.RunUntil(start + milliseconds(5000)));
  // With nothing else registered, a loop that waited first would sleep to the 5000 ms deadline.
  EXPECT_LT(Clock::now() - start, milliseconds(2500));
  EXPECT_EQ(seen.calls, std::vector<std::string>{"defer"});

  // The event is now disabled, so this call runs into its deadline; reaching it still counts as
  // success.
  ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(20)));
  EXPECT_EQ(seen.calls.size(), 1u);
}

// The event stays enabled, so a loop that ran deferred work until none was left would never
// return. At least two runs are expected over the two calls.
TEST(EventLoop, DeferredWorkThatNeverEndsDoesNotHoldTheCaller) {
  PulseEventLoop loop;
  pa_mainloop_api* api = loop.Api();
  Seen seen;
  api->defer_new(api, &OnDeferForever, &seen);
  ASSERT_TRUE(loop.RunDue());
  ASSERT_TRUE(loop.RunUntil(Clock::now() + milliseconds(5000)));
  EXPECT_GT(seen.calls.size(), 1u);
}

TEST(EventLoop, AReadableWakeDescriptorEndsAWaitWithoutRunningAnything) {
  PulseEventLoop loop;
  Pipe wake;
  Pipe watched;
  Seen seen;
  loop.Api()->io_new(loop.Api(), watched.fds[0], PA_IO_EVENT_INPUT, &OnIo, &seen);
  // The wake descriptor is handed over separately from the io events and has no callback, so its
  // only visible effect is that RunUntil returns early.
  loop.SetWakeFd(wake.fds[0]);
  wake.Fill();

  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(loop.RunUntil(start + milliseconds(5000)));
  EXPECT_LT(Clock::now() - start, milliseconds(2500));
  EXPECT_TRUE(seen.calls.empty());
}

}  // namespace

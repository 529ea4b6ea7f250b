#include "platform/pulse/event_loop.h"

#include <pulse/rtclock.h>
#include <pulse/timeval.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <type_traits>

struct pa_io_event {
  PulseEventLoop* loop;
  int fd;
  pa_io_event_flags_t events;
  pa_io_event_cb_t callback;
  void* userdata;
  pa_io_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

struct pa_time_event {
  PulseEventLoop* loop;
  bool enabled;
  pa_usec_t due;  // on the monotonic clock
  timeval asGiven;  // handed back to the callback as it came
  pa_time_event_cb_t callback;
  void* userdata;
  pa_time_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

struct pa_defer_event {
  PulseEventLoop* loop;
  bool enabled;
  pa_defer_event_cb_t callback;
  void* userdata;
  pa_defer_event_destroy_cb_t destroy = nullptr;
  bool dead = false;
};

namespace {

// libpulse marks a time on the monotonic clock (its own timers, all made
// through pa_context_rttime_new and for replies) with this bit in tv_usec, its
// PA_TIMEVAL_RTCLOCK; its own loop and its glib adapter read the mark so. A
// time without it is on the wall clock. A real tv_usec stays below 2^20.
constexpr long kMonotonicMark = 1L << 30;

// Deferred events that enable one another could go on for ever: after this
// many passes the rest waits for the next round, which then does not wait.
constexpr int kDeferredPasses = 8;
// Rounds of a RunDue: a server that floods the socket must not hold the caller.
constexpr int kDueRounds = 64;

pa_usec_t DueOf(const timeval& tv) {
  if ((tv.tv_usec & kMonotonicMark) != 0) {
    timeval monotonic = tv;
    monotonic.tv_usec &= ~kMonotonicMark;
    return pa_timeval_load(&monotonic);
  }
  timeval wallNow{};
  gettimeofday(&wallNow, nullptr);
  const pa_usec_t now = pa_rtclock_now();
  if (pa_timeval_cmp(&tv, &wallNow) <= 0) return now - std::min(now, pa_timeval_diff(&wallNow, &tv));
  return now + pa_timeval_diff(&tv, &wallNow);
}

short PollEventsOf(pa_io_event_flags_t events) {
  return static_cast<short>(((events & PA_IO_EVENT_INPUT) != 0 ? POLLIN : 0) |
                            ((events & PA_IO_EVENT_OUTPUT) != 0 ? POLLOUT : 0) |
                            ((events & PA_IO_EVENT_HANGUP) != 0 ? POLLHUP : 0) |
                            ((events & PA_IO_EVENT_ERROR) != 0 ? POLLERR : 0));
}

pa_io_event_flags_t IoFlagsOf(short revents) {
  return static_cast<pa_io_event_flags_t>(((revents & POLLIN) != 0 ? PA_IO_EVENT_INPUT : 0) |
                                          ((revents & POLLOUT) != 0 ? PA_IO_EVENT_OUTPUT : 0) |
                                          ((revents & POLLHUP) != 0 ? PA_IO_EVENT_HANGUP : 0) |
                                          ((revents & (POLLERR | POLLNVAL)) != 0 ? PA_IO_EVENT_ERROR : 0));
}

PulseEventLoop* LoopOf(pa_mainloop_api* api) { return static_cast<PulseEventLoop*>(api->userdata); }

}  // namespace

PulseEventLoop::PulseEventLoop() {
  api_.userdata = this;
  api_.io_new = &IoNew;
  api_.io_enable = &IoEnable;
  api_.io_free = &Free<pa_io_event>;
  api_.io_set_destroy = &SetDestroy<pa_io_event, pa_io_event_destroy_cb_t>;
  api_.time_new = &TimeNew;
  api_.time_restart = &TimeRestart;
  api_.time_free = &Free<pa_time_event>;
  api_.time_set_destroy = &SetDestroy<pa_time_event, pa_time_event_destroy_cb_t>;
  api_.defer_new = &DeferNew;
  api_.defer_enable = &DeferEnable;
  api_.defer_free = &Free<pa_defer_event>;
  api_.defer_set_destroy = &SetDestroy<pa_defer_event, pa_defer_event_destroy_cb_t>;
  api_.quit = &Quit;
}

PulseEventLoop::~PulseEventLoop() {
  DestroyAll(ioEvents_);
  DestroyAll(timeEvents_);
  DestroyAll(deferEvents_);
}

template <typename Events>
void PulseEventLoop::DestroyAll(Events& events) {
  // By index: a destroy callback may still add events.
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i]->destroy != nullptr) events[i]->destroy(&api_, events[i].get(), events[i]->userdata);
}

bool PulseEventLoop::RunDue() {
  for (int round = 0; round < kDueRounds; ++round) {
    const RoundEnd end = Round(std::chrono::steady_clock::now());
    if (end == RoundEnd::Failed) return false;
    if (end == RoundEnd::NothingReady) break;
  }
  return true;
}

bool PulseEventLoop::RunUntil(std::chrono::steady_clock::time_point deadline) {
  return Round(deadline) != RoundEnd::Failed;
}

PulseEventLoop::RoundEnd PulseEventLoop::Round(std::chrono::steady_clock::time_point deadline) {
  const int ranBefore = RunDeferred() + RunTimers() + RunDeferred();

  long long waitUs = 0;
  if (ranBefore == 0 && !AnyDeferEnabled()) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
    waitUs = std::max<long long>(0, left.count());
    const long long toTimer = MicrosecondsToTimer();
    if (toTimer >= 0) waitUs = std::min(waitUs, toTimer);
  }

  polled_.clear();
  polledEvents_.clear();
  for (auto& e : ioEvents_) {
    if (e->dead) continue;
    polled_.push_back(pollfd{e->fd, PollEventsOf(e->events), 0});
    polledEvents_.push_back(e.get());
  }
  if (wakeFd_ >= 0) polled_.push_back(pollfd{wakeFd_, POLLIN, 0});
  const timespec timeout{static_cast<std::time_t>(waitUs / 1000000), static_cast<long>(waitUs % 1000000 * 1000)};
  const int ready = ppoll(polled_.data(), polled_.size(), &timeout, nullptr);
  if (ready < 0 && errno != EINTR) {
    Sweep();
    return RoundEnd::Failed;
  }

  const bool ranReady = ready > 0 && RunReady() > 0;
  RunTimers();
  RunDeferred();
  Sweep();
  return ranReady ? RoundEnd::DescriptorsRan : RoundEnd::NothingReady;
}

int PulseEventLoop::RunDeferred() {
  int ran = 0;
  for (int pass = 0; pass < kDeferredPasses && AnyDeferEnabled(); ++pass) {
    // By index: a callback may add events, and the vector with them.
    for (std::size_t i = 0; i < deferEvents_.size(); ++i) {
      pa_defer_event* e = deferEvents_[i].get();
      if (e->dead || !e->enabled) continue;
      e->callback(&api_, e, e->userdata);
      ++ran;
    }
  }
  return ran;
}

int PulseEventLoop::RunTimers() {
  int ran = 0;
  const pa_usec_t now = pa_rtclock_now();
  for (std::size_t i = 0; i < timeEvents_.size(); ++i) {
    pa_time_event* e = timeEvents_[i].get();
    if (e->dead || !e->enabled || e->due > now) continue;
    // As libpulse's own loop: a timer fires once; its callback may set it again.
    e->enabled = false;
    const timeval asGiven = e->asGiven;
    e->callback(&api_, e, &asGiven, e->userdata);
    ++ran;
  }
  return ran;
}

int PulseEventLoop::RunReady() {
  int ran = 0;
  for (std::size_t i = 0; i < polledEvents_.size(); ++i) {
    pa_io_event* e = polledEvents_[i];
    // Freed by an earlier callback of this round: still in the vector until
    // the sweep, so the pointer is good.
    if (e->dead || polled_[i].revents == 0) continue;
    e->callback(&api_, e, e->fd, IoFlagsOf(polled_[i].revents), e->userdata);
    ++ran;
  }
  return ran;
}

void PulseEventLoop::Sweep() {
  if (swept_) return;
  swept_ = true;
  // A dead event leaves its vector before its destroy callback runs, one at
  // a time: every recording frees an event (its flush's reply timer), and
  // this way no sweep allocates. A destroy callback may add events, or free
  // further ones: those further on go in the same pass, as in libpulse's own
  // loop, those before it with the next sweep.
  auto sweep = [this](auto& events) {
    for (std::size_t i = 0; i < events.size();) {
      if (!events[i]->dead) {
        ++i;
        continue;
      }
      auto gone = std::move(events[i]);
      events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
      if (gone->destroy != nullptr) gone->destroy(&api_, gone.get(), gone->userdata);
    }
  };
  sweep(ioEvents_);
  sweep(timeEvents_);
  sweep(deferEvents_);
}

bool PulseEventLoop::AnyDeferEnabled() const {
  return std::any_of(deferEvents_.begin(), deferEvents_.end(), [](const auto& e) { return !e->dead && e->enabled; });
}

long long PulseEventLoop::MicrosecondsToTimer() const {
  pa_usec_t earliest = PA_USEC_INVALID;
  for (const auto& e : timeEvents_)
    if (!e->dead && e->enabled) earliest = std::min(earliest, e->due);
  if (earliest == PA_USEC_INVALID) return -1;
  const pa_usec_t now = pa_rtclock_now();
  const pa_usec_t left = earliest > now ? earliest - now : 0;
  return static_cast<long long>(std::min<pa_usec_t>(left, std::numeric_limits<int>::max()));
}

pa_io_event* PulseEventLoop::IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                                   pa_io_event_cb_t callback, void* userdata) {
  PulseEventLoop* loop = LoopOf(api);
  loop->ioEvents_.push_back(std::make_unique<pa_io_event>(pa_io_event{loop, fd, events, callback, userdata}));
  return loop->ioEvents_.back().get();
}

void PulseEventLoop::IoEnable(pa_io_event* event, pa_io_event_flags_t events) { event->events = events; }

pa_time_event* PulseEventLoop::TimeNew(pa_mainloop_api* api, const struct timeval* tv, pa_time_event_cb_t callback,
                                       void* userdata) {
  PulseEventLoop* loop = LoopOf(api);
  loop->timeEvents_.push_back(
      std::make_unique<pa_time_event>(pa_time_event{loop, false, 0, timeval{}, callback, userdata}));
  pa_time_event* event = loop->timeEvents_.back().get();
  TimeRestart(event, tv);
  return event;
}

void PulseEventLoop::TimeRestart(pa_time_event* event, const struct timeval* tv) {
  event->enabled = tv != nullptr;
  if (tv == nullptr) return;
  event->asGiven = *tv;
  event->due = DueOf(*tv);
}

pa_defer_event* PulseEventLoop::DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback, void* userdata) {
  PulseEventLoop* loop = LoopOf(api);
  loop->deferEvents_.push_back(std::make_unique<pa_defer_event>(pa_defer_event{loop, true, callback, userdata}));
  return loop->deferEvents_.back().get();
}

void PulseEventLoop::DeferEnable(pa_defer_event* event, int enable) { event->enabled = enable != 0; }

template <typename Event>
void PulseEventLoop::Free(Event* event) {
  event->dead = true;
  event->loop->swept_ = false;
}

template <typename Event, typename Callback>
void PulseEventLoop::SetDestroy(Event* event, Callback callback) {
  event->destroy = callback;
}

// Nothing runs this loop until told to stop: its users run it round by round.
void PulseEventLoop::Quit(pa_mainloop_api*, int) {}

// Sleeps that the close sequence can cut short. The worker thread waits only
// through these, so that a worker which has not ended in time can be made to
// return and be joined instead of being killed.
#pragma once
#include <chrono>
#include <functional>

using SleepClock = std::chrono::steady_clock;

// Sleeps at least ms milliseconds; returns true when cut short (or already
// interrupted), false after a full sleep.
bool SleepMs(unsigned ms);
// Sleeps until the given time; returns as SleepMs.
bool SleepUntil(SleepClock::time_point until);

// For a loop that looks at something, then sleeps ms milliseconds, and looks
// again: the end of the step after a look that was due at lookDue. A look
// that ran past its step starts the next step when it ends.
SleepClock::time_point StepAfter(SleepClock::time_point lookDue, unsigned ms);
// Sleeps through such a loop's steps until ready() holds at the end of one:
// *lookDue goes from the last look to the end of that step, the time at which
// the loop's next look is due. Returns true when cut short.
//
// With a companion that can wait for its device (below), it returns as soon
// as the device's work has made ready() hold, before that step has ended,
// and wakes for nothing else: a step in which the device did nothing cannot
// have made ready() hold. Without one, it sleeps step by step and returns at
// the end of the step.
bool SleepStepsUntil(unsigned ms, SleepClock::time_point* lookDue, const std::function<bool()>& ready);

// Wakes every current sleeper; later sleeps return at once until reset.
void InterruptSleeps();
void ResetSleepInterrupt();
bool SleepsInterrupted();
// A descriptor that polls readable while sleeps are interrupted, for a
// companion's device wait to include; -1 where none could be made.
int SleepInterruptFd();

// A device that the sleeping thread records from. It is run by that thread
// while the thread waits for it, instead of waking a thread of its own for
// every piece of sound the server sends.
class SleepCompanion {
 public:
  // Waits until the device has work, SleepInterruptFd() turns readable or
  // the deadline passes, and does the work that came; may return early. Only
  // the device's work may change what a SleepStepsUntil of the same thread
  // waits for.
  virtual void AwaitWork(SleepClock::time_point deadline) = 0;

 protected:
  ~SleepCompanion() = default;
};
// For the calling thread only; nullptr: none.
void SetSleepCompanion(SleepCompanion* companion);
SleepCompanion* GetSleepCompanion();

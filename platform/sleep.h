// Sleeps that the close sequence can cut short. The worker thread waits only
// through these, so that a worker which has not ended in time can be made to
// return and be joined instead of being killed.
#pragma once
#include <chrono>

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

// Wakes every current sleeper; later sleeps return at once until reset.
void InterruptSleeps();
void ResetSleepInterrupt();
bool SleepsInterrupted();
// A descriptor that polls readable while sleeps are interrupted, for a
// device's wait (platform/wave_in.h) to include; -1 where none could be made.
int SleepInterruptFd();

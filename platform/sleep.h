// Sleeps that the close sequence can cut short. The worker thread waits only
// through these, so that a worker which has not ended in time can be made to
// return and be joined instead of being killed.
#pragma once

// Sleeps at least ms milliseconds; returns true when cut short (or already
// interrupted), false after a full sleep.
bool SleepMs(unsigned ms);
// Wakes every current sleeper; later sleeps return at once until reset.
void InterruptSleeps();
void ResetSleepInterrupt();
bool SleepsInterrupted();

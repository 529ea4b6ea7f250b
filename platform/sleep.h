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

// Work a thread does on waking from each of its sleeps. A device that the
// thread records from is serviced here, between the capture's polls, instead
// of waking a thread of its own for every piece of sound the server sends:
// the sleeps wake the thread anyway, and it looks at the buffers right after.
class SleepCompanion {
 public:
  virtual void AfterSleep() = 0;

 protected:
  ~SleepCompanion() = default;
};
// For the calling thread only; nullptr: none.
void SetSleepCompanion(SleepCompanion* companion);
SleepCompanion* GetSleepCompanion();

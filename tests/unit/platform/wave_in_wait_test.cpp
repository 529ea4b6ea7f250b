#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/sleep.h"
#include "platform/wave_in.h"

namespace {

using std::chrono::milliseconds;

// A device whose work comes at set times after start: each AwaitWork sleeps
// until the next piece (or the deadline, or an interrupt) and does it; the
// piece numbered fillsAfter fills the buffer.
class ScriptedDevice final : public WaveInDevice {
 public:
  SleepClock::time_point start = SleepClock::now();
  std::vector<milliseconds> work;
  std::size_t next = 0;
  std::size_t fillsAfter = 0;
  WaveHeader buffer;
  int awaits = 0;

 protected:
  bool AwaitsWork() const override { return true; }
  void AwaitWork(SleepClock::time_point deadline) override {
    ++awaits;
    const SleepClock::time_point until = next < work.size() ? std::min(deadline, start + work[next]) : deadline;
    pollfd watch{SleepInterruptFd(), POLLIN, 0};
    const auto left = std::chrono::ceil<milliseconds>(until - SleepClock::now()).count();
    if (poll(&watch, 1, static_cast<int>(std::max<long long>(left, 0))) > 0) return;
    if (next < work.size() && SleepClock::now() >= start + work[next]) {
      ++next;
      if (next == fillsAfter) MarkWaveHeaderDone(buffer, 0);
    }
  }
};

// A device with no wait of its own.
class PlainDevice final : public WaveInDevice {};

struct WaveInWaitTest : ::testing::Test {
  void TearDown() override { ResetSleepInterrupt(); }
};

// A wait with 4 ms steps wakes only for the device's work: the look is due
// at the end of the step in which the work filled the buffer, and the
// capture's steps go on from there.
TEST_F(WaveInWaitTest, ADeviceThatAwaitsItsWorkWakesOnlyForItAndKnowsWhenTheLookIsDue) {
  const struct {
    const char* what;
    std::vector<milliseconds> work;
    std::size_t fillsAfter;  // 0: done from the start
    int awaits;
    milliseconds due;      // the next look, after start
    milliseconds atLeast;  // slept
  } cases[] = {
      {"done from the start: the next step's end", {}, 0, 0, milliseconds(4), milliseconds(0)},
      {"filled inside the third step", {milliseconds(9)}, 1, 1, milliseconds(12), milliseconds(9)},
      {"work that leaves it waiting, then fills it", {milliseconds(2), milliseconds(5), milliseconds(13)}, 3, 3,
       milliseconds(16), milliseconds(13)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    device.work = c.work;
    device.fillsAfter = c.fillsAfter;
    if (c.fillsAfter == 0) MarkWaveHeaderDone(device.buffer, 0);
    device.start = SleepClock::now();
    SleepClock::time_point lookDue = device.start;
    EXPECT_FALSE(WaveInAwaitBuffer(&device, device.buffer, 4, &lookDue));
    EXPECT_GE(SleepClock::now() - device.start, c.atLeast);
    EXPECT_EQ(device.awaits, c.awaits);
    // The steps start when the first look is over, a moment after start.
    EXPECT_GE(lookDue - device.start, c.due);
    EXPECT_LT(lookDue - device.start, c.due + milliseconds(4)) << "a step too late";
  }
}

// Without a wait of the device's own (or without a device), the wait is what
// it stands for: a sleep to each step's end and a look after it. A buffer
// filled 1 ms in is found no sooner than the end of the first 2 ms step (a
// wait that looked all the time would find it at once), and one filled 5 ms
// in by a later look, after looks that found nothing. Under load a sleep
// overruns its step and the steps after it start late, so the step a buffer
// is found in is not fixed beyond that.
TEST_F(WaveInWaitTest, WithoutADeviceThatAwaitsItsWorkItLooksAtEveryStepEnd) {
  PlainDevice plain;
  const struct {
    const char* what;
    WaveInHandle device;
  } devices[] = {{"a device without a wait of its own", &plain}, {"no device", nullptr}};
  for (const auto& d : devices) {
    for (const milliseconds fillsAfter : {milliseconds(1), milliseconds(5)}) {
      SCOPED_TRACE(std::string(d.what) + ", filled after " + std::to_string(fillsAfter.count()) + " ms");
      WaveHeader buffer;
      const SleepClock::time_point start = SleepClock::now();
      std::thread filler([&buffer, start, fillsAfter] {
        std::this_thread::sleep_until(start + fillsAfter);
        MarkWaveHeaderDone(buffer, 0);
      });
      SleepClock::time_point lookDue = start;
      EXPECT_FALSE(WaveInAwaitBuffer(d.device, buffer, 2, &lookDue));
      const SleepClock::time_point returned = SleepClock::now();
      filler.join();
      EXPECT_GE(returned, lookDue);
      EXPECT_GE(returned - start, fillsAfter) << "done reported before the buffer was filled";
      EXPECT_GE(lookDue - start, milliseconds(2)) << "a look before the first step's end";
    }
  }
}

// The close sequence wakes a worker in the middle of a long sleep, and the
// sleeps after the reset sleep their full time again.
TEST_F(WaveInWaitTest, InterruptWakesALongSleepAtOnce) {
  std::thread closer([] {
    std::this_thread::sleep_for(milliseconds(30));
    InterruptSleeps();
  });
  const SleepClock::time_point start = SleepClock::now();
  EXPECT_TRUE(SleepMs(60000));
  EXPECT_LT(SleepClock::now() - start, milliseconds(30000));
  closer.join();
  ResetSleepInterrupt();
  const SleepClock::time_point again = SleepClock::now();
  EXPECT_FALSE(SleepMs(20));
  EXPECT_GE(SleepClock::now() - again, milliseconds(20));
}

// A look that ran past its step's end starts the next step when it ends.
TEST_F(WaveInWaitTest, TheStepAfterALookThatRanLongStartsWhenTheLookEnds) {
  const SleepClock::time_point now = SleepClock::now();
  EXPECT_EQ(StepAfter(now + milliseconds(3), 4), now + milliseconds(7));
  const SleepClock::time_point late = StepAfter(now - milliseconds(10), 4);
  EXPECT_GE(late, now + milliseconds(4));
  EXPECT_LT(late, now + milliseconds(1000));
}

// The close sequence must reach a worker that waits on a silent device, and
// every sleep after it returns at once until the reset.
TEST_F(WaveInWaitTest, InterruptEndsAWaitForADeviceThatNeverWorks) {
  ScriptedDevice device;
  ASSERT_GE(SleepInterruptFd(), 0);
  std::thread closer([] {
    std::this_thread::sleep_for(milliseconds(30));
    InterruptSleeps();
  });
  SleepClock::time_point lookDue = SleepClock::now();
  EXPECT_TRUE(WaveInAwaitBuffer(&device, device.buffer, 4, &lookDue));
  closer.join();
  EXPECT_TRUE(WaveInAwaitBuffer(&device, device.buffer, 4, &lookDue));
  EXPECT_TRUE(SleepMs(1000));
  EXPECT_TRUE(WaveInAwaitBuffer(nullptr, device.buffer, 4, &lookDue));

  ResetSleepInterrupt();
  pollfd watch{SleepInterruptFd(), POLLIN, 0};
  EXPECT_EQ(poll(&watch, 1, 0), 0) << "a reset leaves nothing to read";
  EXPECT_FALSE(SleepMs(1));
}

}  // namespace

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/sleep.h"

namespace {

using std::chrono::milliseconds;

// A device whose work comes at set times after start: each AwaitWork sleeps
// until the next piece (or the deadline, or an interrupt) and does it; the
// piece numbered readyAfter makes the caller's wait ready.
class ScriptedDevice final : public SleepCompanion {
 public:
  void AwaitWork(SleepClock::time_point deadline) override {
    ++awaits;
    const SleepClock::time_point until = next < work.size() ? std::min(deadline, start + work[next]) : deadline;
    pollfd watch{SleepInterruptFd(), POLLIN, 0};
    const auto left = std::chrono::ceil<milliseconds>(until - SleepClock::now()).count();
    if (poll(&watch, 1, static_cast<int>(std::max<long long>(left, 0))) > 0) return;
    if (next < work.size() && SleepClock::now() >= start + work[next]) {
      ++next;
      if (next == readyAfter) ready = true;
    }
  }

  SleepClock::time_point start = SleepClock::now();
  std::vector<milliseconds> work;
  std::size_t next = 0;
  std::size_t readyAfter = 0;
  bool ready = false;
  int awaits = 0;
};

struct SleepStepsTest : ::testing::Test {
  void TearDown() override {
    SetSleepCompanion(nullptr);
    ResetSleepInterrupt();
  }
};

// A loop that looks every 4 ms wakes only for the device's work: the look is
// due at the end of the step in which the work made it ready, and the loop's
// steps go on from there.
TEST_F(SleepStepsTest, WithADeviceItWakesOnlyForTheWorkAndKnowsWhenTheLookIsDue) {
  const struct {
    const char* what;
    std::vector<milliseconds> work;
    std::size_t readyAfter;  // 0: ready from the start
    int awaits;
    milliseconds due;  // the next look, after start
    milliseconds atLeast;  // slept
  } cases[] = {
      {"ready from the start: the next step's end", {}, 0, 0, milliseconds(4), milliseconds(0)},
      {"ready inside the third step", {milliseconds(9)}, 1, 1, milliseconds(12), milliseconds(9)},
      {"work that leaves it waiting, then ready", {milliseconds(2), milliseconds(5), milliseconds(13)}, 3, 3,
       milliseconds(16), milliseconds(13)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice device;
    device.work = c.work;
    device.readyAfter = c.readyAfter;
    device.ready = c.readyAfter == 0;
    SetSleepCompanion(&device);
    device.start = SleepClock::now();
    SleepClock::time_point lookDue = device.start;
    EXPECT_FALSE(SleepStepsUntil(4, &lookDue, [&device] { return device.ready; }));
    EXPECT_GE(SleepClock::now() - device.start, c.atLeast);
    EXPECT_EQ(device.awaits, c.awaits);
    // The steps start when the first look is over, a moment after start.
    EXPECT_GE(lookDue - device.start, c.due);
    EXPECT_LT(lookDue - device.start, c.due + milliseconds(4)) << "a step too late";
  }
}

// Without a device to wait for, the loop is what it stands for: a sleep to
// each step's end and a look after it.
TEST_F(SleepStepsTest, WithoutADeviceItLooksAtEveryStepEnd) {
  int looks = 0;
  const SleepClock::time_point start = SleepClock::now();
  SleepClock::time_point lookDue = start;
  EXPECT_FALSE(SleepStepsUntil(2, &lookDue, [&looks] { return ++looks == 3; }));
  EXPECT_EQ(looks, 3);
  EXPECT_GE(SleepClock::now(), lookDue);
  EXPECT_GE(lookDue - start, milliseconds(6));

  // A companion belongs to the thread that set it.
  ScriptedDevice device;
  SetSleepCompanion(&device);
  std::thread other([] {
    EXPECT_EQ(GetSleepCompanion(), nullptr);
    SleepClock::time_point due = SleepClock::now();
    int otherLooks = 0;
    EXPECT_FALSE(SleepStepsUntil(1, &due, [&otherLooks] { return ++otherLooks == 2; }));
  });
  other.join();
  EXPECT_EQ(device.awaits, 0);
}

// A look that ran past its step's end starts the next step when it ends.
TEST_F(SleepStepsTest, TheStepAfterALookThatRanLongStartsWhenTheLookEnds) {
  const SleepClock::time_point now = SleepClock::now();
  EXPECT_EQ(StepAfter(now + milliseconds(3), 4), now + milliseconds(7));
  const SleepClock::time_point late = StepAfter(now - milliseconds(10), 4);
  EXPECT_GE(late, now + milliseconds(4));
  EXPECT_LT(late, now + milliseconds(1000));
}

// The close sequence must reach a worker that waits on a silent device, and
// every sleep after it returns at once until the reset.
TEST_F(SleepStepsTest, InterruptEndsAWaitForADeviceThatNeverWorks) {
  ScriptedDevice device;
  SetSleepCompanion(&device);
  ASSERT_GE(SleepInterruptFd(), 0);
  std::thread closer([] {
    std::this_thread::sleep_for(milliseconds(30));
    InterruptSleeps();
  });
  SleepClock::time_point lookDue = SleepClock::now();
  EXPECT_TRUE(SleepStepsUntil(4, &lookDue, [] { return false; }));
  closer.join();
  EXPECT_TRUE(SleepStepsUntil(4, &lookDue, [] { return false; }));
  EXPECT_TRUE(SleepMs(1000));
  SetSleepCompanion(nullptr);
  EXPECT_TRUE(SleepStepsUntil(4, &lookDue, [] { return false; }));

  ResetSleepInterrupt();
  pollfd watch{SleepInterruptFd(), POLLIN, 0};
  EXPECT_EQ(poll(&watch, 1, 0), 0) << "a reset leaves nothing to read";
  EXPECT_FALSE(SleepMs(1));
}

}  // namespace

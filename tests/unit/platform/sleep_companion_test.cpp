#include <gtest/gtest.h>

#include <thread>

#include "platform/sleep.h"

namespace {

class CountingCompanion final : public SleepCompanion {
 public:
  void AfterSleep() override { ++runs; }
  int runs = 0;
};

struct SleepCompanionTest : ::testing::Test {
  void TearDown() override {
    SetSleepCompanion(nullptr);
    ResetSleepInterrupt();
  }
  CountingCompanion companion;
};

// A recording thread's device is serviced only through its own sleeps: each
// one, full or cut short, runs the companion once, and no other thread's does.
TEST_F(SleepCompanionTest, RunsAfterEachSleepOfItsOwnThreadOnly) {
  SetSleepCompanion(&companion);
  EXPECT_EQ(GetSleepCompanion(), &companion);
  EXPECT_FALSE(SleepMs(1));
  EXPECT_FALSE(SleepMs(0));
  EXPECT_EQ(companion.runs, 2);

  std::thread other([] {
    EXPECT_EQ(GetSleepCompanion(), nullptr);
    SleepMs(1);
  });
  other.join();
  EXPECT_EQ(companion.runs, 2);

  InterruptSleeps();
  EXPECT_TRUE(SleepMs(1000));
  EXPECT_EQ(companion.runs, 3);
  ResetSleepInterrupt();

  SetSleepCompanion(nullptr);
  SleepMs(1);
  EXPECT_EQ(companion.runs, 3);
}

}  // namespace

// The window's timer on Qt: a skip lets its ticks go by without a call and
// tells the tick after it how many went by; ending a skip early, also from
// another thread, brings the ticks back; a killed timer stays silent.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/qt/window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kTimer = 1;
constexpr unsigned kMs = 20;

class WindowTimer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "window_timer_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit Qt's own globals go first.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
  }

  WindowTimer() {
    host.Events().timer = [this](unsigned) {
      ticks.push_back(Clock::now());
      passedBefore.push_back(pendingPassed);
      pendingPassed = 0;
      if (onTick) onTick(ticks.size());
    };
    host.Events().timerTicksPassed = [this](unsigned, unsigned passed) { pendingPassed = passed; };
  }

  // Runs the event loop until `count` ticks have come, or for at most `ms`.
  void RunUntilTicks(std::size_t count, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (ticks.size() < count && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }

  QtWindowHost host{Size{300, 150}, QImage(16, 16, QImage::Format_ARGB32)};
  std::vector<Clock::time_point> ticks;
  std::vector<unsigned> passedBefore;  // ticksPassed reported before each tick
  unsigned pendingPassed = 0;
  std::function<void(std::size_t tick)> onTick;
};

TEST_F(WindowTimer, ASkipLetsItsTicksGoByAndTheNextTickSaysHowMany) {
  onTick = [this](std::size_t tick) {
    if (tick == 2) host.SkipTimerTicks(kTimer, 3);
  };
  host.SetTimer(kTimer, kMs);
  RunUntilTicks(4, 10000);
  ASSERT_EQ(ticks.size(), 4u);
  EXPECT_EQ(passedBefore, (std::vector<unsigned>{0, 0, 3, 0}));
  // Four steps from the second tick to the third: the three that went by and its own.
  EXPECT_GE(ticks[2] - ticks[1], std::chrono::milliseconds(4 * kMs - 2));
}

TEST_F(WindowTimer, AnotherThreadEndsASkipAndTheTicksComeBack) {
  onTick = [this](std::size_t tick) {
    if (tick == 1) host.SkipTimerTicks(kTimer, 100000);
  };
  host.SetTimer(kTimer, kMs);
  RunUntilTicks(1, 10000);
  ASSERT_EQ(ticks.size(), 1u);
  std::thread worker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kMs));
    host.EndTimerSkip(kTimer, Clock::now());
  });
  // The skip alone would last more than half an hour.
  RunUntilTicks(3, 10000);
  worker.join();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_LT(passedBefore[1], 100000u);
  EXPECT_EQ(passedBefore[2], 0u);
}

TEST_F(WindowTimer, ATickDueSinceTheChangeComesAtOnce) {
  Clock::time_point changed;
  onTick = [&](std::size_t tick) {
    if (tick != 1) return;
    changed = Clock::now();
    host.SkipTimerTicks(kTimer, 100000);
  };
  host.SetTimer(kTimer, kMs);
  RunUntilTicks(1, 10000);
  ASSERT_EQ(ticks.size(), 1u);
  // Past the next tick's time, which fell after the change.
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * kMs));
  host.EndTimerSkip(kTimer, changed);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(passedBefore[1], 0u);
}

TEST_F(WindowTimer, AKilledTimerIsSilentAndItsSkipCannotBeEnded) {
  onTick = [this](std::size_t tick) {
    if (tick == 1) host.SkipTimerTicks(kTimer, 5);
  };
  host.SetTimer(kTimer, kMs);
  RunUntilTicks(1, 10000);
  host.KillTimer(kTimer);
  host.EndTimerSkip(kTimer, Clock::now());
  RunUntilTicks(2, 20 * kMs);
  EXPECT_EQ(ticks.size(), 1u);
}

}  // namespace

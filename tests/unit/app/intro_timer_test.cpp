// The periodic timer that drives the intro: its period, calls that never
// overlap, and a kill that leaves no call behind.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/mm_timer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Ticks {
  std::atomic<int> calls{0};
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::atomic<unsigned> lastId{0};
  std::atomic<bool> killFromInside{false};
  int plain = 0;  // written only by the callbacks; read after the kill
};

void Tick(unsigned id, std::uintptr_t user) {
  auto* ticks = reinterpret_cast<Ticks*>(user);
  if (ticks->inside.fetch_add(1) != 0) ticks->overlapped = true;
  ++ticks->plain;
  ticks->lastId = id;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ticks->inside.fetch_sub(1);
  ticks->calls.fetch_add(1);
  if (ticks->killFromInside.load()) TimeKillEvent(id);
}

TEST(IntroTimer, CallsAboutEveryPeriodWithItsUserValueUntilKilled) {
  Ticks ticks;
  const auto start = Clock::now();
  const unsigned id = TimeSetEvent(10, &Tick, reinterpret_cast<std::uintptr_t>(&ticks));
  ASSERT_NE(id, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(205));
  TimeKillEvent(id);
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  const int calls = ticks.calls.load();
  // 20 periods; generous bounds for a loaded machine, never a burst.
  EXPECT_GE(calls, 10);
  EXPECT_LE(calls, elapsed / 10 + 1);
  EXPECT_FALSE(ticks.overlapped.load());
  EXPECT_EQ(ticks.lastId.load(), id);

  // The kill has joined the timer's thread: no call follows, and what the
  // calls wrote is visible without further synchronisation.
  EXPECT_EQ(ticks.plain, calls);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.calls.load(), calls);
}

TEST(IntroTimer, TimersHaveDistinctIdsAndKillingOneLeavesTheOther) {
  Ticks a, b;
  const unsigned idA = TimeSetEvent(10, &Tick, reinterpret_cast<std::uintptr_t>(&a));
  const unsigned idB = TimeSetEvent(10, &Tick, reinterpret_cast<std::uintptr_t>(&b));
  ASSERT_NE(idA, 0u);
  ASSERT_NE(idB, 0u);
  EXPECT_NE(idA, idB);
  TimeKillEvent(idA);
  const int before = b.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_GT(b.calls.load(), before);
  TimeKillEvent(idB);
  TimeKillEvent(idB);  // a second kill of the same id is ignored
  TimeKillEvent(0);
}

TEST(IntroTimer, CanBeKilledFromItsOwnCallback) {
  Ticks ticks;
  ticks.killFromInside = true;
  const unsigned id = TimeSetEvent(10, &Tick, reinterpret_cast<std::uintptr_t>(&ticks));
  ASSERT_NE(id, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  EXPECT_EQ(ticks.calls.load(), 1);
  TimeKillEvent(id);  // already gone
}

}  // namespace

// Periodic timers that call back on a thread of their own, for the intro's
// 10 ms animation steps. Plain C++ on std::thread.
#pragma once
#include <cstdint>

using TimerProc = void (*)(unsigned timerId, std::uintptr_t user);

// Starts a periodic timer that calls proc every delayMs milliseconds on its own
// thread until killed; calls never overlap. Returns the timer's id (never 0), or
// 0 when the timer cannot be started (no thread or no memory to be had; one
// line on stderr then).
unsigned TimeSetEvent(unsigned delayMs, TimerProc proc, std::uintptr_t user);

// Stops the timer and waits for its thread to end, so that everything its
// calls did happens-before the return. Called from inside the timer's own
// callback it stops the timer without waiting. Unknown ids are ignored.
void TimeKillEvent(unsigned timerId);

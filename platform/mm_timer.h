// Periodic timers that call back on a thread of their own, for the intro's
// 10 ms animation steps. Plain C++ on std::thread.
#pragma once
#include <cstdint>

using TimerProc = void (*)(unsigned timerId, unsigned message, std::uintptr_t user, std::uintptr_t reserved1,
                           std::uintptr_t reserved2);

// Starts a periodic timer that calls proc every delayMs milliseconds on its own
// thread until killed; calls never overlap. resolution is accepted for the
// classic signature and not needed here. Returns the timer's id (never 0), or
// 0 when the timer cannot be started (no thread or no memory to be had; one
// line on stderr then).
unsigned TimeSetEvent(unsigned delayMs, unsigned resolution, TimerProc proc, std::uintptr_t user);

// Stops the timer and waits for its thread to end, so that everything its
// calls did happens-before the return. Called from inside the timer's own
// callback it stops the timer without waiting. Unknown ids are ignored.
void TimeKillEvent(unsigned timerId);

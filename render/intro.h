// The start-up intro: a picture built cell by cell on the meter's grid, driven
// by a 10 ms timer on a thread of its own.
#pragma once
#include <cstdint>

#include "state/main_window_state.h"

// The built-in intro picture: 17 rows of 16 cells, '8' lit.
extern const char* const g_szIntroPicture[kBandRows];

// The unlit grid and the title, presented once before the timer starts.
void DrawIntroBackground(MainWindowState* dlg);
// The timer's callback; dwUser is the MainWindowState*.
void IntroStepProc(unsigned uTimerID, unsigned uMsg, std::uintptr_t dwUser, std::uintptr_t dw1, std::uintptr_t dw2);

// Back to the values at program start, so that the animation can run again; for tests.
void ResetIntroState();

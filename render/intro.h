// The start-up intro: a picture built cell by cell on the meter's grid, driven
// by a 10 ms timer on a thread of its own.
#pragma once
#include <atomic>
#include <cstdint>

#include "render/painter.h"

// The built-in intro picture: 17 rows of 16 cells, '8' lit: a word on rows 0
// to 7, four blank rows, and the version on rows 12 to 16.
extern const char* const g_szIntroPicture[kBandRows];

// The unlit grid and the title, presented once before the timer starts.
void DrawIntroBackground(Painter& painter);
// One step of the timer: moves the intro on while introFlag is 1 and clears
// it when the picture is complete; presents either way.
void IntroStepProc(Painter& painter, std::atomic<std::uint8_t>& introFlag);

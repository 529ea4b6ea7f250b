// The strip of status icons under the window-mode meter.
#pragma once
#include <cstdint>

#include "platform/surface.h"
#include "render/painter.h"
#include "settings/choices.h"

// One frame of the activity indicator: counts the frame (levelSum: the sum of
// its clamped band levels, 0 for silence) and returns the picture it shows,
// one of StripContent::indicator's.
int StepIndicator(StatusStripMemory& strip, int levelSum);

// levelSum: the sum of the frame's clamped band levels; cycleMs: the worker's
// cycle time as read for this frame. overLastFrame: the surface still holds
// the last window-mode frame, strip included, and only what changed there
// is drawn again; otherwise the strip's area has been cleared to black.
void DrawStatusStrip(Painter& painter, Surface& surface, const Choices& choices, std::uint32_t cycleMs,
                     int levelSum, bool overLastFrame);

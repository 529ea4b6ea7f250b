// The strip of status icons under the window-mode meter.
#pragma once
#include <cstdint>

#include "platform/surface.h"
#include "render/painter.h"
#include "settings/choices.h"

// levelSum: the sum of the frame's clamped band levels; cycleMs: the worker's
// cycle time as read for this frame.
void DrawStatusStrip(Painter& painter, Surface& surface, const Choices& choices, std::uint32_t cycleMs,
                     int levelSum);

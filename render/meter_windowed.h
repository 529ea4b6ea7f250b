// The window-mode meter and its frequency labels.
#pragma once
#include <cstdint>

#include "platform/surface.h"
#include "render/painter.h"
#include "settings/choices.h"

// One frame: bands, labels and the status strip into surface. cycleMs: the
// worker's cycle time as read for this frame.
void DrawMeterWindowed(Painter& painter, Surface& surface, const int levels[kBandCount], const Choices& choices,
                       std::uint32_t cycleMs);

// The height band shows in window mode, in cells.
int WindowedShownHeight(const Painter& painter, int band);

constexpr int kBandLabelSize = 16;
// The label of a band of the given frequency in Hz, NUL-terminated in out:
// " 64" below 100, "128" up to 999, " 1k" (whole kilohertz) from 1000 on.
// Returns its length.
int FormatBandLabel(std::uint32_t frequency, char (&out)[kBandLabelSize]);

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

// What a window-mode frame in mode on surface would be drawn over: equal to
// painter.windowDrawn when the surface still holds the last such frame.
WindowPicture WindowPictureOf(const Painter& painter, const Surface& surface, DisplayMode mode);
// The height band shows in window mode, in cells.
int WindowedShownHeight(const Painter& painter, int band);

constexpr int kBandLabelSize = 16;
// The label of a band of the given frequency in Hz, NUL-terminated in out:
// " 64" below 100, "128" up to 999, " 1k" (whole kilohertz) from 1000 on.
// Returns its length.
int FormatBandLabel(std::uint32_t frequency, char (&out)[kBandLabelSize]);

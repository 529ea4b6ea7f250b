// The window-mode meter, its own state and its frequency labels.
#pragma once
#include <cstdint>

#include "platform/surface.h"
#include "state/main_window_state.h"

// One frame: bands, labels and the status strip into surface.
void DrawMeterWindowed(MainWindowState* dlg, Surface& surface, const int levels[kBandCount]);

// Back to the values at program start (all levels and heights 0); for tests.
void ResetWindowedMeterState();
// The height band shows in window mode, in cells.
int WindowedShownHeight(int band);

constexpr int kBandLabelSize = 16;
// The label of a band of the given frequency in Hz, NUL-terminated in out:
// " 64" below 100, "128" up to 999, " 1k" (whole kilohertz) from 1000 on.
// Returns its length.
int FormatBandLabel(std::uint32_t frequency, char (&out)[kBandLabelSize]);

// The arithmetic of one analysis cycle: the windowed 1024-point transform of
// a recorded frame and its 16 band levels. Data in, data out: no device, no
// thread, no shared state; the caller records the frame and publishes the
// levels.
#pragma once
#include <array>
#include <optional>

#include "analysis/band_table.h"

// The fixed cosine window: w(i) = a - b cos(2 pi (i + 1) / 1024).
constexpr double kWindowOffset = 0.2810639;
constexpr double kWindowCosine = 0.3228573;

// The 16 levels of one frame, band 0 first: bin magnitude / 51200, one unit
// one meter cell.
using BandLevels = std::array<float, kBandCount>;

// Windows frame[kFrameLead ...] and transforms it. Nothing when its working
// memory cannot be had.
std::optional<BandLevels> ComputeBandLevels(const float* frame);

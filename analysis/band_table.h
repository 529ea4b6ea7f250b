// The 16 band frequencies in Hz, in band order. At 65536 samples per second
// and 1024 points one bin is exactly 64 Hz wide, so a band's bin is its
// frequency shifted right by 6 (bins 1 to 13, 15, 31 and 62).
#pragma once
#include <cstdint>

#include "state/live_values.h"

inline constexpr std::uint32_t BandTable[kBandCount] = {64,  128, 192, 256, 320, 384,  448,  512,
                                                576, 640, 704, 768, 832, 1000, 2000, 4000};

constexpr std::uint32_t BandBin(int band) { return BandTable[band] >> 6; }

// One analysis cycle: a fresh recording into FrameBuffer, then the windowed
// 1024-point transform and the 16 band levels. AnalyzeFrame itself is declared
// with the main window (app/tessaly_dlg.h).
#pragma once
#include <atomic>

// The fixed cosine window: w(i) = a - b cos(2 pi (i + 1) / 1024).
constexpr double kWindowOffset = 0.2810639;
constexpr double kWindowCosine = 0.3228573;

// Windows frame[kFrameLead ...], transforms it and stores the 16 band levels
// (bin magnitude / 51200, one unit one meter cell) into levels, band 0 first.
void ComputeBandLevels(const float* frame, std::atomic<float>* levels);

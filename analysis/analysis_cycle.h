// One analysis cycle: a fresh recording into FrameBuffer, then the windowed
// 1024-point transform and the 16 band levels.
#pragma once
#include <atomic>

#include "state/main_window_state.h"

// The fixed cosine window: w(i) = a - b cos(2 pi (i + 1) / 1024).
constexpr double kWindowOffset = 0.2810639;
constexpr double kWindowCosine = 0.3228573;

// Windows frame[kFrameLead ...], transforms it and stores the 16 band levels
// (bin magnitude / 51200, one unit one meter cell) into levels, band 0 first.
// False, with the levels untouched, when its working memory cannot be had.
bool ComputeBandLevels(const float* frame, std::atomic<float>* levels);

// One cycle for the worker: records afresh and stores the levels into
// m_fBandLevel. Returns 0; when the recording fails (the capture is then
// closed) or the transform finds no memory, it clears m_bRunning, leaves the
// levels as they were and returns 1, so that the worker asks the window to
// close.
int AnalyzeFrame(MainWindowState* dlg);

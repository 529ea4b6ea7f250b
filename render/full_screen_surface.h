// The full-screen surface's pixels exist only while full screen needs them:
// a surface the size of a 4K monitor is 25 MB that window mode never draws.
#pragma once
#include "render/painter.h"

// Gives m_dcFull a black bitmap of the full-screen meter's size (set by
// FitFullScreenToMonitor), unless it holds one of that size already. Without
// the memory it says so on stderr and returns false; m_dcFull then holds no
// pixels. UI thread, while full screen is off.
bool AcquireFullScreenSurface(Painter& painter);

// Whether m_dcFull holds the full-screen pixels.
inline bool HoldsFullScreenSurface(const Painter& painter) {
  return painter.m_dcFull.SelectedBitmap() == &painter.m_bmpFull;
}

// Gives the pixels back to the system. UI thread, while full screen is off
// and no other thread can present it: the redraw timer's, not the intro's.
void ReleaseFullScreenSurface(Painter& painter);

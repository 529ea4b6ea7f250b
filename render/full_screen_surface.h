// The full-screen surface's pixels exist only while full screen needs them:
// a surface the size of a 4K monitor is 25 MB that window mode never draws.
#pragma once
#include "state/main_window_state.h"

// Gives m_dcFull a black bitmap of the full-screen meter's size (set by
// FitFullScreenToMonitor), unless it holds one of that size already. Without
// the memory it says so on stderr and returns false; m_dcFull then holds no
// pixels. UI thread, while full screen is off.
bool AcquireFullScreenSurface(MainWindowState* dlg);

// Gives the pixels back to the system. UI thread, while full screen is off
// and no other thread can present it: the redraw timer's, not the intro's.
void ReleaseFullScreenSurface(MainWindowState* dlg);

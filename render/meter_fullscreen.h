// The screen-sized meter, with its own state kept apart from the window-mode
// meter's.
#pragma once
#include "platform/surface.h"
#include "state/main_window_state.h"

// The full-screen layout members from m_cxScreen and m_cyScreen.
void ComputeFullScreenLayout(MainWindowState* dlg);
void DrawMeterFullScreen(MainWindowState* dlg, Surface& surface, const int levels[kBandCount]);

// Back to the values at program start (all heights 0); for tests.
void ResetFullScreenMeterState();
// The height band shows on the full-screen meter, in cells.
int FullScreenShownHeight(int band);

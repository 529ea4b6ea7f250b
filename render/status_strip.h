// The strip of status icons under the window-mode meter, with the activity
// indicator's counters as its own state.
#pragma once
#include "platform/surface.h"
#include "state/main_window_state.h"

// levelSum: the sum of the frame's clamped band levels.
void DrawStatusStrip(MainWindowState* dlg, Surface& surface, int levelSum);

// Back to the values at program start (no silent frames, indicator frame 1); for tests.
void ResetStatusStripState();

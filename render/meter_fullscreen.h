// The full-screen meter's own state, kept apart from the window-mode meter's.
#pragma once

// Back to the values at program start (all heights 0); for tests.
void ResetFullScreenMeterState();
// The height band shows on the full-screen meter, in cells.
int FullScreenShownHeight(int band);

// The status strip's own state: the activity indicator's counters.
#pragma once

// Back to the values at program start (no silent frames, indicator frame 1); for tests.
void ResetStatusStripState();

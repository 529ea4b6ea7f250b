// The intro's animation state, which otherwise lives once per process.
#pragma once

// Back to the values at program start, so that the animation can run again; for tests.
void ResetIntroState();

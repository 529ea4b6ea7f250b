// One analysis cycle as the worker runs it: a fresh recording into the frame
// (capture/), its band levels (analysis/), published for the redraw.
#pragma once
#include "analysis/frame_buffer.h"
#include "state/live_values.h"

// Records afresh into frame (the capture's consumer) and stores the levels
// into m_fBandLevel. Returns 0; when
// the recording fails (the capture is then closed) or the transform finds no
// memory, it clears m_bRunning, leaves the levels as they were and returns 1,
// so that the worker asks the window to close.
int AnalyzeFrame(LiveValues& live, FrameBuffer& frame);

// The frame that one recording fills: the first block of every recording
// (entries 0 to 99) and then the 1024 samples that are analysed. Used on the
// analysis worker only, while the main window owns its lifetime.
#pragma once
#include <cstdint>

constexpr int kFrameSamples = 1124;
constexpr int kFrameLead = 100;        // the first block, never analysed
constexpr int kAnalysisPoints = 1024;  // entries kFrameLead onwards

// View of the storage, null when none is allocated.
extern float* FrameBuffer;
// Samples written into FrameBuffer in the current cycle, 0 to kFrameSamples.
extern std::int32_t g_nFrameFill;

// Called by the main window's start-up and close sequence.
bool AllocateFrameBuffer();
void FreeFrameBuffer();

// The capture's block callback: appends a block (null: silence) to the frame
// and returns 1 once the frame is complete, else 0.
int AccumulateSamples(const std::int16_t* samples, unsigned count);

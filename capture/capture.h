// Recording from the default sound input in fixed blocks. A small procedural
// module around one process-wide record: at most one capture is open at a
// time. CaptureOpen runs on the main window's thread before the worker starts,
// CaptureRun on the analysis worker only, CaptureClose on whichever thread
// owns the capture at that moment; the state below is handed from one to the
// other, never shared at once.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/wave_in.h"

// The block consumer: the value given to CaptureOpen, 16-bit samples and their
// count; non-zero asks to stop.
using CaptureBlockCallback = int (*)(void* consumer, const std::int16_t* samples, unsigned count);

// The capture record. Made zero-filled by CaptureOpen, freed by CaptureClose.
struct CaptureContext {
  std::int32_t nSamplesPerBlock = 0;  // samples handed to the callback per call
  std::int32_t nBytesPerSample = 0;
  double dSampleRate = 0.0;
  std::int32_t nChannels = 0;
  std::int32_t nCurrentBuffer = 0;    // the buffer the pump waits on
  std::int32_t nBytesPerBuffer = 0;
  std::int32_t nBytesPerBlock = 0;
  std::int32_t nBufferCount = 0;
  std::int32_t nBlocksPerBuffer = 0;
  std::int32_t bRecording = 0;        // the pump runs while non-zero
  WaveInHandle hWaveIn = nullptr;     // the open device, null when none
  std::unique_ptr<WaveHeader[]> pHeaders;  // one per capture buffer
  CaptureBlockCallback pfnBlock = nullptr;
  void* pConsumer = nullptr;  // handed to pfnBlock with every block
  // The capture buffers themselves; header i's data points into buffer i.
  // Held as 16-bit samples, which is what the device writes into them.
  std::unique_ptr<std::unique_ptr<std::int16_t[]>[]> pBuffers;
};

extern std::unique_ptr<CaptureContext> g_pCapture;  // null whenever no record exists
extern std::uint8_t g_bCaptureOpen;
// How far set-up came: 1 record made, 2 header array made, 3 a buffer made.
extern std::int32_t g_nCaptureStage;
// Calls of CaptureClose since the last record was made; it acts only at 0.
extern std::int32_t g_nCaptureCloseCount;

// 0 on success, 1 on failure; every failure leaves the module closed, and the
// five user-facing conditions are reported through ShowWarning. onBlock
// receives every block that CaptureRun records, with consumer; the module
// never names either.
int CaptureOpen(double sampleRate, CaptureBlockCallback onBlock, void* consumer);
// Records afresh: queues every buffer, starts the device, hands blocks to the
// callback until it asks to stop, then resets the device. Blocks the caller
// for the recording. On failure the capture has been closed.
int CaptureRun();
// Tears down whatever set-up made, at most once per record.
void CaptureClose();

// Steps of the above.
void CapturePlanBuffers();
int CaptureAllocateBuffers();
void CapturePump();

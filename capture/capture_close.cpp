/*
 * Tears the capture down with the device first, then the buffers, the header array and the record.
 * Failure paths may overlap, because a repeated call only adds to the count.
 */
#include "capture/capture.h"

void CaptureClose() {
  CaptureContext* capture = g_pCapture.get();
  if (g_nCaptureCloseCount != 0 || capture == nullptr) {
    ++g_nCaptureCloseCount;
    return;
  }
  // The device is stopped and closed before any buffer it may hold is freed.
  if (capture->hWaveIn != nullptr) {
    WaveInReset(capture->hWaveIn);
    WaveInClose(capture->hWaveIn);
    capture->hWaveIn = nullptr;
  }
  if (g_nCaptureStage == 3) {
    for (std::int32_t i = 0; i < capture->nBufferCount; ++i) {
      // A null data pointer marks a header whose buffer was never made.
      if (capture->pHeaders[i].data != nullptr) {
        capture->pHeaders[i].data = nullptr;
        capture->pBuffers[i].reset();
      }
    }
  }
  if (g_nCaptureStage == 2 || g_nCaptureStage == 3) {
    capture->pHeaders.reset();
    capture->pBuffers.reset();
  }
  g_pCapture.reset();
  g_bCaptureOpen = 0;
  ++g_nCaptureCloseCount;
}

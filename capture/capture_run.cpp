#include "capture/capture.h"
#include "platform/sleep.h"

int CaptureRun() {
  CaptureContext* capture = g_pCapture.get();
  // Every device call is skipped while no device is held.
  for (std::int32_t i = 0; i < capture->nBufferCount; ++i) {
    if (capture->hWaveIn != nullptr &&
        WaveInAddBuffer(capture->hWaveIn, &capture->pHeaders[i], sizeof(WaveHeader)) != kWaveInOk) {
      CaptureClose();
      return 1;
    }
  }
  if (capture->hWaveIn != nullptr && WaveInStart(capture->hWaveIn) != kWaveInOk) {
    CaptureClose();
    return 1;
  }
  capture->bRecording = 1;
  CapturePump();
  if (capture->hWaveIn != nullptr && WaveInReset(capture->hWaveIn) != kWaveInOk) {
    CaptureClose();
    return 1;
  }
  return 0;
}

void CapturePump() {
  CaptureContext* capture = g_pCapture.get();
  capture->nCurrentBuffer = 0;
  bool stop = false;
  int result = 0;
  // When the pump's look is due: its 4 ms sleeps run back to back from here.
  SleepClock::time_point lookDue = SleepClock::now();
  while (capture->bRecording != 0) {
    WaveHeader& header = capture->pHeaders[capture->nCurrentBuffer];
    // The device sets the done bit from its own thread: read it afresh.
    if (!stop && (header.flags.load(std::memory_order_acquire) & kWaveHeaderDone) != 0) {
      const auto* samples = reinterpret_cast<const std::int16_t*>(header.data);
      for (std::int32_t k = 0; k < capture->nBlocksPerBuffer && !stop; ++k) {
        result = capture->pfnBlock(capture->pConsumer, samples + k * capture->nSamplesPerBlock,
                                   static_cast<unsigned>(capture->nSamplesPerBlock));
        if (result != 0) stop = true;
      }
      if (capture->hWaveIn != nullptr &&
          WaveInAddBuffer(capture->hWaveIn, &header, sizeof(WaveHeader)) != kWaveInOk) {
        result = 8;
      }
      capture->nCurrentBuffer = (capture->nCurrentBuffer + 1) % capture->nBufferCount;
    }
    // A cut-short sleep means the close sequence gave up waiting for this
    // thread: end the recording so the thread can return.
    bool interrupted = false;
    if (result == 0 && !stop) {
      // Until the awaited buffer is done, every look at it ends in nothing
      // but another 4 ms sleep: the device waits through those steps. The
      // next look may come as soon as the buffer is known done; it stands
      // for the look at the end of its step, and the pump's sleeps go on
      // from there.
      interrupted = WaveInAwaitBuffer(capture->hWaveIn, capture->pHeaders[capture->nCurrentBuffer], 4, &lookDue);
    } else {
      lookDue = StepAfter(lookDue, 4);
      interrupted = SleepUntil(lookDue);
    }
    if (result != 0 || stop || interrupted) capture->bRecording = 0;
  }
}

/*
 * Builds a capture in steps: check the request, make the record, plan buffer sizes from the sample
 * rate, then open the device and prepare its buffers. CapturePlanBuffers must run before
 * CaptureAllocateBuffers, which reads the counts and sizes that come from the plan.
 * g_nCaptureStage rises as things are made, so that CaptureClose can undo a half-finished set-up.
 */
#include <algorithm>

#include "capture/capture.h"
#include "capture/capture_memory.h"
#include "platform/message_sink.h"

int CaptureOpen(double sampleRate, CaptureBlockCallback onBlock, void* consumer) {
  if (WaveInGetNumDevs() == 0) {
    ShowWarning("电脑没有声卡");
    return 1;
  }
  // Written so that a NaN rate is refused too instead of reaching the
  // integer conversions of the plan.
  if (!(sampleRate >= 1000 && sampleRate <= 200000)) {
    ShowWarning("sampleRate不在1KHz~200kHz");
    return 1;
  }
  if (g_bCaptureOpen != 0) {
    ShowWarning("请先关闭声卡，再打开。");
    return 1;
  }
  // Claimed before the record exists, so the failed allocation below must clear it itself; later
  // failures leave that to CaptureClose.
  g_bCaptureOpen = 1;
  std::unique_ptr<CaptureContext> record = CaptureAllocate<CaptureContext>();
  if (record == nullptr) {
    ShowWarning("开辟内存失败");
    g_bCaptureOpen = 0;
    return 1;
  }
  g_pCapture = std::move(record);
  CaptureContext* capture = g_pCapture.get();
  capture->dSampleRate = sampleRate;
  g_nCaptureStage = 1;
  // Re-arms CaptureClose, which does no work while this is non-zero.
  g_nCaptureCloseCount = 0;
  capture->nSamplesPerBlock = 100;
  capture->pfnBlock = onBlock;
  capture->pConsumer = consumer;
  capture->nBytesPerSample = 2;
  capture->nChannels = 1;

  CapturePlanBuffers();

  capture->nBytesPerBlock = 2 * capture->nChannels * capture->nSamplesPerBlock;
  capture->nBytesPerBuffer = capture->nBlocksPerBuffer * capture->nBytesPerBlock;
  if (CaptureAllocateBuffers() != 0) {
    // CaptureAllocateBuffers has already closed the capture on its own failures, so this call only
    // adds to the close count.
    CaptureClose();
    return 1;
  }
  return 0;
}

// At 44100 Hz, 40 ms is 1764 samples, rounded up to 1768, which takes 18 blocks of 100; a buffer
// then holds 1800 samples, and the minimum of four buffers applies.
void CapturePlanBuffers() {
  CaptureContext* capture = g_pCapture.get();
  // Samples in 40 ms, truncated, then rounded up to a multiple of 8.
  std::int32_t minSamples = static_cast<std::int32_t>(capture->dSampleRate * 40 / 1000);
  minSamples = (minSamples + 7) / 8 * 8;
  const std::int32_t perBlock = capture->nSamplesPerBlock;
  if (perBlock >= minSamples) {
    capture->nBlocksPerBuffer = 1;
  } else {
    capture->nBlocksPerBuffer = (minSamples + perBlock - 1) / perBlock;
  }
  // Enough buffers to hold two blocks, and never fewer than four.
  const std::int32_t perBuffer = capture->nBlocksPerBuffer * perBlock;
  capture->nBufferCount = std::max((2 * perBlock + perBuffer - 1) / perBuffer, 4);
}

int CaptureAllocateBuffers() {
  CaptureContext* capture = g_pCapture.get();
  WaveFormat format;
  format.formatTag = kWaveFormatPcm;
  format.channels = static_cast<std::uint16_t>(capture->nChannels);
  format.samplesPerSecond = static_cast<std::uint32_t>(capture->dSampleRate);
  format.averageBytesPerSecond = static_cast<std::uint32_t>(2 * capture->nChannels * capture->dSampleRate);
  format.blockAlign = static_cast<std::uint16_t>(2 * capture->nChannels);
  format.bitsPerSample = static_cast<std::uint16_t>(format.blockAlign / capture->nChannels * 8);
  format.extraSize = 0;

  const unsigned opened = WaveInOpen(&capture->hWaveIn, format);
  if (opened == kWaveInAllocated) ShowWarning("其他程序正在使用声卡，请关闭其他程序");
  if (opened != kWaveInOk) {
    // Keeps CaptureClose from resetting and closing a device that never opened.
    capture->hWaveIn = nullptr;
    CaptureClose();
    return 1;
  }

  const auto count = static_cast<std::size_t>(capture->nBufferCount);
  capture->pHeaders = CaptureAllocateArray<WaveHeader>(count);
  capture->pBuffers = capture->pHeaders != nullptr ? CaptureAllocateArray<std::unique_ptr<std::int16_t[]>>(count)
                                                   : nullptr;
  // Null here means that either array failed; the stage is still 1, so a header array already made
  // is freed with the record.
  if (capture->pBuffers == nullptr) {
    CaptureClose();
    return 1;
  }
  g_nCaptureStage = 2;

  const auto samplesPerBuffer = static_cast<std::size_t>(capture->nBytesPerBuffer / 2);
  for (std::size_t i = 0; i < count; ++i) {
    capture->pBuffers[i] = CaptureAllocateArray<std::int16_t>(samplesPerBuffer);
    if (capture->pBuffers[i] == nullptr) {
      CaptureClose();
      return 1;
    }
    WaveHeader& header = capture->pHeaders[i];
    header.data = reinterpret_cast<std::uint8_t*>(capture->pBuffers[i].get());
    header.bufferLength = static_cast<std::uint32_t>(capture->nBytesPerBuffer);
    header.user = i;
    header.flags.store(0);
    header.loops = 0;
    // Set once header.data points at the buffer, since CaptureClose at stage 3 uses that pointer
    // to tell which buffers exist.
    g_nCaptureStage = 3;
    if (WaveInPrepareHeader(capture->hWaveIn, &header, sizeof(WaveHeader)) != kWaveInOk) {
      CaptureClose();
      return 1;
    }
  }
  return 0;
}

#include "analysis/frame_buffer.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {
std::unique_ptr<float[]> g_frameStorage;
}  // namespace

float* FrameBuffer = nullptr;
std::int32_t g_nFrameFill = 0;

bool AllocateFrameBuffer() {
  g_frameStorage.reset(new (std::nothrow) float[kFrameSamples]{});
  FrameBuffer = g_frameStorage.get();
  return FrameBuffer != nullptr;
}

void FreeFrameBuffer() {
  FrameBuffer = nullptr;
  g_frameStorage.reset();
}

int AccumulateSamples(const std::int16_t* samples, unsigned count) {
  const auto room = static_cast<unsigned>(kFrameSamples - g_nFrameFill);
  const unsigned take = std::min(count, room);
  float* out = FrameBuffer + g_nFrameFill;
  if (samples == nullptr) {
    std::fill_n(out, take, 0.0f);
  } else {
    for (unsigned i = 0; i < take; ++i) out[i] = static_cast<float>(samples[i]);
  }
  g_nFrameFill += static_cast<std::int32_t>(take);
  // The block did not fit completely: its surplus is dropped.
  return count > room ? 1 : 0;
}

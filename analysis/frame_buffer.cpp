/*
 * Collects 16-bit sample blocks into one float frame of fixed size. Allocate must succeed before
 * Accumulate runs, because it writes through samples_ unchecked. Neither Allocate nor Release
 * touches fill_.
 */
#include "analysis/frame_buffer.h"

#include <algorithm>
#include <new>

bool FrameBuffer::Allocate() {
  samples_.reset(new (std::nothrow) float[kFrameSamples]{});
  return samples_ != nullptr;
}

void FrameBuffer::Release() { samples_.reset(); }

int FrameBuffer::Accumulate(const std::int16_t* samples, unsigned count) {
  const auto room = static_cast<unsigned>(kFrameSamples - fill_);
  // With fill_ at 1100 and a block of 100, room is 24, so 24 samples are stored.
  const unsigned take = std::min(count, room);
  float* out = samples_.get() + fill_;
  if (samples == nullptr) {
    std::fill_n(out, take, 0.0f);
  } else {
    for (unsigned i = 0; i < take; ++i) out[i] = static_cast<float>(samples[i]);
  }
  fill_ += static_cast<std::int32_t>(take);
  // The block did not fit completely: its surplus is dropped.
  return count > room ? 1 : 0;
}

int AccumulateSamples(void* frame, const std::int16_t* samples, unsigned count) {
  return static_cast<FrameBuffer*>(frame)->Accumulate(samples, count);
}

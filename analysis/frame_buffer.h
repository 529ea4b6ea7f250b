// The frame that one recording fills: the first block of every recording
// (entries 0 to 99) and then the 1024 samples that are analysed. Plain data:
// whoever records owns one (the main window, for its worker) and hands it to
// the capture as the consumer of its blocks.
#pragma once
#include <cstdint>
#include <memory>

constexpr int kFrameSamples = 1124;
constexpr int kFrameLead = 100;        // the first block, never analysed
constexpr int kAnalysisPoints = 1024;  // entries kFrameLead onwards

class FrameBuffer {
 public:
  // The storage, all zero; false without the memory. Release gives it back.
  bool Allocate();
  void Release();

  // The samples, null when no storage is allocated.
  float* Samples() { return samples_.get(); }
  const float* Samples() const { return samples_.get(); }
  // Samples written in the current recording, 0 to kFrameSamples.
  std::int32_t Fill() const { return fill_; }
  // A new recording fills the frame from its start.
  void Restart(std::int32_t fill = 0) { fill_ = fill; }

  // Appends a block (null: silence) and returns 1 once the frame is
  // complete, else 0.
  int Accumulate(const std::int16_t* samples, unsigned count);

 private:
  std::unique_ptr<float[]> samples_;
  std::int32_t fill_ = 0;
};

// The capture's block callback: frame is the FrameBuffer that the blocks go to.
int AccumulateSamples(void* frame, const std::int16_t* samples, unsigned count);

// The arithmetic of one analysis cycle without the recording: twelve blocks
// into the frame, the window, the 1024-point transform (with its per-cycle
// spectrum allocation), scaling and the 16 band levels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/band_levels.h"
#include "analysis/frame_buffer.h"

namespace {

void BM_AnalysisCycleArithmetic(benchmark::State& state) {
  FrameBuffer frame;
  if (!frame.Allocate()) {
    state.SkipWithError("no frame buffer");
    return;
  }
  // A recording's first buffer: 27 blocks of 100 samples of a 512 Hz tone.
  std::vector<std::int16_t> recording(2700);
  for (std::size_t i = 0; i < recording.size(); ++i)
    recording[i] = static_cast<std::int16_t>(std::lround(10000 * std::sin(2 * std::acos(-1.0) * 512 * static_cast<double>(i) / 65536)));
  for (auto _ : state) {
    frame.Restart();
    for (std::size_t block = 0; AccumulateSamples(&frame, &recording[100 * block], 100) == 0; ++block) {
    }
    const std::optional<BandLevels> levels = ComputeBandLevels(frame.Samples());
    benchmark::DoNotOptimize(levels);
  }
  frame.Release();
}
BENCHMARK(BM_AnalysisCycleArithmetic)->Unit(benchmark::kMicrosecond);

}  // namespace

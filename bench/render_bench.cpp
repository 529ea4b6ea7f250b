// One window-mode frame with its status strip, and one full-screen frame at
// 1920 x 1080: the drawing that the 45 ms timer does.
#include <benchmark/benchmark.h>

#include "bench/bench_renderer.h"
#include "render/meter_windowed.h"
#include "render/meter_fullscreen.h"

namespace {

using Renderer = BenchRenderer;

// Two alternating sets of levels, so that bars rise, hold and fall.
constexpr int kLevels[2][kBandCount] = {{3, 17, 0, 9, 40, 1, 12, 5, 8, 16, 2, 11, 7, 14, 6, 10},
                                        {0, 5, 17, 2, 9, 13, 0, 16, 1, 4, 15, 3, 12, 6, 17, 8}};

void BM_WindowModeFrame(benchmark::State& state) {
  Renderer r({1920, 1080});
  r.dlg.m_nDisplayMode = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    DrawMeterWindowed(&r.dlg, r.dlg.m_dcBack, kLevels[frame++ & 1]);
    benchmark::DoNotOptimize(r.dlg.m_bmpBack.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WindowModeFrame)->Arg(1)->Arg(2)->Arg(3);

void BM_FullScreenFrame1920x1080(benchmark::State& state) {
  Renderer r({1920, 1080});
  r.dlg.m_nDisplayMode = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    DrawMeterFullScreen(&r.dlg, r.dlg.m_dcFull, kLevels[frame++ & 1]);
    benchmark::DoNotOptimize(r.dlg.m_bmpFull.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullScreenFrame1920x1080)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

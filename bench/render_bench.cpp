// One window-mode frame with its status strip, and one full-screen frame at
// 1920 x 1080 drawn over the last one: the drawing that the 45 ms timer does.
#include <benchmark/benchmark.h>

#include "bench/bench_renderer.h"
#include "render/meter_windowed.h"
#include "render/meter_fullscreen.h"

namespace {

using Renderer = BenchRenderer;

void BM_WindowModeFrame(benchmark::State& state) {
  Renderer r({1920, 1080});
  r.dlg.m_choices.displayMode = static_cast<DisplayMode>(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    DrawMeterWindowed(r.dlg.m_painter, r.dlg.m_painter.m_dcBack, BenchLevels(frame++), r.dlg.m_choices, r.dlg.m_live.m_nCycleMs.load());
    benchmark::DoNotOptimize(r.dlg.m_painter.m_bmpBack.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_WindowModeFrame)->Arg(1)->Arg(2)->Arg(3);

void BM_FullScreenFrame1920x1080(benchmark::State& state) {
  Renderer r({1920, 1080});
  r.dlg.m_choices.displayMode = static_cast<DisplayMode>(static_cast<int>(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    DrawMeterFullScreen(r.dlg.m_painter, r.dlg.m_painter.m_dcFull, BenchLevels(frame++), r.dlg.m_choices.displayMode);
    benchmark::DoNotOptimize(r.dlg.m_painter.m_bmpFull.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullScreenFrame1920x1080)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

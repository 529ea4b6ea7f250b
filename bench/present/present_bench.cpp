// The present path's inner loops: a meter frame into the window's picture
// (an unchanged frame, one whose bars moved, and one into a fresh picture, as
// every frame used to be), a frame of either mode drawn over the last one with
// only its damage read, the colour-key mask as Qt builds it from a picture,
// a window-mode frame under a steady tone, the colour-key shape that level 5
// keeps from frame to frame, and a frame's changed rows painted into the
// window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdint>
#include <vector>

#include "bench/bench_renderer.h"
#include "platform/qt/color_key_shape.h"
#include "platform/qt/layered_frame.h"
#include "platform/qt/meter_window.h"
#include "platform/qt/window_events.h"
#include "render/meter_fullscreen.h"
#include "render/meter_windowed.h"

namespace {

struct Renderer : BenchRenderer {
  using BenchRenderer::BenchRenderer;
  // Draws one frame of the mode; returns the surface and the presented size.
  const Surface& Draw(bool fullScreen, int frame, Size& size) {
    if (fullScreen) {
      DrawMeterFullScreen(dlg.m_painter, dlg.m_painter.m_dcFull, BenchLevels(frame), dlg.m_choices.displayMode);
      size = {dlg.m_painter.m_cxScreen, dlg.m_painter.m_cyScreen};
      return dlg.m_painter.m_dcFull;
    }
    DrawMeterWindowed(dlg.m_painter, dlg.m_painter.m_dcBack, BenchLevels(frame), dlg.m_choices, dlg.m_live.m_nCycleMs.load());
    size = {dlg.m_painter.m_rcMeter.Width(), dlg.m_painter.m_rcMeter.Height()};
    return dlg.m_painter.m_dcBack;
  }
};

// range(0): 0 window mode, 1 full screen 1280 x 800, 2 full screen 1920 x 1080.
Size ScreenOf(std::int64_t arg) { return arg == 2 ? Size{1920, 1080} : Size{1280, 800}; }

void BM_PresentUnchanged(benchmark::State& state) {
  Renderer r(ScreenOf(state.range(0)));
  Size size;
  const Surface& surface = r.Draw(state.range(0) != 0, 0, size);
  QImage picture;
  UpdateFromSurface(picture, surface, size);
  for (auto _ : state) benchmark::DoNotOptimize(UpdateFromSurface(picture, surface, size));
}
BENCHMARK(BM_PresentUnchanged)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Two surfaces with alternating bars, so that every present changes rows.
void BM_PresentChanged(benchmark::State& state) {
  Renderer a(ScreenOf(state.range(0))), b(ScreenOf(state.range(0)));
  Size size;
  const Surface* surfaces[2] = {&a.Draw(state.range(0) != 0, 0, size), &b.Draw(state.range(0) != 0, 12, size)};
  QImage picture;
  int frame = 0;
  for (auto _ : state) benchmark::DoNotOptimize(UpdateFromSurface(picture, *surfaces[frame++ & 1], size));
}
BENCHMARK(BM_PresentChanged)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_PresentFreshCopy(benchmark::State& state) {
  Renderer r(ScreenOf(state.range(0)));
  Size size;
  const Surface& surface = r.Draw(state.range(0) != 0, 0, size);
  for (auto _ : state) benchmark::DoNotOptimize(CopySurfacePixels(surface, size));
}
BENCHMARK(BM_PresentFreshCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Either mode as the program runs it: each frame drawn over the last, only
// the cells whose colour changed, and only that damage read into the picture.
void BM_PresentDamage(benchmark::State& state) {
  const bool fullScreen = state.range(0) != 0;
  Renderer r(ScreenOf(state.range(0)));
  Surface& drawn = fullScreen ? r.dlg.m_painter.m_dcFull : r.dlg.m_painter.m_dcBack;
  Size size;
  QImage picture;
  UpdateFromSurface(picture, r.Draw(fullScreen, 0, size), size);
  drawn.ClearDamage();
  int frame = 1;
  for (auto _ : state) {
    const Surface& surface = r.Draw(fullScreen, frame++, size);
    benchmark::DoNotOptimize(UpdateDamageFromSurface(picture, surface));
    drawn.ClearDamage();
  }
}
BENCHMARK(BM_PresentDamage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Window mode under a steady tone: the same levels every frame, so that only
// the status strip's activity indicator changes, a few frames a second.
void BM_PresentSteadyWindow(benchmark::State& state) {
  Renderer r({1280, 800});
  Surface& drawn = r.dlg.m_painter.m_dcBack;
  const int* levels = BenchLevels(12);
  QImage picture;
  UpdateFromSurface(picture, drawn, {300, 150});
  for (auto _ : state) {
    DrawMeterWindowed(r.dlg.m_painter, drawn, levels, r.dlg.m_choices, r.dlg.m_live.m_nCycleMs.load());
    benchmark::DoNotOptimize(UpdateDamageFromSurface(picture, drawn));
    drawn.ClearDamage();
  }
}
BENCHMARK(BM_PresentSteadyWindow)->Unit(benchmark::kMicrosecond);

void BM_ColorKeyMask(benchmark::State& state) {
  Renderer r({1280, 800});
  r.dlg.m_painter.m_crCellOff = 0x000000;
  Size size;
  const Surface& surface = r.Draw(false, 0, size);
  const QImage picture = CopySurfacePixels(surface, size);
  for (auto _ : state) benchmark::DoNotOptimize(picture.createMaskFromColor(qRgb(0, 0, 0), Qt::MaskInColor));
}
BENCHMARK(BM_ColorKeyMask)->Unit(benchmark::kMicrosecond);

// Two consecutive window-mode frames whose bars moved, unlit cells black,
// made once: the meters keep their bands' state between runs of a benchmark.
// Only the window is colour-keyed; full screen is always opaque.
struct KeyedFrames {
  KeyedFrames() {
    Renderer r({1280, 800});
    r.dlg.m_painter.m_crCellOff = 0x000000;
    Size size;
    UpdateFromSurface(pictures[0], r.Draw(false, 0, size), size);
    pictures[1] = pictures[0];
    changed = UpdateFromSurface(pictures[1], r.Draw(false, 12, size), size);
  }
  QImage pictures[2];
  ChangedRows changed;  // between the two
};

// The shape the colour-keyed window keeps, as the window host follows it from
// one frame to the next: the rows that changed are read and, where the shape
// changed, made into a region.
void BM_ColorKeyShape(benchmark::State& state) {
  static const KeyedFrames frames;
  if (frames.changed.Empty()) state.SkipWithError("the two frames are the same");
  ColorKeyShape shape;
  int frame = 0;
  for (auto _ : state) {
    if (shape.Update(frames.pictures[++frame % 2], qRgb(0, 0, 0), frames.changed))
      benchmark::DoNotOptimize(shape.Region());
  }
}
BENCHMARK(BM_ColorKeyShape)->Unit(benchmark::kMicrosecond);

// A window-mode frame whose bars moved, painted into the window as the UI
// thread does it: the picture's changed rows repainted before the present
// returns (on Qt's offscreen platform, whose flush is a plain copy).
// range(0) 1: the caches cold, as the program finds them a few times a
// second, after other programs ran (the eviction is not timed).
void BM_PaintChangedRows(benchmark::State& state) {
  static const KeyedFrames frames;
  if (frames.changed.Empty()) state.SkipWithError("the two frames are the same");
  QtWindowEvents events;
  QtMeterWindow window(events);
  window.resize(frames.pictures[0].size());
  window.SetContent(frames.pictures[0]);
  window.show();
  window.PaintChanged();
  QApplication::processEvents();
  std::vector<std::uint8_t> elsewhere(state.range(0) != 0 ? 64u << 20 : 0);
  int frame = 0;
  for (auto _ : state) {
    if (!elsewhere.empty()) {
      state.PauseTiming();
      for (std::size_t i = 0; i < elsewhere.size(); i += 64) elsewhere[i] = static_cast<std::uint8_t>(i + frame);
      benchmark::ClobberMemory();
      state.ResumeTiming();
    }
    window.SetContent(frames.pictures[++frame % 2]);
    window.PaintChanged();
  }
}
BENCHMARK(BM_PaintChangedRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // No display: the window paints on Qt's offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

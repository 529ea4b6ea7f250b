#include <cmath>
#include <memory>
#include <new>

#include "analysis/band_levels.h"
#include "analysis/fft.h"
#include "analysis/frame_buffer.h"

namespace {

// The window's weights never change: formed once, with the expressions and
// roundings that every cycle would use, so each weight is the same float.
struct WindowWeights {
  float w[kAnalysisPoints];
  WindowWeights() {
    const double twoPi = g_dPi + g_dPi;
    for (int i = 0; i < kAnalysisPoints; ++i) {
      // i + 1: the last weight falls on a full turn.
      const double angle = ((i + 1) * twoPi) * (1.0 / 1024);
      w[i] = static_cast<float>(kWindowOffset - kWindowCosine * std::cos(angle));
    }
  }
};

}  // namespace

std::optional<BandLevels> ComputeBandLevels(const float* frame) {
  // Made on first use, after g_dPi's static initialisation.
  static const WindowWeights window;
  // Interleaved (real, imaginary) floats, allocated afresh for every cycle.
  std::unique_ptr<float[]> SpectrumBuffer(new (std::nothrow) float[2 * kAnalysisPoints]);
  if (!SpectrumBuffer) return std::nullopt;

  for (int i = 0; i < kAnalysisPoints; ++i) {
    SpectrumBuffer[2 * i] = window.w[i] * frame[kFrameLead + i];
    SpectrumBuffer[2 * i + 1] = 0.0f;
  }

  ComplexFft(kAnalysisPoints, SpectrumBuffer.get());

  for (int i = 0; i < 2 * kAnalysisPoints; ++i) SpectrumBuffer[i] *= 0.001953125f;  // 1/512

  // Only the 16 bins named by the band table are read.
  BandLevels levels{};
  for (int band = 0; band < kBandCount; ++band) {
    const std::uint32_t bin = BandBin(band);
    const double re = SpectrumBuffer[2 * bin];
    const double im = SpectrumBuffer[2 * bin + 1];
    const auto s = static_cast<float>(re * re + im * im);
    const auto magnitude = static_cast<float>(std::sqrt(static_cast<double>(s)));
    levels[static_cast<std::size_t>(band)] = magnitude / 100.0f;
  }
  return levels;
}

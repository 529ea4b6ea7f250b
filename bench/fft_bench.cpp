// ComplexFft on the analysis cycle's size. Each iteration transforms a fresh
// copy of the same random input (the copy is 8 KiB, a small part of the time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "analysis/fft.h"

namespace {

void BM_ComplexFft(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 random(7);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> input(2 * static_cast<std::size_t>(n));
  for (float& v : input) v = uniform(random);
  std::vector<float> data(input.size());
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), data.begin());
    ComplexFft(n, data.data());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComplexFft)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

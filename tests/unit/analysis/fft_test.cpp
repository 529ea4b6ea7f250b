/*
 * Checks ComplexFft in two ways: against small transforms with known answers, and against a
 * directly summed double-precision DFT on random input. Both go through Transform, which flattens
 * complex values to floats, runs the FFT in place and gathers the result. The expectations fix the
 * convention: a negative exponent and no scaling.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "analysis/fft.h"

namespace {

using Complex = std::complex<double>;

// Value k lands at 2k (real) and 2k + 1 (imaginary), the layout Transform reads back.
std::vector<float> Interleave(const std::vector<Complex>& values) {
  std::vector<float> data;
  for (const Complex& v : values) {
    data.push_back(static_cast<float>(v.real()));
    data.push_back(static_cast<float>(v.imag()));
  }
  return data;
}

std::vector<Complex> Transform(const std::vector<Complex>& input) {
  std::vector<float> data = Interleave(input);
  const int n = static_cast<int>(input.size());
  ComplexFft(n, data.data());
  std::vector<Complex> out;
  for (int k = 0; k < n; ++k) out.emplace_back(data[2 * k], data[2 * k + 1]);
  return out;
}

TEST(ComplexFft, Constants) {
  EXPECT_EQ(g_nFftSign, -1);
  // Compared exactly, so the constant must be the very double this expression gives.
  EXPECT_EQ(g_dPi, 2 * std::asin(1.0));
  EXPECT_EQ(static_cast<float>(g_nFftSign * g_dPi), -3.14159274f);
}

TEST(ComplexFft, KnownTransforms) {
  const Complex i(0, 1);
  const double turn = 2 * std::acos(-1.0);
  std::vector<Complex> rotating;  // e^(+2 pi i 3 t / 8)
  for (int t = 0; t < 8; ++t) rotating.push_back(std::exp(i * (turn * 3 * t / 8)));

  // The sums are unscaled: eight ones give 8 in bin 0, and the ramp gives 0 + 1 + ... + 7 = 28.
  // Its bin 4 alternates signs, 0 - 1 + 2 - ... - 7 = -4, and since its input is real, bins 1 and
  // 7 are conjugates.
  const struct {
    const char* what;
    std::vector<Complex> input;
    std::vector<Complex> expected;
  } cases[] = {
      {"one point stays", {{1.5, -2.5}}, {{1.5, -2.5}}},
      {"two points", {{1, 2}, {3, 4}}, {{4, 6}, {-2, -2}}},
      {"impulse", {1, 0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"constant", {1, 1, 1, 1, 1, 1, 1, 1}, {8, 0, 0, 0, 0, 0, 0, 0}},
      {"ramp",
       {0, 1, 2, 3, 4, 5, 6, 7},
       {28, {-4, 9.656854}, {-4, 4}, {-4, 1.656854}, -4, {-4, -1.656854}, {-4, -4}, {-4, -9.656854}}},
      // The exponent of the transform is negative: the energy lands in bin 3, not 5.
      {"positive rotation", rotating, {0, 0, 0, 8, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Complex> out = Transform(c.input);
    ASSERT_EQ(out.size(), c.expected.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
      EXPECT_NEAR(out[k].real(), c.expected[k].real(), 1e-5) << "bin " << k;
      EXPECT_NEAR(out[k].imag(), c.expected[k].imag(), 1e-5) << "bin " << k;
    }
  }
}

TEST(ComplexFft, MatchesADoublePrecisionDftOnRandomInput) {
  // The fixed seed repeats the same input on every run.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  for (int n : {16, 128, 1024}) {
    SCOPED_TRACE(n);
    std::vector<Complex> input;
    double energy = 0;
    for (int t = 0; t < n; ++t) {
      // Float inputs, so that the reference sees exactly what the FFT sees.
      input.emplace_back(static_cast<float>(uniform(random)), static_cast<float>(uniform(random)));
      // The rounding error grows with the size of the input, so the tolerance scales with the root
      // of this sum. For n = 1024 the energy is near 683, which allows an error of about 1.2e-4.
      energy += std::norm(input.back());
    }
    const std::vector<Complex> out = Transform(input);

    const double turn = 2 * std::acos(-1.0);
    // Rounding of single precision through log2(n) passes.
    const double tolerance = 4 * FLT_EPSILON * std::log2(n) * std::sqrt(energy);
    double worst = 0;
    for (int k = 0; k < n; ++k) {
      Complex sum = 0;
      // Whole turns do not change the value, so reducing k * t modulo n keeps the angle small and
      // precise. The largest product, 1023 * 1023, fits an int.
      for (int t = 0; t < n; ++t) sum += input[t] * std::polar(1.0, -turn * ((k * t) % n) / n);
      worst = std::max(worst, std::abs(out[k] - sum));
    }
    EXPECT_LT(worst, tolerance);
  }
}

}  // namespace

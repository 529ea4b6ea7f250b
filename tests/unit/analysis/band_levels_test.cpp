#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "analysis/band_levels.h"
#include "analysis/band_table.h"
#include "analysis/frame_buffer.h"

namespace {

// A frame whose analysed part (entries 100 on) follows f(i), i counted from
// the start of the analysed part; the lead block holds something loud that
// must not matter.
std::vector<float> Frame(const std::function<double(int)>& f) {
  std::vector<float> frame(kFrameSamples, 30000.0f);
  for (int i = 0; i < kAnalysisPoints; ++i) frame[kFrameLead + i] = static_cast<float>(std::round(f(i)));
  return frame;
}

std::vector<float> Levels(const std::vector<float>& frame) {
  const std::optional<BandLevels> levels = ComputeBandLevels(frame.data());
  if (!levels) return {};
  return {levels->begin(), levels->end()};
}

double Cosine(double amplitude, double hz, int i) {
  return amplitude * std::cos(2 * std::acos(-1.0) * hz * i / 65536.0);
}

TEST(BandTable, BinsAreTheFrequenciesOver64) {
  const std::uint32_t bins[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 31, 62};
  for (int band = 0; band < 16; ++band) EXPECT_EQ(BandBin(band), bins[band]) << band;
  EXPECT_EQ(BandTable[13], 1000u);
  EXPECT_EQ(BandTable[15], 4000u);
}

TEST(ComputeBandLevels, LevelsOfKnownInputs) {
  const double a = kWindowOffset * 100;     // a bin-centred cosine's own bin, per unit amplitude
  const double side = kWindowCosine * 50;  // each neighbour of that bin
  const struct {
    const char* what;
    std::function<double(int)> input;
    std::map<int, double> expected;  // bands not named read 0
  } cases[] = {
      {"silence", [](int) { return 0.0; }, {}},
      // The window's cosine term carries a constant into bin 1.
      {"constant 10000", [](int) { return 10000.0; }, {{0, 10000 * kWindowCosine / 100}}},
      {"512 Hz, amplitude 10000", [](int i) { return Cosine(10000, 512, i); },
       {{6, 10000 * side / 10000}, {7, 10000 * a / 10000}, {8, 10000 * side / 10000}}},
      {"64 Hz full scale", [](int i) { return Cosine(32767, 64, i); },
       {{0, 32767 * a / 10000}, {1, 32767 * side / 10000}}},
      // Bin 62 has no band on either side.
      {"3968 Hz, amplitude 20000", [](int i) { return Cosine(20000, 3968, i); }, {{15, 20000 * a / 10000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<float> levels = Levels(Frame(c.input));
    for (int band = 0; band < 16; ++band) {
      const auto it = c.expected.find(band);
      const double expected = it != c.expected.end() ? it->second : 0.0;
      EXPECT_NEAR(levels[band], expected, 0.002 + expected * 2e-4) << "band " << band;
    }
  }
  EXPECT_NEAR(Levels(Frame([](int i) { return Cosine(32767, 64, i); }))[0], 92.10, 0.005);
  EXPECT_NEAR(Levels(Frame([](int i) { return Cosine(32767, 64, i); }))[1], 52.90, 0.005);
}

TEST(ComputeBandLevels, LeadBlockNeverChangesTheLevels) {
  std::vector<float> frame = Frame([](int i) { return Cosine(12000, 448, i) + 3000; });
  const std::vector<float> before = Levels(frame);
  for (int i = 0; i < kFrameLead; ++i) frame[i] = static_cast<float>(i * 300 - 15000);
  EXPECT_EQ(Levels(frame), before);
}

}  // namespace

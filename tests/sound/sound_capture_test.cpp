#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_cycle.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/message_sink.h"
#include "platform/pulse/pulse_wave_in.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/fake_window_host.h"

namespace {

std::vector<std::string> g_warnings;
void RecordWarning(const char* text) { g_warnings.emplace_back(text); }

// The program's set-up on the real sound input: driver, frame, capture.
class SoundCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_warnings.clear();
    SetMessageSink(&RecordWarning);
    driver = CreatePulseWaveInDriver();
    SetWaveInDriver(driver.get());
    ASSERT_TRUE(AllocateFrameBuffer());
    dlg.m_bRunning = 1;
  }

  void TearDown() override {
    CaptureClose();
    FreeFrameBuffer();
    SetWaveInDriver(nullptr);
    driver.reset();
    SetMessageSink(nullptr);
    server.Stop();
  }

  void StartServerPlaying(double hz, int amplitude) {
    ASSERT_EQ(server.Start(), "");
    ASSERT_EQ(server.PlayTone(hz, amplitude), "");
    ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples), 0);
    ASSERT_TRUE(g_warnings.empty());
    // The first recording of a new stream may wait for the sink to get going.
    AnalyzeFrame(&dlg);
    ASSERT_EQ(dlg.m_bRunning, 1);
  }

  std::vector<float> Levels() const {
    std::vector<float> levels;
    for (const auto& level : dlg.m_fBandLevel) levels.push_back(level.load());
    return levels;
  }

  PrivateSoundServer server;
  std::unique_ptr<WaveInDriver> driver;
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

struct Tone {
  const char* name;
  double hz;
  int amplitude;
  int band;
  std::vector<int> neighbours;  // bands on the bins either side
};

void PrintTo(const Tone& tone, std::ostream* out) { *out << tone.name; }

class ToneLevels : public SoundCaptureTest, public ::testing::WithParamInterface<Tone> {};

// A bin-centred tone reads a × amplitude / 100 in its band and b / 2 ×
// amplitude / 100 in the bands on the neighbouring bins (a and b the window's
// coefficients), whatever phase the recording starts at.
TEST_P(ToneLevels, BandOfTheToneAndItsNeighboursReadTheWindowedAmplitude) {
  const Tone& tone = GetParam();
  StartServerPlaying(tone.hz, tone.amplitude);
  for (int cycle = 0; cycle < 5; ++cycle) {
    SCOPED_TRACE(cycle);
    AnalyzeFrame(&dlg);
    ASSERT_EQ(dlg.m_bRunning, 1);
    const std::vector<float> levels = Levels();
    for (int band = 0; band < 16; ++band) {
      double expected = 0;
      if (band == tone.band) expected = tone.amplitude * kWindowOffset / 100;
      if (std::count(tone.neighbours.begin(), tone.neighbours.end(), band) != 0)
        expected = tone.amplitude * kWindowCosine / 2 / 100;
      const double tolerance = expected != 0 ? 0.03 * expected : 0.05;
      EXPECT_NEAR(levels[band], expected, tolerance) << "band " << band;
    }
  }
  EXPECT_EQ(host.closeRequests, 0);
}

INSTANTIATE_TEST_SUITE_P(
    PrivateServer, ToneLevels,
    ::testing::Values(Tone{"Hz512", 512, 10000, 7, {6, 8}}, Tone{"Hz64FullScale", 64, 32767, 0, {1}},
                      Tone{"Hz3968", 3968, 20000, 15, {}}),
    [](const ::testing::TestParamInfo<Tone>& param) { return std::string(param.param.name); });

TEST_F(SoundCaptureTest, SilenceReadsZeroInEveryBand) {
  StartServerPlaying(512, 0);
  for (int cycle = 0; cycle < 3; ++cycle) {
    AnalyzeFrame(&dlg);
    for (int band = 0; band < 16; ++band) EXPECT_NEAR(Levels()[band], 0.0, 0.05) << "band " << band;
  }
}

// Runs one cycle while another thread does something to the server once the
// recording is under way. Returns the cycle's result.
int AnalyzeWhile(CTessalyDlg& dlg, pid_t server, int signal) {
  std::thread saboteur([server, signal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    kill(server, signal);
  });
  const int result = AnalyzeFrame(&dlg);
  saboteur.join();
  return result;
}

TEST_F(SoundCaptureTest, ServerKilledDuringARecordingClosesTheCaptureAndFailsTheCycle) {
  StartServerPlaying(512, 10000);
  for (auto& level : dlg.m_fBandLevel) level = 7.0f;
  EXPECT_EQ(AnalyzeWhile(dlg, server.ServerPid(), SIGKILL), 1) << "the worker then asks to close";
  EXPECT_EQ(dlg.m_bRunning, 0);
  EXPECT_EQ(g_pCapture, nullptr);
  EXPECT_EQ(g_bCaptureOpen, 0);
  for (const auto& level : dlg.m_fBandLevel) EXPECT_EQ(level.load(), 7.0f);
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(SoundCaptureTest, ServerThatStopsAnsweringFailsTheRecordingAfterSeconds) {
  StartServerPlaying(512, 10000);
  const auto start = std::chrono::steady_clock::now();
  const int result = AnalyzeWhile(dlg, server.ServerPid(), SIGSTOP);
  const auto waited = std::chrono::steady_clock::now() - start;
  kill(server.ServerPid(), SIGCONT);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.m_bRunning, 0);
  EXPECT_EQ(g_pCapture, nullptr);
  // A slow start of the server must not count as a failure.
  EXPECT_GE(waited, std::chrono::seconds(5));
}

TEST_F(SoundCaptureTest, NoServerMeansNoSoundCard) {
  // A socket that nobody listens on, in a directory of our own.
  ASSERT_EQ(server.Start(), "");
  const std::string socket = "unix:" + server.Directory() + "/nobody-here";
  setenv("PULSE_SERVER", socket.c_str(), 1);
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples), 1);
  EXPECT_EQ(g_warnings, std::vector<std::string>{"电脑没有声卡"});
  EXPECT_EQ(g_pCapture, nullptr);
}

}  // namespace

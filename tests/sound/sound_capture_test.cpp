#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/band_levels.h"
#include "app/analyze_frame.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/message_sink.h"
#include "platform/tick_count.h"
#include "platform/pulse/pulse_wave_in.h"
#include "platform/pulse/recorder.h"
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
    ASSERT_TRUE(dlg.m_frame.Allocate());
    dlg.m_live.m_bRunning = 1;
  }

  void TearDown() override {
    CaptureClose();
    dlg.m_frame.Release();
    SetWaveInDriver(nullptr);
    driver.reset();
    SetMessageSink(nullptr);
    server.Stop();
  }

  void StartServerPlaying(double hz, int amplitude) {
    ASSERT_EQ(server.Start(), "");
    ASSERT_EQ(server.PlayTone(hz, amplitude), "");
    ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame), 0);
    ASSERT_TRUE(g_warnings.empty());
    // The first recording of a new stream may wait for the sink to get going.
    AnalyzeFrame(dlg.m_live, dlg.m_frame);
    ASSERT_EQ(dlg.m_live.m_bRunning, 1);
  }

  std::vector<float> Levels() const {
    std::vector<float> levels;
    for (const auto& level : dlg.m_live.m_fBandLevel) levels.push_back(level.load());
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
    AnalyzeFrame(dlg.m_live, dlg.m_frame);
    ASSERT_EQ(dlg.m_live.m_bRunning, 1);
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

// As in the program: the capture is opened on one thread, records on a
// worker started after it, and is closed once the worker has been joined.
TEST_F(SoundCaptureTest, RecordsOnAWorkerThreadAfterAnOpenOnAnother) {
  StartServerPlaying(512, 10000);
  std::vector<float> levels;
  std::thread worker([&] {
    for (int cycle = 0; cycle < 3; ++cycle) AnalyzeFrame(dlg.m_live, dlg.m_frame);
    levels = Levels();
  });
  worker.join();
  ASSERT_EQ(dlg.m_live.m_bRunning, 1);
  ASSERT_EQ(levels.size(), 16u);
  EXPECT_NEAR(levels[7], 10000 * kWindowOffset / 100, 0.03 * 10000 * kWindowOffset / 100);
  EXPECT_NEAR(levels[12], 0.0, 0.05);
  CaptureClose();
  EXPECT_EQ(g_pCapture, nullptr);
}

TEST_F(SoundCaptureTest, SilenceReadsZeroInEveryBand) {
  StartServerPlaying(512, 0);
  for (int cycle = 0; cycle < 3; ++cycle) {
    AnalyzeFrame(dlg.m_live, dlg.m_frame);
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
  const int result = AnalyzeFrame(dlg.m_live, dlg.m_frame);
  saboteur.join();
  return result;
}

TEST_F(SoundCaptureTest, ServerKilledDuringARecordingClosesTheCaptureAndFailsTheCycle) {
  StartServerPlaying(512, 10000);
  for (auto& level : dlg.m_live.m_fBandLevel) level = 7.0f;
  EXPECT_EQ(AnalyzeWhile(dlg, server.ServerPid(), SIGKILL), 1) << "the worker then asks to close";
  EXPECT_EQ(dlg.m_live.m_bRunning, 0);
  EXPECT_EQ(g_pCapture, nullptr);
  EXPECT_EQ(g_bCaptureOpen, 0);
  for (const auto& level : dlg.m_live.m_fBandLevel) EXPECT_EQ(level.load(), 7.0f);
  EXPECT_TRUE(g_warnings.empty());
}

TEST_F(SoundCaptureTest, ServerThatStopsAnsweringFailsTheRecordingAfterSeconds) {
  StartServerPlaying(512, 10000);
  const auto start = std::chrono::steady_clock::now();
  const int result = AnalyzeWhile(dlg, server.ServerPid(), SIGSTOP);
  const auto waited = std::chrono::steady_clock::now() - start;
  kill(server.ServerPid(), SIGCONT);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(dlg.m_live.m_bRunning, 0);
  EXPECT_EQ(g_pCapture, nullptr);
  // A slow start of the server must not count as a failure.
  EXPECT_GE(waited, std::chrono::seconds(5));
}

// Keeps the first samples of each recording in the vector given as the
// consumer.
int TakeFirstBlock(void* consumer, const std::int16_t* samples, unsigned count) {
  static_cast<std::vector<std::int16_t>*>(consumer)->assign(samples, samples + count);
  return 1;
}

// When a recording started, and where its first block lies in the sound
// played (as locate finds it).
template <typename Position>
struct Recording {
  std::chrono::steady_clock::time_point start;
  Position position;
};

// One recording of a stream opened with TakeFirstBlock into taken.
template <typename Locate>
auto RecordFirstBlock(std::vector<std::int16_t>& taken, Locate locate) {
  Recording<decltype(locate(taken))> r{std::chrono::steady_clock::now(), {}};
  taken.clear();
  EXPECT_EQ(CaptureRun(), 0);
  EXPECT_EQ(taken.size(), 100u);
  r.position = locate(taken);
  return r;
}

// Where in the ramp a recording began, checking that its block is unbroken.
int RampPosition(const std::vector<std::int16_t>& block, int period) {
  for (std::size_t i = 1; i < block.size(); ++i) {
    if ((block[i] - block[i - 1] + period) % period != 1) {
      ADD_FAILURE() << "the ramp is broken at sample " << i << ": " << block[i - 1] << ", " << block[i];
      break;
    }
  }
  return block.empty() ? 0 : block[0] + period / 2;
}

// The stream keeps running between recordings: whatever the server sent
// while none ran must not reach the next one. The sink plays a ramp that
// rises by one every sample, so the first sample of a recording tells when
// the server took it; two recordings 300 ms apart must lie as far apart in
// the ramp as in time, give or take a few of the server's blocks.
TEST_F(SoundCaptureTest, ARecordingAfterAPauseBeginsWithTheSoundOfItsStart) {
  constexpr int kPeriod = 32768;  // half a second
  ASSERT_EQ(server.Start(), "");
  const std::string ramp = server.Directory() + "/ramp.raw";
  {
    std::vector<std::int16_t> samples(kPeriod);
    for (int i = 0; i < kPeriod; ++i) samples[i] = static_cast<std::int16_t>(i - kPeriod / 2);
    FILE* file = std::fopen(ramp.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(samples.data(), 2, samples.size(), file), samples.size());
    std::fclose(file);
  }
  ASSERT_EQ(server.PlayFile(ramp), "");
  std::vector<std::int16_t> taken;
  ASSERT_EQ(CaptureOpen(65536.0, &TakeFirstBlock, &taken), 0);
  ASSERT_EQ(CaptureRun(), 0);  // a new stream may be slow to begin

  auto record = [&taken] {
    return RecordFirstBlock(taken, [](const std::vector<std::int16_t>& block) { return RampPosition(block, kPeriod); });
  };
  for (int round = 0; round < 3; ++round) {
    const auto before = record();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto after = record();
    const double elapsed = std::chrono::duration<double>(after.start - before.start).count();
    const int expected = static_cast<int>(std::lround(elapsed * 65536)) % kPeriod;
    const int advanced = (after.position - before.position + kPeriod) % kPeriod;
    const int off = std::min((advanced - expected + kPeriod) % kPeriod, (expected - advanced + kPeriod) % kPeriod);
    EXPECT_LT(off, 65536 * 30 / 1000) << "round " << round << ": the ramp moved " << advanced << " samples in "
                                      << elapsed * 1000 << " ms";
  }
}

// Where in its second a 1 Hz sine of 65536 samples a second is at the first
// sample of a block, in seconds from its upward zero crossing: the first
// value and the slope across the block give the phase.
double SinePosition(const std::vector<std::int16_t>& block) {
  if (block.size() < 2) return 0;
  constexpr double kTwoPi = 6.283185307179586;
  const double step = kTwoPi / 65536;
  const double sine = block.front();
  const double cosine = (block.back() - block.front()) / (step * static_cast<double>(block.size() - 1));
  const double turns = std::atan2(sine, cosine) / kTwoPi;
  return turns < 0 ? turns + 1 : turns;
}

// A source that hands over two seconds of sound at once, the newest of it
// just recorded: a recording must hold the sound from its own start, not the
// older sound at the front of the burst that ends its wait. The source plays
// a 1 Hz sine, so the first block of a recording tells where in the second it
// began; recordings that start some way apart must lie as far apart in the
// sine as in time.
TEST_F(SoundCaptureTest, ABurstSourceGivesEachRecordingTheSoundOfItsStart) {
  ASSERT_EQ(server.Start(), "");
  ASSERT_EQ(server.UseBurstSource(1), "");
  std::vector<std::int16_t> taken;
  ASSERT_EQ(CaptureOpen(65536.0, &TakeFirstBlock, &taken), 0);
  auto record = [&taken] { return RecordFirstBlock(taken, SinePosition); };
  auto before = record();
  for (int gap : {300, 700, 1100}) {
    std::this_thread::sleep_for(std::chrono::milliseconds(gap));
    const auto after = record();
    const double elapsed = std::chrono::duration<double>(after.start - before.start).count();
    const double moved = after.position - before.position;
    double off = std::fmod(moved - elapsed, 1.0);
    if (off < 0) off += 1;
    off = std::min(off, 1 - off);
    EXPECT_LT(off, 0.030) << "after a gap of " << gap << " ms the sine moved " << moved << " s in " << elapsed
                          << " s";
    before = after;
  }
}

// On the same source a cycle cannot end before the burst that holds its
// recording: the cycle-time readout shows the bursts' pace, never a cycle
// shorter than its recording, and the recording is the clean tone.
TEST_F(SoundCaptureTest, ABurstSourceCyclesAtThePaceOfItsBursts) {
  ASSERT_EQ(server.Start(), "");
  ASSERT_EQ(server.UseBurstSource(512), "");
  ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame), 0);
  // The source starts with a burst at once; the pace shows from the next.
  ASSERT_EQ(AnalyzeFrame(dlg.m_live, dlg.m_frame), 0);
  // A recording may begin this long before its start, and ends no sooner
  // than its 2700 samples after that.
  const std::uint32_t shortest = 2700 * 1000 / 65536 - kPulseBacklogMicroseconds / 1000;
  // As the worker times its cycles.
  constexpr std::uint32_t kCycles = 10;
  std::uint32_t t0 = GetTickCount();
  std::uint32_t sum = 0;
  for (std::uint32_t cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(AnalyzeFrame(dlg.m_live, dlg.m_frame), 0);
    const std::uint32_t t = GetTickCount();
    EXPECT_GE(t - t0, shortest) << "cycle " << cycle << " ended before its samples could be recorded";
    sum += t - t0;
    t0 = t;
    // The generator's sine has half the full scale.
    const double expected = 16384 * kWindowOffset / 100;
    EXPECT_NEAR(Levels()[7], expected, 0.03 * expected) << "cycle " << cycle;
  }
  const std::uint32_t cycleMs = sum / kCycles;
  EXPECT_GE(cycleMs, 1900u);
  EXPECT_LE(cycleMs, 2100u);
}

TEST_F(SoundCaptureTest, NoServerMeansNoSoundCard) {
  // A socket that nobody listens on, in a directory of our own.
  ASSERT_EQ(server.Start(), "");
  const std::string socket = "unix:" + server.Directory() + "/nobody-here";
  setenv("PULSE_SERVER", socket.c_str(), 1);
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame), 1);
  EXPECT_EQ(g_warnings, std::vector<std::string>{"电脑没有声卡"});
  EXPECT_EQ(g_pCapture, nullptr);
}

}  // namespace

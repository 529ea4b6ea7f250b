/*
 * Runs AnalyzeFrame on a scripted wave-in device and checks the band levels it leaves in the
 * dialog's live state. SetUp installs the message sink and driver, allocates the frame, then opens
 * the capture with AccumulateSamples filling that frame. TearDown goes the other way, closing the
 * capture before it releases the frame the callback writes to. One test plays a tone through two
 * cycles; the other breaks the recording.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/band_levels.h"
#include "app/analyze_frame.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/message_sink.h"
#include "tests/support/scripted_wave_in.h"
#include "tests/support/fake_window_host.h"

namespace {

void IgnoreWarning(const char*) {}

// A whole cycle on a scripted device: recording, frame, levels.
class AnalyzeFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageSink(&IgnoreWarning);
    SetWaveInDriver(&driver);
    ASSERT_TRUE(dlg.m_frame.Allocate());
    ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame), 0);
    dlg.m_live.m_bRunning = 1;
    // A non-zero start value, so that a failed cycle which cleared or rewrote the levels would
    // show.
    for (auto& level : dlg.m_live.m_fBandLevel) level = 7.0f;
  }
  void TearDown() override {
    CaptureClose();
    dlg.m_frame.Release();
    SetWaveInDriver(nullptr);
    SetMessageSink(nullptr);
  }

  ScriptedWaveInDriver driver;
  FakeWindowHost host;
  CTessalyDlg dlg{&host};
};

// 512 Hz at amplitude 10000 from sample 100 of the recording on; the lead
// block is something else entirely.
std::int16_t ToneAfterLead(std::int64_t i) {
  if (i < kFrameLead) return static_cast<std::int16_t>(-20000 + 400 * i);
  const auto t = static_cast<double>(i - kFrameLead);
  return static_cast<std::int16_t>(std::lround(10000 * std::cos(2 * std::acos(-1.0) * 512 * t / 65536.0)));
}

TEST_F(AnalyzeFrameTest, RecordsAFrameAndWritesTheBandLevels) {
  driver.samples = &ToneAfterLead;
  for (int cycle = 0; cycle < 2; ++cycle) {
    AnalyzeFrame(dlg.m_live, dlg.m_frame);
    EXPECT_EQ(dlg.m_frame.Fill(), kFrameSamples);
    for (int band = 0; band < 16; ++band) {
      // A cosine window spreads a tone centred on a band over three: the offset term lands in band
      // 7, half the cosine term in 6 and 8. Amplitude 10000 gives the factors 100 and 50, and the
      // remaining bands stay near 0.
      const double expected = band == 7 ? 100 * kWindowOffset : band == 6 || band == 8 ? 50 * kWindowCosine : 0.0;
      EXPECT_NEAR(dlg.m_live.m_fBandLevel[band].load(), expected, 0.01) << "band " << band;
    }
  }
  EXPECT_EQ(dlg.m_live.m_bRunning, 1);
  EXPECT_EQ(host.closeRequests, 0);
  EXPECT_NE(g_pCapture, nullptr);
}

TEST_F(AnalyzeFrameTest, FailedRecordingStopsTheWorkerAndReportsIt) {
  driver.breakAfterBuffers = 0;
  EXPECT_EQ(AnalyzeFrame(dlg.m_live, dlg.m_frame), 1);
  EXPECT_EQ(dlg.m_live.m_bRunning, 0);
  EXPECT_EQ(g_pCapture, nullptr);
  EXPECT_EQ(driver.OpenDevices(), 0);
  for (auto& level : dlg.m_live.m_fBandLevel) EXPECT_EQ(level.load(), 7.0f) << "levels keep their values";
}

}  // namespace

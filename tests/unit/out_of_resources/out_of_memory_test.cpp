// Memory that runs out: at start-up for the recording frame, and in an
// analysis cycle for the transform's storage. Either ends the program through
// its usual paths, with one line on stderr, instead of an uncaught exception.
// Without the memory for full screen the meter stays in window mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/analyze_frame.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "render/draw_resources.h"
#include "platform/message_sink.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"
#include "tests/support/scripted_wave_in.h"
#include "tests/support/working_directory.h"
#include "tests/unit/out_of_resources/failing_new.h"

namespace {

using Op = ScriptedWaveInDriver::Op;

// The failing allocator matches a request by its exact size in bytes, so these two constants must
// equal what the code under test asks for. If a buffer's size changes there, nothing is refused
// and the tests fail.
constexpr std::size_t kFrameBytes = kFrameSamples * sizeof(float);
constexpr std::size_t kSpectrumBytes = 2 * kAnalysisPoints * sizeof(float);

std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}
void RecordWarning(const char* text) { Warnings().emplace_back(text); }

// Each test runs in a working directory of its own with the scripted device installed, and arms
// the allocator itself just before the step that should fail.
class OutOfMemory : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    Warnings().clear();
    SetMessageSink(&RecordWarning);
    SetWaveInDriver(&driver);
  }
  void TearDown() override {
    // Disarmed first, so that nothing in the clean-up is refused memory. The capture is then
    // closed while the driver is still installed, because closing resets and closes the device
    // through it.
    FailNothrowArraysOf(0);
    CaptureClose();
    SetWaveInDriver(nullptr);
    SetMessageSink(nullptr);
    InWorkingDirectory::TearDown();
  }

  ScriptedWaveInDriver driver;
};

TEST_F(OutOfMemory, NoFrameEndsStartUpLikeACaptureThatCannotOpen) {
  FakeWindowHost window;
  {
    CTessalyDlg dlg(&window);
    FailNothrowArraysOf(kFrameBytes);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(dlg.OnInitDialog());
    const std::string stderrText = testing::internal::GetCapturedStderr();
    FailNothrowArraysOf(0);

    EXPECT_EQ(stderrText, "tessaly: out of memory for the recording frame\n");
    EXPECT_TRUE(Warnings().empty());
    EXPECT_FALSE(window.trayIconId.has_value());
    EXPECT_TRUE(window.dialogEnded);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(window.presentCount.load(), 0);
    // The worker must not have been started, as it would have no frame to record into.
    EXPECT_FALSE(dlg.m_workerThread.joinable());
    EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
    EXPECT_EQ(dlg.m_frame.Samples(), nullptr);
  }
  EXPECT_EQ(g_bCaptureOpen, 0);
  EXPECT_EQ(driver.CallCount(Op::Open), 0) << "the capture was opened without a frame to fill";
  EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "the settings file was written";
}

TEST_F(OutOfMemory, NoSpectrumStorageFailsTheCycleAndStopsTheWorker) {
  FakeWindowHost host;
  CTessalyDlg dlg(&host);
  ASSERT_TRUE(dlg.m_frame.Allocate());
  ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame), 0);
  // A varied signal within -10000..9999, which fits 16 bits: samples 0, 1 and 2 are -10000, -2081
  // and 5838.
  driver.samples = [](std::int64_t i) { return static_cast<std::int16_t>((i * 7919) % 20000 - 10000); };
  dlg.m_live.m_bRunning = 1;
  // A marker value: levels still at 7 after the failed cycle show that it wrote none of them, and
  // a changed one later shows that the retry did.
  for (auto& level : dlg.m_live.m_fBandLevel) level = 7.0f;

  FailNothrowArraysOf(kSpectrumBytes);
  testing::internal::CaptureStderr();
  EXPECT_EQ(AnalyzeFrame(dlg.m_live, dlg.m_frame), 1);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  // Has to be read before disarming, which sets the count back to zero.
  EXPECT_EQ(RefusedNothrowArrays(), 1);
  FailNothrowArraysOf(0);

  EXPECT_EQ(stderrText, "tessaly: out of memory for the analysis, closing\n");
  EXPECT_EQ(dlg.m_live.m_bRunning, 0);
  for (const auto& level : dlg.m_live.m_fBandLevel) EXPECT_EQ(level.load(), 7.0f);
  // The capture stays open for the close sequence to end it.
  EXPECT_EQ(g_bCaptureOpen, 1);

  // With memory back the next cycle works again.
  dlg.m_live.m_bRunning = 1;
  EXPECT_EQ(AnalyzeFrame(dlg.m_live, dlg.m_frame), 0);
  EXPECT_NE(dlg.m_live.m_fBandLevel[0].load(), 7.0f);
}

TEST_F(OutOfMemory, NoFullScreenSurfaceKeepsTheWindowAsItWas) {
  FakeWindowHost host;
  host.rect = {100, 200, 400, 350};
  CTessalyDlg dlg(&host);
  CreateDrawingResources(dlg.m_painter);
  dlg.m_live.m_bIntro = 0;
  // Taken before the attempt, so that the check below can demand exactly one new picture from the
  // failed try.
  const int presents = host.presentCount.load();

  // The full screen surface takes three bytes per pixel: 1280 * 800 * 3 = 3072000 bytes.
  FailNothrowArraysOf(std::size_t{1280} * 800 * 3);
  testing::internal::CaptureStderr();
  dlg.OnCommand(ID_TRAY_FULLSCREEN);
  dlg.OnTimer(kRedrawTimerId);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  EXPECT_EQ(RefusedNothrowArrays(), 1);
  FailNothrowArraysOf(0);

  EXPECT_EQ(stderrText, "tessaly: not enough memory for a 1280x800 full screen, staying in window mode\n");
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_TRUE(dlg.m_painter.m_bmpFull.Empty());
  EXPECT_EQ(host.rect, (Rect{100, 200, 400, 350}));
  EXPECT_FALSE(host.stayOnTop);
  EXPECT_FALSE(host.fullScreenMonitor.has_value());
  ASSERT_EQ(host.presentCount.load(), presents + 1);
  // The window's own size, from its edges: 400 - 100 = 300 wide and 350 - 200 = 150 high.
  EXPECT_EQ(host.LastPresent().size, (Size{300, 150}));

  // With memory back the next try goes full screen.
  dlg.OnCommand(ID_TRAY_FULLSCREEN);
  dlg.OnTimer(kRedrawTimerId);
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 1);
  EXPECT_EQ(host.LastPresent().size, (Size{1280, 800}));
  ReleaseDrawingResources(dlg.m_painter);
}

}  // namespace

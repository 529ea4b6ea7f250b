// Start-up and shutdown of the main window on a scripted sound device, in a
// fresh working directory: what start-up sets up, the failure path when the
// capture cannot open, and the close sequence with its wait for the worker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/intro.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/message_sink.h"
#include "tests/support/scripted_wave_in.h"
#include "tests/support/working_directory.h"
#include "platform/sleep.h"
#include "res/resource_ids.h"
#include "tests/support/fake_window_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using Op = ScriptedWaveInDriver::Op;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}
void RecordWarning(const char* text) { Warnings().emplace_back(text); }

// The intro presents from its own thread while the close sequence reads the
// window's rectangle: the recording host locks both.
using ThreadedWindowHost = FakeWindowHost;

class Lifecycle : public InWorkingDirectory {
 protected:
  void SetUp() override {
    InWorkingDirectory::SetUp();
    Warnings().clear();
    SetMessageSink(&RecordWarning);
    SetWaveInDriver(&driver);
  }
  void TearDown() override {
    SetWaveInDriver(nullptr);
    SetMessageSink(nullptr);
    InWorkingDirectory::TearDown();
  }

  bool WorkingDirectoryEmpty() const { return std::filesystem::is_empty(dir_); }

  ScriptedWaveInDriver driver;
  ThreadedWindowHost host;
};

TEST_F(Lifecycle, CaptureThatCannotOpenEndsTheProgramLeavingNothingBehind) {
  struct Case {
    const char* name;
    unsigned devices;
    unsigned openResult;
    const char* message;
  };
  const Case cases[] = {
      {"no input device", 0, kWaveInOk, "电脑没有声卡"},
      {"device in use", 1, kWaveInAllocated, "其他程序正在使用声卡，请关闭其他程序"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Warnings().clear();
    driver.deviceCount = c.devices;
    if (c.openResult != kWaveInOk) driver.FailCall(Op::Open, 1, c.openResult);
    FakeWindowHost window;
    {
      CTessalyDlg dlg(&window);
      EXPECT_FALSE(dlg.OnInitDialog());
      EXPECT_EQ(Warnings(), std::vector<std::string>{c.message});
      EXPECT_FALSE(window.trayIconId.has_value());
      EXPECT_TRUE(window.dialogEnded);
      EXPECT_FALSE(window.visible);
      EXPECT_EQ(window.presentCount.load(), 0);
      EXPECT_FALSE(dlg.m_workerThread.joinable());
      EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
      EXPECT_EQ(dlg.m_frame.Samples(), nullptr);
    }
    EXPECT_EQ(g_bCaptureOpen, 0);
    EXPECT_EQ(driver.OpenDevices(), 0);
    EXPECT_TRUE(WorkingDirectoryEmpty()) << "the settings file was written";
  }
}

TEST_F(Lifecycle, StartUpPreparesEverythingAndCloseDuringTheIntroReleasesIt) {
  CTessalyDlg dlg(&host);
  ASSERT_TRUE(dlg.OnInitDialog());

  // Before the worker writes anything.
  for (const auto& level : dlg.m_live.m_fBandLevel) EXPECT_EQ(std::bit_cast<std::uint32_t>(level.load()), 0x41B1C28Fu);
  EXPECT_TRUE(host.skipTaskbar);
  ASSERT_TRUE(host.trayIconId.has_value());
  EXPECT_EQ(*host.trayIconId, static_cast<unsigned>(IDI_APP));
  EXPECT_EQ(host.trayTip, "Tessaly");
  EXPECT_EQ(host.opacity.load(), 255);
  for (int row = 0; row < kBandRows; ++row) EXPECT_STREQ(dlg.m_painter.m_szIntroPattern[row], g_szIntroPicture[row]);
  EXPECT_EQ(dlg.m_live.m_bIntro.load(), 1);
  EXPECT_EQ(dlg.m_live.m_bRunning.load(), 1);
  EXPECT_NE(dlg.m_live.m_bWorkerRunning.load(), 0u);
  EXPECT_EQ(dlg.m_painter.m_bFullScreen.load(), 0);
  EXPECT_EQ(dlg.m_live.m_nCycleMs.load(), 0u);
  // Hidden until the modal run shows it.
  EXPECT_FALSE(host.visible);
  EXPECT_EQ(g_bCaptureOpen, 1);
  EXPECT_NE(dlg.m_frame.Samples(), nullptr);
  EXPECT_TRUE(WorkingDirectoryEmpty()) << "start-up wrote a file";

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_GT(host.presentCount.load(), 0) << "the intro showed nothing";

  const auto closing = Clock::now();
  dlg.OnClose();
  EXPECT_LT(MsSince(closing), 400) << "the close waited longer than the worker needed";
  EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
  EXPECT_FALSE(dlg.m_workerThread.joinable());
  EXPECT_FALSE(host.trayIconId.has_value());
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tessaly.ini"));
  // The worker armed the redraw timer on its way out; the close killed it.
  EXPECT_EQ(host.timerMs.load(), 0u);
  EXPECT_GE(host.killTimerCalls, 1);
  EXPECT_EQ(driver.CallCount(Op::Start), 0) << "a recording ran during the intro";
  EXPECT_EQ(g_bCaptureOpen, 0);
  EXPECT_EQ(driver.OpenDevices(), 0);
  EXPECT_EQ(dlg.m_frame.Samples(), nullptr);
  EXPECT_TRUE(host.dialogEnded);
  EXPECT_FALSE(SleepsInterrupted());
  // Where the settings placed it (read only now: the presents move it too).
  EXPECT_EQ(host.rect, (Rect{50, 50, 350, 200}));
}

// A stand-in worker that only waits: either until the close ends it by force,
// or for a while of its own.
TEST_F(Lifecycle, CloseWaitsForTheWorkerAtMost1200MsThenEndsItAndJoins) {
  struct Case {
    const char* name;
    unsigned workerMs;  // 0: waits until interrupted
    long long minMs;
    long long maxMs;
  };
  const Case cases[] = {
      {"worker ends by itself", 100, 100, 400},
      {"worker stuck in a wait", 0, 1200, 1200 + 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWindowHost window;
    CTessalyDlg dlg(&window);
    std::atomic<bool> interrupted{false};
    dlg.m_live.m_bRunning.store(1);
    dlg.m_live.m_bWorkerRunning.store(1);
    dlg.m_workerThread = std::thread([&dlg, &interrupted, ms = c.workerMs] {
      if (ms != 0) {
        interrupted = SleepMs(ms);
      } else {
        while (!SleepMs(60000)) {
        }
        interrupted = true;
      }
      dlg.m_live.m_bWorkerRunning.store(0);
    });

    const auto closing = Clock::now();
    dlg.OnClose();
    const long long took = MsSince(closing);
    EXPECT_GE(took, c.minMs);
    EXPECT_LE(took, c.maxMs);
    EXPECT_FALSE(dlg.m_workerThread.joinable());
    EXPECT_EQ(dlg.m_live.m_bWorkerRunning.load(), 0u);
    EXPECT_EQ(interrupted.load(), c.workerMs == 0);
    // Later sleeps are whole again.
    EXPECT_FALSE(SleepsInterrupted());
    EXPECT_TRUE(window.dialogEnded);
  }
}

}  // namespace

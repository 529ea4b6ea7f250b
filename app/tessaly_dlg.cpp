// Start-up and shutdown of the main window: the order in which everything is
// created and torn down.
#include "app/tessaly_dlg.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "analysis/frame_buffer.h"
#include "capture/capture.h"
#include "platform/sleep.h"
#include "render/draw_resources.h"
#include "res/resource_ids.h"

namespace {

constexpr double kSampleRate = 65536.0;
constexpr float kStartBandLevel = 22.22f;
// The close sequence waits this long for the worker before ending it.
constexpr auto kWorkerWait = std::chrono::milliseconds(1200);
constexpr auto kWorkerPoll = std::chrono::milliseconds(5);

}  // namespace

CTessalyDlg::CTessalyDlg(WindowHost* window) : m_painter(window), m_pWnd(window) {}

CTessalyDlg::~CTessalyDlg() {
  if (m_workerThread.joinable()) m_workerThread.join();
}

bool CTessalyDlg::OnInitDialog() {
  m_live.m_nCycleMs.store(0);
  m_pWnd->Hide();
  // The window keeps no taskbar button.
  m_pWnd->SetSkipTaskbar(true);

  m_pWnd->AddTrayIcon(kTrayIconId, "Tessaly");

  // Either failure ends the start-up: the user has been told why, nothing is
  // left behind, and the settings file is neither read nor written.
  if (!m_frame.Allocate()) {
    std::fputs("tessaly: out of memory for the recording frame\n", stderr);
    m_pWnd->RemoveTrayIcon(kTrayIconId);
    m_pWnd->EndDialog();
    return false;
  }
  if (CaptureOpen(kSampleRate, &AccumulateSamples, &m_frame) != 0) {
    m_pWnd->RemoveTrayIcon(kTrayIconId);
    CaptureClose();
    m_frame.Release();
    m_pWnd->EndDialog();
    return false;
  }

  m_pWnd->SetOpacity(255);

  LoadSettings();

  for (auto& level : m_live.m_fBandLevel) level.store(kStartBandLevel);

  CreateDrawingResources(m_painter);

  // Cleared before the worker exists: its first drawing then follows this
  // fill instead of racing it.
  m_painter.m_dcBack.FillSolidRect(m_painter.m_rcMeter, MakeColor(0, 0, 0));
  m_painter.m_bFullScreen.store(0);

  m_live.m_bIntro.store(1);
  m_live.m_bRunning.store(1);
  // Set before the thread starts, so that its clearing at the end can never
  // be overwritten.
  m_live.m_bWorkerRunning.store(1);
  m_workerThread = std::thread(WorkerThreadProc, this);
  return true;
}

void CTessalyDlg::OnClose() {
  m_pWnd->RemoveTrayIcon(kTrayIconId);
  m_live.m_bRunning.store(0);
  SaveSettings();
  StopWorker();

  m_pWnd->KillTimer(kRedrawTimerId);
  ReleaseDrawingResources(m_painter);
  CaptureClose();
  m_frame.Release();
  m_pWnd->EndDialog();
}

void CTessalyDlg::OnDisplayLost() {
  m_live.m_bRunning.store(0);
  // The window's last known place: the host no longer reaches the display.
  SaveSettings();
  StopWorker();
  CaptureClose();
  m_frame.Release();
}

void CTessalyDlg::StopWorker() {
  // The wait ends as soon as the worker has ended.
  const auto deadline = std::chrono::steady_clock::now() + kWorkerWait;
  while (m_live.m_bWorkerRunning.load() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kWorkerPoll);
  if (m_live.m_bWorkerRunning.load() != 0) {
    // Ended by force: every wait of the worker (its sleeps, the capture's
    // polls) returns at once, so it runs to its end and can be joined.
    InterruptSleeps();
    if (m_workerThread.joinable()) m_workerThread.join();
    ResetSleepInterrupt();
  } else if (m_workerThread.joinable()) {
    m_workerThread.join();
  }
}

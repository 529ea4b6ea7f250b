// Start-up and shutdown of the main window: the order in which everything is
// created and torn down.
#include "app/tessaly_dlg.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "analysis/frame_buffer.h"
#include "capture/capture.h"
#include "platform/sleep.h"
#include "render/draw_resources.h"
#include "render/intro.h"
#include "res/resource_ids.h"

namespace {

constexpr int IDCANCEL = 2;
constexpr double kSampleRate = 65536.0;
constexpr float kStartBandLevel = 22.22f;
// The close sequence waits this long for the worker before ending it.
constexpr auto kWorkerWait = std::chrono::milliseconds(1200);
constexpr auto kWorkerPoll = std::chrono::milliseconds(5);

}  // namespace

CTessalyDlg::CTessalyDlg(WindowHost* window) : MainWindowState(window) {}

CTessalyDlg::~CTessalyDlg() {
  if (m_workerThread.joinable()) m_workerThread.join();
}

bool CTessalyDlg::OnInitDialog() {
  m_nCycleMs.store(0);
  m_pWnd->Hide();
  // The window keeps no taskbar button.
  m_pWnd->SetSkipTaskbar(true);

  m_pWnd->AddTrayIcon(kTrayIconId, "Tessaly");

  // Either failure ends the start-up: the user has been told why, nothing is
  // left behind, and the settings file is neither read nor written.
  if (!AllocateFrameBuffer()) {
    std::fputs("tessaly: out of memory for the recording frame\n", stderr);
    m_pWnd->RemoveTrayIcon(kTrayIconId);
    m_pWnd->EndDialog(IDCANCEL);
    return false;
  }
  if (CaptureOpen(kSampleRate, &AccumulateSamples) != 0) {
    m_pWnd->RemoveTrayIcon(kTrayIconId);
    CaptureClose();
    FreeFrameBuffer();
    m_pWnd->EndDialog(IDCANCEL);
    return false;
  }

  m_pWnd->SetOpacity(255);

  LoadSettings();

  for (auto& level : m_fBandLevel) level.store(kStartBandLevel);

  for (int row = 0; row < kBandRows; ++row) {
    std::strncpy(m_szIntroPattern[row], g_szIntroPicture[row], kIntroRowChars - 1);
    m_szIntroPattern[row][kIntroRowChars - 1] = '\0';
  }

  CreateDrawingResources(this);

  // Both surfaces are cleared before the worker exists: its first drawing
  // then follows these fills instead of racing them.
  m_dcBack.FillSolidRect(m_rcMeter, MakeColor(0, 0, 0));
  m_dcFull.FillSolidRect(Rect{0, 0, m_bmpFull.Width(), m_bmpFull.Height()}, MakeColor(0, 0, 0));
  m_bFullScreen.store(0);

  m_bIntro.store(1);
  m_bRunning.store(1);
  // Set before the thread starts, so that its clearing at the end can never
  // be overwritten.
  m_bWorkerRunning.store(1);
  m_workerThread = std::thread(WorkerThreadProc, this);
  return true;
}

void CTessalyDlg::OnClose() {
  m_pWnd->RemoveTrayIcon(kTrayIconId);
  m_bRunning.store(0);
  SaveSettings();
  StopWorker();

  m_pWnd->KillTimer(kRedrawTimerId);
  ReleaseDrawingResources(this);
  CaptureClose();
  FreeFrameBuffer();
  m_pWnd->EndDialog(IDCANCEL);
}

void CTessalyDlg::OnDisplayLost() {
  m_bRunning.store(0);
  // The window's last known place: the host no longer reaches the display.
  SaveSettings();
  StopWorker();
  CaptureClose();
  FreeFrameBuffer();
}

void CTessalyDlg::StopWorker() {
  // The wait ends as soon as the worker has ended.
  const auto deadline = std::chrono::steady_clock::now() + kWorkerWait;
  while (m_bWorkerRunning.load() != 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kWorkerPoll);
  if (m_bWorkerRunning.load() != 0) {
    // Ended by force: every wait of the worker (its sleeps, the capture's
    // polls) returns at once, so it runs to its end and can be joined.
    InterruptSleeps();
    if (m_workerThread.joinable()) m_workerThread.join();
    ResetSleepInterrupt();
  } else if (m_workerThread.joinable()) {
    m_workerThread.join();
  }
}

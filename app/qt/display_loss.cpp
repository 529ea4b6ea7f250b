#include "app/qt/display_loss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/tessaly_dlg.h"

namespace {

std::atomic<bool> g_guarding{false};
std::atomic<CTessalyDlg*> g_running{nullptr};
std::thread::id g_uiThread;

void OnExit() {
  // The program's own return from main.
  if (!g_guarding.load()) return;
  std::fputs("tessaly: the display connection was lost\n", stderr);
  CTessalyDlg* dlg = g_running.exchange(nullptr);
  // The worker is joined from the UI thread only, which is where the xcb
  // plugin gives up.
  if (dlg != nullptr && std::this_thread::get_id() == g_uiThread) dlg->OnDisplayLost();
  std::fflush(nullptr);
  // No static destructor runs: Qt's own threads may still be about.
  std::_Exit(1);
}

}  // namespace

DisplayLossGuard::DisplayLossGuard() {
  static const bool registered = std::atexit(&OnExit) == 0;
  static_cast<void>(registered);
  g_uiThread = std::this_thread::get_id();
  g_guarding.store(true);
}

DisplayLossGuard::~DisplayLossGuard() {
  g_running.store(nullptr);
  g_guarding.store(false);
}

void DisplayLossGuard::Running(CTessalyDlg* dlg) { g_running.store(dlg); }

void DisplayLossGuard::Stopped() { g_running.store(nullptr); }

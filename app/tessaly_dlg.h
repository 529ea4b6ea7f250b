// The main window: the state it shares with the worker and the renderers
// (MainWindowState), and the handlers that the desktop layer calls on the UI
// thread. Plain C++; the desktop is reached through WindowHost.
#pragma once
#include "app/worker.h"
#include "res/resource_ids.h"
#include "state/main_window_state.h"

// The window timer that redraws the meter.
constexpr unsigned kRedrawTimerId = 1;
// The tray icon's id: the application icon's.
constexpr unsigned kTrayIconId = IDI_APP;

class CTessalyDlg : public MainWindowState {
 public:
  explicit CTessalyDlg(WindowHost* window);
  ~CTessalyDlg();

  // Start-up and shutdown (app/tessaly_dlg.cpp).
  bool OnInitDialog();
  void OnClose();
  // The display is gone and the process is ending: the stopping part of the
  // close sequence (worker, capture, settings) without a call to the window.
  void OnDisplayLost();

  // Message map: command ids of the tray menu and the window (app/message_map.cpp).
  // Returns false for an id that no handler takes.
  bool OnCommand(int id);
  void OnSysCommand(unsigned id);

  // Window timer (app/redraw.cpp).
  void OnTimer(unsigned id);

  // Mouse and keys on the meter window (app/window_modes.cpp).
  void OnLButtonDown(Point point);
  void OnLButtonDblClk(Point point);
  // Key filter before dispatch: returns true when the key is consumed.
  bool PreTranslateKeyDown(WindowKey key);

  // Window modes (app/window_modes.cpp).
  void OnAlphaOpaque();
  void OnAlpha20();
  void OnAlpha40();
  void OnAlpha60();
  void OnAlpha80();
  void OnAlphaNoBackground();
  void OnToggleClickThrough();
  void OnToggleTopmost();
  void OnToggleFullScreen();

  // Colour schemes (app/color_commands.cpp).
  void OnColorWhite();
  void OnColorGreen();
  void OnColorBlue();
  void OnColorPurple();
  void OnColorSilver();

  // Tray icon, its menu and the window's own context menu (app/tray_menu.cpp).
  // What the user did to the tray icon with id iconId; returns 1 for an
  // icon that is not ours, else 0.
  long OnTrayNotify(unsigned iconId, const TrayEvent& event);
  // The tray menu relabelled and checked for the current state: what the
  // right button's popup shows, and what a tray host that shows the menu
  // itself is given.
  Menu TrayMenu() const;
  void OnToggleShow();
  void OnExit();
  void OnModeBlock();
  void OnModeColumn();
  void OnModeFloating();
  void OnWindowContextMenu(Point screenPoint);

  // About box (app/about_box.cpp).
  void OnAbout();

  // Settings file (app/settings.cpp).
  int LoadSettings();
  int SaveSettings();

  // Click-through was chosen in the settings file but is off for this run
  // because no tray host could bring the window back; the save keeps the
  // choice unless the user toggles click-through meanwhile.
  bool m_bClickThroughSuspended = false;

 private:
  // Waits for the worker after m_bRunning was cleared, ends it if it has
  // not ended in time, and joins it.
  void StopWorker();
};

// The worker thread as the program runs it: RunWorker with the intro, the
// analysis cycle, the clock and the window's effects bound (app/worker_thread.cpp).
void WorkerThreadProc(CTessalyDlg* dlg);
// Those steps, for tests that replace some of them.
WorkerSteps ProgramWorkerSteps();

// The main window: the three records it owns, split by who writes them (the
// user's choices, the worker's live values, the painter), the frame that the
// worker records into, and the handlers that the desktop layer calls on the
// UI thread. Plain C++; the desktop is reached through WindowHost.
#pragma once
#include <thread>

#include "analysis/frame_buffer.h"
#include "app/worker.h"
#include "platform/window_host.h"
#include "render/painter.h"
#include "res/resource_ids.h"
#include "settings/choices.h"
#include "state/live_values.h"
#include "state/meter_rest.h"

// The window timer that redraws the meter.
constexpr unsigned kRedrawTimerId = 1;
// The tray icon's id: the application icon's.
constexpr unsigned kTrayIconId = IDI_APP;

class CTessalyDlg {
 public:
  explicit CTessalyDlg(WindowHost* window);
  ~CTessalyDlg();
  CTessalyDlg(const CTessalyDlg&) = delete;
  CTessalyDlg& operator=(const CTessalyDlg&) = delete;

  // The window this is shown in (the dialog's own window).
  WindowHost* Window() const { return m_pWnd; }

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

  // Window timer: the newest levels drawn and presented (app/message_map.cpp).
  void OnTimer(unsigned id);

  // Ticks that would draw the same picture again (app/meter_rest.cpp).
  // After a tick: lets the timer skip the quiet ticks ahead, if any.
  void RestThroughQuietTicks();
  // Before the tick that ends a skip: the ticks that went by, counted.
  void OnQuietTicksPassed(unsigned ticks);
  // On the UI thread after anything that may change the picture.
  void EndRest();
  // On the worker after each cycle: new levels or a new cycle time end a rest.
  void OnLevelsPublished();

  // Mouse and keys on the meter window (app/window_modes.cpp).
  void OnLButtonDown(Point point);
  void OnLButtonDblClk(Point point);
  // Key filter before dispatch: returns true when the key is consumed.
  bool PreTranslateKeyDown(WindowKey key);

  // Window modes (app/window_modes.cpp).
  // A transparency level chosen from the menu.
  void OnTransparency(TransparencyLevel level);
  void OnToggleClickThrough();
  void OnToggleTopmost();
  void OnToggleFullScreen();

  // Colour scheme 1 to 5 chosen from the menu (app/message_map.cpp).
  void OnColorScheme(int scheme);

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
  // A display style chosen from the menu.
  void OnDisplayMode(DisplayMode mode);
  void OnWindowContextMenu(Point screenPoint);

  // About box (app/message_map.cpp).
  void OnAbout();

  // Settings file (app/settings.cpp).
  int LoadSettings();
  int SaveSettings();

  // What the user chose; the UI thread alone reads and writes it.
  Choices m_choices;
  // What the worker writes for the other threads.
  LiveValues m_live;
  // What the meter is drawn with and into.
  Painter m_painter;
  // What the redraw rests on while its timer skips quiet ticks.
  MeterRest m_rest;
  // What each recording fills, on the worker, from start-up to the close.
  FrameBuffer m_frame;

  // Click-through was chosen in the settings file but is off for this run
  // because no tray host could bring the window back; the save keeps the
  // choice unless the user toggles click-through meanwhile.
  bool m_bClickThroughSuspended = false;
  // The click-through choice while full screen, which turns it off, is on.
  int m_bClickThroughSaved = 0;

  // The worker thread itself; m_live.m_bWorkerRunning tells whether it still runs.
  std::thread m_workerThread;

 private:
  // Waits for the worker after m_bRunning was cleared, ends it if it has
  // not ended in time, and joins it.
  void StopWorker();

  WindowHost* m_pWnd;
};

// The worker thread as the program runs it: RunWorker with the intro, the
// analysis cycle, the clock and the window's effects bound (app/worker_thread.cpp).
void WorkerThreadProc(CTessalyDlg* dlg);
// Those steps, for tests that replace some of them.
WorkerSteps ProgramWorkerSteps(CTessalyDlg& dlg);

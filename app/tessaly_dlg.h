// The main window object: all of the program's state, and the handlers that
// the desktop layer calls on the UI thread. Plain C++; the desktop is reached
// through WindowHost.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window_host.h"

constexpr int kBandCount = 16;
constexpr int kIntroRows = 17;
constexpr int kIntroRowChars = 20;

class CTessalyDlg {
 public:
  explicit CTessalyDlg(WindowHost* window);
  ~CTessalyDlg();
  CTessalyDlg(const CTessalyDlg&) = delete;
  CTessalyDlg& operator=(const CTessalyDlg&) = delete;

  // Start-up and shutdown (app/tessaly_dlg.cpp).
  bool OnInitDialog();
  void OnClose();

  // Message map: command ids of the tray menu and the window (app/message_map.cpp).
  // Returns false for an id that no handler takes.
  bool OnCommand(int id);
  void OnSysCommand(unsigned id);

  // Window timer (render/meter_windowed.cpp).
  void OnTimer(unsigned id);

  // Mouse and keys on the meter window (app/window_modes.cpp).
  void OnLButtonDown(Point point);
  void OnLButtonDblClk(Point point);
  // Key filter before dispatch: returns true when the key is consumed.
  bool PreTranslateKeyDown(int virtualKey);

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

  // Colour schemes (render/draw_resources.cpp).
  void OnColorWhite();
  void OnColorGreen();
  void OnColorBlue();
  void OnColorPurple();
  void OnColorSilver();

  // Tray icon, its menu and the window's own context menu (app/tray_menu.cpp).
  long OnTrayNotify(unsigned wParam, unsigned lParam);
  void OnToggleShow();
  void OnExit();
  void OnModeBlock();
  void OnModeColumn();
  void OnModeFloating();
  void OnWindowContextMenu(Point screenPoint);

  // About box (app/about_box.cpp).
  void OnAbout();

  // Settings file (settings/settings_file.cpp).
  int LoadSettings();
  int SaveSettings();

  // Drawing resources (render/draw_resources.cpp): creation steps 14 to 22 of
  // the initialisation, and their release in the close sequence.
  void CreateDrawingResources();
  void ReleaseDrawingResources();

  WindowHost* Window() const { return m_pWnd; }

  // ---- Members, in the order of the main window's member table. ----
  Font m_fontSmall;
  Font* m_pOldFont = nullptr;
  Brush m_brBlack;
  Brush* m_pOldBrush = nullptr;
  Pen m_penGray;
  Pen* m_pOldPen = nullptr;
  Rect m_rcMeter{};
  Surface m_dcBack;
  Bitmap m_bmpBack;
  Bitmap* m_pOldBmpBack = nullptr;
  Surface m_dcFull;
  Bitmap m_bmpFull;
  Bitmap* m_pOldBmpFull = nullptr;
  std::atomic<int> m_bFullScreen{0};
  int m_cxScreen = 0;
  int m_cyScreen = 0;
  int m_nFsLeft = 0;
  int m_nFsBandGap = 0;
  int m_nFsTop = 0;
  int m_nFsCellGap = 0;
  int m_nFsCellHeight = 0;
  int m_nFsBarWidth = 0;
  std::atomic<BlendFunction> m_blend{};
  Bitmap m_bmp169, m_bmp141, m_bmp168, m_bmp137, m_bmp139, m_bmp140, m_bmp135, m_bmp149, m_bmp151, m_bmp152,
      m_bmp142, m_bmp143, m_bmp144, m_bmp145, m_bmp146, m_bmp147, m_bmp148, m_bmp150, m_bmp155;
  Bitmap m_bmpDigit[10];
  Bitmap m_bmpSprite;
  Bitmap* m_pOldBmpSprite = nullptr;
  Surface m_dcSprite;
  std::atomic<COLORREF> m_crCellOff{0x1E1E1E};
  std::atomic<COLORREF> m_crBar{0xFFFFFF};
  std::atomic<COLORREF> m_crTopZone{0x0000FF};
  int m_nColorScheme = 1;
  int m_nDisplayMode = 1;
  std::atomic<std::uint32_t> m_nCycleMs{0};
  std::atomic<float> m_fBandLevel[kBandCount] = {};
  std::atomic<std::uint8_t> m_bIntro{0};
  char m_szIntroPattern[kIntroRows][kIntroRowChars] = {};
  // Non-zero while the worker thread runs; the worker clears it as it ends.
  std::atomic<std::uintptr_t> m_hWorker{0};
  std::atomic<std::uint8_t> m_bRunning{0};
  unsigned m_nIntroTimer = 0;
  Point m_ptWindow{50, 50};
  int m_bTopmost = 0;
  NotifyIconData m_nid;
  std::atomic<int> m_nAlphaLevel{0};
  int m_bClickThrough = 0;
  int m_bClickThroughSaved = 0;

  // The worker thread itself; m_hWorker tells whether it still runs.
  std::thread m_workerThread;

 private:
  WindowHost* m_pWnd;
};

static_assert(std::atomic<float>::is_always_lock_free);
static_assert(std::atomic<BlendFunction>::is_always_lock_free);

// The layered present and the transparency levels (app/layered_present.cpp).
bool PresentLayered(CTessalyDlg* dlg);
void ApplyAlphaLevel(CTessalyDlg* dlg, int level);

// Colour schemes (render/draw_resources.cpp). Sets m_crBar and m_crTopZone only.
void ApplyColorScheme(CTessalyDlg* dlg, int scheme);

// Renderers (render/).
void DrawMeterWindowed(CTessalyDlg* dlg, Surface& surface, const int levels[kBandCount]);
void DrawStatusStrip(CTessalyDlg* dlg, Surface& surface, int levelSum);
void ComputeFullScreenLayout(CTessalyDlg* dlg);
void DrawMeterFullScreen(CTessalyDlg* dlg, Surface& surface, const int levels[kBandCount]);
void DrawIntroBackground(CTessalyDlg* dlg);
void IntroStepProc(unsigned uTimerID, unsigned uMsg, std::uintptr_t dwUser, std::uintptr_t dw1, std::uintptr_t dw2);

// The built-in intro picture: 17 rows of 16 cells, '8' lit (render/intro.cpp).
extern const char* const g_szIntroPicture[kIntroRows];

// Worker thread (analysis/worker.cpp) and one analysis cycle (analysis/analyze_frame.cpp).
void WorkerThreadProc(CTessalyDlg* dlg);
void AnalyzeFrame(CTessalyDlg* dlg);

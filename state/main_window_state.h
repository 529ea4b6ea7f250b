// Everything the main window holds, as plain data: the surfaces, drawing
// objects, flags and choices that the worker, the renderers and the window's
// handlers share. The handlers themselves live with CTessalyDlg in app/,
// which extends this record, so the layers below reach the main window
// through this type alone.
//
// Threads: the UI thread writes the choices; the worker writes the levels,
// m_nCycleMs and its own flags; the intro timer's thread draws into m_dcBack
// while m_bIntro is 1. Every value that two threads touch at once is atomic.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window_host.h"

// The meter's grid: 16 bands of 17 cells. The intro builds its picture on the
// same grid, so its pattern has as many rows as a band has cells.
constexpr int kBandCount = 16;
constexpr int kBandRows = 17;
constexpr int kIntroRowChars = 20;

struct MainWindowState {
  explicit MainWindowState(WindowHost* window) : m_pWnd(window) {}
  MainWindowState(const MainWindowState&) = delete;
  MainWindowState& operator=(const MainWindowState&) = delete;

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
  // The full-screen meter's size: the monitor it covers, within m_bmpFull.
  int m_cxScreen = 0;
  int m_cyScreen = 0;
  // That monitor's top-left corner on the desktop. Written by the UI thread
  // only while full screen is off, like the size and the layout below.
  Point m_ptFullScreen{0, 0};
  int m_nFsLeft = 0;
  int m_nFsBandGap = 0;
  int m_nFsTop = 0;
  int m_nFsCellGap = 0;
  int m_nFsCellHeight = 0;
  int m_nFsBarWidth = 0;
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
  char m_szIntroPattern[kBandRows][kIntroRowChars] = {};
  // The worker-running flag: 1 from just before the worker thread starts
  // until the worker's body ends, which clears it last.
  std::atomic<std::uint8_t> m_bWorkerRunning{0};
  std::atomic<std::uint8_t> m_bRunning{0};
  unsigned m_nIntroTimer = 0;
  Point m_ptWindow{50, 50};
  int m_bTopmost = 0;
  std::atomic<int> m_nAlphaLevel{0};
  int m_bClickThrough = 0;
  int m_bClickThroughSaved = 0;

  // The worker thread itself; m_bWorkerRunning tells whether it still runs.
  std::thread m_workerThread;

 protected:
  // The window this state is shown in (the dialog's own window).
  WindowHost* m_pWnd;
};

static_assert(std::atomic<float>::is_always_lock_free);

// The painter: what the meter is drawn with and into (surfaces, sprites,
// font, the scheme's colours, the full-screen layout) and what each renderer
// remembers from one frame to the next. The main window owns one; a test
// makes a fresh one to start from the program's first frame.
//
// Threads: the UI thread draws and presents; before the live meter starts,
// the worker and then the intro timer's thread draw into m_dcBack and
// present it, one after the other, never at once. The colours, the colour
// key and the full-screen flag are read by the intro's thread while the UI
// thread may change them, so they are atomic.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window_host.h"
#include "render/meter_geometry.h"
#include "res/bitmaps.h"
#include "settings/choices.h"
#include "state/live_values.h"

// The intro's picture has as many rows as a band has cells.
constexpr int kIntroRowChars = 20;

// Which surface a meter's last frame went to, and how that surface stood
// afterwards. The same surface, bitmap and change count mean that its pixels
// are still that frame's, so the next frame need only repaint what changed.
struct DrawnSurface {
  const Surface* surface = nullptr;  // null: no frame drawn yet
  std::uint64_t bitmap = 0;          // the selected bitmap's generation
  std::uint64_t changes = 0;         // the surface's change count

  bool operator==(const DrawnSurface&) const = default;
};

inline DrawnSurface DrawnSurfaceOf(const Surface& surface) {
  return DrawnSurface{&surface, surface.SelectedBitmap()->Generation(), surface.Changes()};
}

// What the window-mode meter's surface holds after its last frame: a frame in
// the same style and colours on the same surface, with nothing drawn there
// since, repaints only the cells whose colour changed and the status strip.
struct WindowPicture {
  DrawnSurface target;
  Rect meter{};
  DisplayMode mode{};
  COLORREF bar = 0, topZone = 0, cellOff = 0;

  bool operator==(const WindowPicture&) const = default;
};

// The same for the full-screen meter: a full screen has millions of pixels,
// a frame changes a few cells.
struct FullScreenPicture {
  DrawnSurface target;
  int cx = 0, cy = 0, left = 0, bandGap = 0, barWidth = 0, cellGap = 0, cellHeight = 0, top = 0;
  DisplayMode mode{};
  COLORREF bar = 0, topZone = 0, cellOff = 0;

  bool operator==(const FullScreenPicture&) const = default;
};

// Each band's last clamped level, the height it shows (falling a cell a
// frame), and the height its surface holds.
struct BandMemory {
  int lastLevel[kBandCount] = {};
  int barHeight[kBandCount] = {};
  int drawnHeight[kBandCount] = {};
};

constexpr int kSilenceIndicator = 6;

// What the status strip shows: the same on the same picture leaves its
// pixels as they are.
struct StripContent {
  std::uint32_t cycleMs = 0;  // as shown, at most 999
  int clickThrough = 0;
  int topmost = 0;
  DisplayMode mode{};
  // The activity indicator: 0 to 5 its cycle's pictures, bright to dark,
  // kSilenceIndicator the square; -1: no strip drawn yet.
  int indicator = -1;

  bool operator==(const StripContent&) const = default;
};

struct StatusStripMemory {
  // Consecutive silent frames, held at 44 once there.
  int silentTicks = 0;
  // Frame of the activity indicator's 22-frame cycle, 1 to 22.
  int idleFrame = 1;
  // What the window-mode picture's strip shows since its last frame.
  StripContent shown;
};

// Where the intro's moving cell is: the column being filled, the row and its
// top, the cell's column (one right of the grid at first, so that the first
// step lands in column 15), and the column it was drawn in last.
struct IntroProgress {
  int targetCol = 0;
  int row = 0;
  int y = CellTop(0);
  int col = kBandCount;
  int prevCol = 0;
};

class Painter {
 public:
  explicit Painter(WindowHost* window);
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The window this painter presents to.
  WindowHost* Window() const { return window_; }

  // Every sprite reaches a surface through the sprite surface: selected
  // there, then copied whole from its origin. The sprite stays selected.
  void CopySprite(Surface& target, Bitmap& sprite, int x, int y) {
    m_dcSprite.Select(&sprite);
    target.BitBlt(x, y, sprite.Width(), sprite.Height(), m_dcSprite, 0, 0);
  }

  Font m_fontSmall;
  Rect m_rcMeter{};
  Surface m_dcBack;
  Bitmap m_bmpBack;
  // Holds m_bmpFull only while full screen needs it (full_screen_surface.h).
  Surface m_dcFull;
  Bitmap m_bmpFull;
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
  Sprites sprites;
  Bitmap m_bmpSprite;
  Surface m_dcSprite;
  std::atomic<COLORREF> m_crCellOff{0x1E1E1E};
  std::atomic<COLORREF> m_crBar{0xFFFFFF};
  std::atomic<COLORREF> m_crTopZone{0x0000FF};
  // The window-mode picture goes out with its black pixels see-through
  // (kColorKey) instead of at the window's constant opacity.
  std::atomic<bool> m_bColorKey{false};
  // The picture the intro builds: 17 rows of 16 cells, '8' lit.
  char m_szIntroPattern[kBandRows][kIntroRowChars] = {};

  // What each renderer keeps from frame to frame.
  BandMemory windowBands;
  WindowPicture windowDrawn;
  BandMemory fullScreenBands;
  FullScreenPicture fullScreenDrawn;
  StatusStripMemory statusStrip;
  IntroProgress intro;

 private:
  WindowHost* window_;
};

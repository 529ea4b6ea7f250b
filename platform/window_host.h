// What the main window's logic asks of the desktop: a borderless layered
// top-level window, its timer, its tray icon and its dialogs. The Qt
// realisation lives in platform/qt_*; tests use a recording stand-in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/menu.h"
#include "platform/win32_names.h"

class Surface;

struct NotifyIconData {
  unsigned uID = 0;
  unsigned uCallbackMessage = 0;
  std::string szTip;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Replaces the window's whole content with the top-left size.cx x size.cy
  // pixels of source. With a destination the window also moves there. ULW_ALPHA
  // blends every pixel with blend.SourceConstantAlpha; ULW_COLORKEY makes the
  // pixels equal to key transparent to the eye and the mouse. Callable from any
  // thread: the pixels are copied before it returns. The caller clears the
  // source's damage after each call, so that a host that still shows the
  // source's last present may copy only what was drawn since.
  virtual bool UpdateLayered(const Surface& source, Size size, const Point* destination, COLORREF key,
                             BlendFunction blend, unsigned flags) = 0;

  virtual std::uint32_t GetExStyle() const = 0;
  virtual void SetExStyle(std::uint32_t style) = 0;
  // Moves the window into (true) or out of (false) the always-on-top band.
  virtual void SetTopmostBand(bool topmost) = 0;
  virtual void MoveWindow(int x, int y, int width, int height) = 0;
  virtual Rect GetWindowRect() const = 0;
  virtual Rect GetClientRect() const = 0;
  // An interactive move that follows the mouse until the button is released.
  virtual void BeginSystemMove() = 0;

  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetForeground() = 0;

  // The whole desktop's size in pixels, as the desktop reports it: every
  // monitor together, so that a window on any of them lies inside it.
  virtual Size ScreenSize() const = 0;
  // Each monitor's rectangle in desktop pixels, the primary first.
  virtual std::vector<Rect> Monitors() const = 0;
  virtual Point CursorPos() const = 0;

  // Window timer: OnTimer arrives on the UI thread every ms milliseconds.
  // SetTimer may be called from any thread.
  virtual void SetTimer(unsigned id, unsigned ms) = 0;
  virtual void KillTimer(unsigned id) = 0;

  // Asks the UI thread to run the close sequence; returns at once. Any thread.
  virtual void PostClose() = 0;
  // Ends the modal run once the close sequence is done.
  virtual void EndDialog(int result) = 0;

  virtual void NotifyIconAdd(const NotifyIconData& data) = 0;
  virtual void NotifyIconDelete(const NotifyIconData& data) = 0;
  // Whether the desktop has a tray that can show the icon.
  virtual bool IsSystemTrayAvailable() const = 0;
  // False where the desktop keeps the window's place, stacking and input to
  // itself (a native Wayland session): the window's position can be neither
  // read nor set, and there is no always-on-top band, no click-through and
  // no window opacity.
  virtual bool HasWindowControl() const = 0;

  // Shows menu as a popup at a screen point and returns when it closes: the
  // command chosen, or 0 when none was.
  virtual int TrackPopupMenu(const Menu& menu, Point at) = 0;
  // Runs the about box modally, owned by this window.
  virtual void RunAboutBox() = 0;
};

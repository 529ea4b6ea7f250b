// What the main window's logic asks of the desktop, in the desktop's own
// terms: a borderless top-level window whose whole content is replaced at
// every present, the states the program keeps on it (on top, click-through,
// opacity, full screen on a monitor), its timer, its tray icon and its
// dialogs. The Qt realisation lives in platform/qt/; tests use a recording
// stand-in.
#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/menu.h"

class Surface;

// What the user did to the tray icon, as the tray host reports it.
struct TrayEvent {
  enum Kind {
    Click,         // a left click (press and release)
    DoubleClick,   // a left double-click
    Activate,      // the host's own activation gesture (a StatusNotifier host's click)
    RightPress,    // the right button went down over the icon
    RightRelease,  // the right button came up over the icon
    ContextMenu,   // the host asks for the menu, to open at `at`
  };
  Kind kind = Click;
  Point at{};  // ContextMenu: where to open the menu, in desktop coordinates
};

// The keys the window's key filter tells apart.
enum class WindowKey { Enter, Escape, Other };

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Replaces the window's whole content with the top-left size.cx x
  // size.cy pixels of source. Without a colour key every pixel is shown at
  // the opacity in force (SetOpacity); with one, the pixels of that colour
  // are see-through to the eye and the mouse and every other pixel is
  // opaque. Callable from any thread: the pixels are copied before it
  // returns. The caller clears the source's damage after each call, so that
  // a host that still shows the source's last present may copy only what
  // was drawn since.
  virtual bool Present(const Surface& source, Size size, std::optional<COLORREF> colourKey) = 0;
  // The same for the full-screen picture, which covers the monitor given to
  // EnterFullScreen at the opacity in force. A picture made for the other
  // mode than the window is in when it arrives (it may come from another
  // thread just as the mode changes) is dropped.
  virtual bool PresentFullScreen(const Surface& source, Size size) = 0;

  // The window's opacity from the next present on, 0 to 255, for every
  // pixel alike: together with that present's colour key, so that a change
  // of level never shows half of the old and half of the new.
  virtual void SetOpacity(std::uint8_t alpha) = 0;
  // Keeps the window above ordinary windows, or lets it go back among them.
  virtual void SetStayOnTop(bool onTop) = 0;
  // Lets every mouse click through the window to whatever lies below.
  virtual void SetClickThrough(bool clickThrough) = 0;
  // Keeps the window off the taskbar and the task switcher.
  virtual void SetSkipTaskbar(bool skip) = 0;

  // Full screen on monitor (desktop coordinates): from the next full-screen
  // present on, the window covers that monitor above everything else and
  // takes the keyboard.
  virtual void EnterFullScreen(Rect monitor) = 0;
  // Back to a plain window at rect, at once.
  virtual void LeaveFullScreen(Rect rect) = 0;

  virtual void MoveWindow(int x, int y, int width, int height) = 0;
  // Where the window's top-left corner is, in desktop coordinates, when
  // that can be trusted: not before the window was first placed, nor when
  // the desktop gives no answer. A hidden window is where it was hidden.
  virtual std::optional<Point> WindowPosition() const = 0;
  // The window's rectangle: its size, at WindowPosition or, where that
  // cannot be trusted, where the program last put it.
  virtual Rect GetWindowRect() const = 0;
  virtual Rect GetClientRect() const = 0;
  // An interactive move that follows the mouse until the button is released.
  virtual void BeginSystemMove() = 0;

  virtual bool IsVisible() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Raises the window and gives it the keyboard, as a click on it would.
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
  // Lets the timer's next `ticks` ticks go by without waking the UI thread;
  // the tick after them arrives on time, told how many went by. UI thread,
  // from the timer's own handler.
  virtual void SkipTimerTicks(unsigned id, unsigned ticks) = 0;
  // Ends a skip early: the ticks that fell due by `since` went by, one that
  // fell due after it arrives at once, and the rest on time. Any thread; a
  // timer that skips nothing is left as it is.
  virtual void EndTimerSkip(unsigned id, std::chrono::steady_clock::time_point since) = 0;

  // Asks the UI thread to run the close sequence; returns at once. Any thread.
  virtual void PostClose() = 0;
  // Ends the modal run once the close sequence is done.
  virtual void EndDialog() = 0;

  // The tray icon with its id and tip; its events reach OnTrayNotify.
  virtual void AddTrayIcon(unsigned id, const std::string& tip) = 0;
  virtual void RemoveTrayIcon(unsigned id) = 0;
  // Whether the desktop has a tray that can show the icon.
  virtual bool IsSystemTrayAvailable() const = 0;
  // False where the desktop keeps the window's place, stacking and input to
  // itself (a native Wayland session): the window's position can be neither
  // read nor set, and there is no always-on-top band, no click-through and
  // no window opacity.
  virtual bool HasWindowControl() const = 0;

  // Shows menu as a popup at a desktop point and returns when it closes:
  // the command chosen, or 0 when none was. It closes as popups do, on Esc
  // or a click elsewhere.
  virtual int TrackPopupMenu(const Menu& menu, Point at) = 0;
  // Runs the about box modally, owned by this window.
  virtual void RunAboutBox() = 0;
};

// The window's states and requests on an X11 desktop, spoken in EWMH
// straight to the window manager: Qt offers some of them only through
// window flags, and a change of any flag makes Qt send its own idea of
// _NET_WM_STATE, which drops the states it does not know of. No-ops where the
// desktop is not X11.
#pragma once
#include <QPoint>
#include <QRegion>
#include <QWidget>

// The _NET_WM_STATE atoms the program keeps on its window.
inline constexpr char kStateAbove[] = "_NET_WM_STATE_ABOVE";
inline constexpr char kStateSkipTaskbar[] = "_NET_WM_STATE_SKIP_TASKBAR";
inline constexpr char kStateSkipPager[] = "_NET_WM_STATE_SKIP_PAGER";
inline constexpr char kStateFullScreen[] = "_NET_WM_STATE_FULLSCREEN";

// Whether the window lives on an X server, where the calls here act.
bool IsX11Desktop();

// Whether that X server is a Wayland compositor's Xwayland, which shows a
// window's pixels without regard to its shape.
bool IsXwayland();

// Whether the window manager names atom in _NET_SUPPORTED.
bool X11WindowManagerSupports(const char* atom);

// Puts a state into, or takes it out of, the _NET_WM_STATE of a window that
// is not mapped; the window manager reads it as it maps the window.
void SetStateBeforeShow(QWidget* window, const char* state, bool on);
// Asks the window manager to add or remove a state of a mapped window.
void SetStateWhileMapped(QWidget* window, const char* state, bool on);

// The window's type: a utility window (kept out of the task switcher) or a
// normal one, the only type some window managers (mutter, openbox) let cover
// a monitor. Before the window is mapped, or while it is: window managers
// read the type again when it changes.
void SetX11WindowType(QWidget* window, bool utility);

// Asks the window manager to raise the window and give it the keyboard, as
// a pager does for a click of the user's: focus-stealing prevention lets
// such a request through.
void ActivateX11Window(QWidget* window);

// Sets the window's X input shape to area, or back to the whole window when
// area is null: clicks outside the area reach what lies below. Unlike a mask,
// the picture stays whole.
void SetX11InputShape(QWidget* window, const QRegion* area);

// The window's position on the desktop as the X server has it, in the
// desktop's logical pixels (the ones every Qt position is in, whatever the
// scale). False where the desktop is not X11 or the server does not answer.
bool QueryX11Position(QWidget* window, QPoint* position);

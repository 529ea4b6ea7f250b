// Window-manager states set straight through EWMH: keeping a window out of
// the taskbar, which Qt does not offer, and keeping it above others, which Qt
// offers only through a flag whose change makes a new X window on the next
// show (the old one's states, and its id, gone). No-ops where the desktop is
// not X11.
#pragma once
#include <QRegion>
#include <QWidget>

// Adds _NET_WM_STATE_SKIP_TASKBAR to the state of a window that is not mapped
// yet. The window manager drops the state when a window is hidden, so this
// belongs right before every show.
void AddSkipTaskbarBeforeShow(QWidget* window);

// Asks the window manager to add or remove _NET_WM_STATE_SKIP_TASKBAR on a
// mapped window.
void SetSkipTaskbarWhileMapped(QWidget* window, bool skip);

// Whether the window lives on an X server, where the calls here act.
bool IsX11Desktop();

// Whether that X server is a Wayland compositor's Xwayland, which shows a
// window's pixels without regard to its shape.
bool IsXwayland();

// Sets the window's X input shape to area, or back to the whole window when
// area is null: clicks outside the area reach what lies below. Unlike a mask,
// the picture stays whole.
void SetX11InputShape(QWidget* window, const QRegion* area);

// Adds or removes _NET_WM_STATE_ABOVE in the state of a window that is not
// mapped yet, which the window manager reads as it maps the window.
void SetAboveBeforeShow(QWidget* window, bool above);
// Asks the window manager to move a mapped window into or out of the band
// above the others.
void SetAboveWhileMapped(QWidget* window, bool above);

// The window's position on the screen as the X server has it, which stays
// right while the window manager reparents the window (Qt's geometry reads
// 0,0 for a moment then). False where the desktop is not X11 or the server
// does not answer.
bool QueryX11Position(QWidget* window, QPoint* position);

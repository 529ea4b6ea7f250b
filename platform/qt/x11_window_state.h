// The one window-manager hint that Qt does not offer: keeping a window out of
// the taskbar. No-ops where the desktop is not X11.
#pragma once
#include <QWidget>

// Adds _NET_WM_STATE_SKIP_TASKBAR to the state of a window that is not mapped
// yet. The window manager drops the state when a window is hidden, so this
// belongs right before every show.
void AddSkipTaskbarBeforeShow(QWidget* window);

// Asks the window manager to add or remove _NET_WM_STATE_SKIP_TASKBAR on a
// mapped window.
void SetSkipTaskbarWhileMapped(QWidget* window, bool skip);

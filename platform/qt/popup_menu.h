// Menus given as plain data, shown by Qt.
#pragma once
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <functional>

#include "platform/menu.h"

// Returns once Qt has taken the program out of the foreground after a window
// of the program that had the keyboard focus was hidden, or after a short
// while: Qt does so only when the focus change reaches it from the display
// server, on X11 a further 100 ms later, and closes every open menu then. A
// menu opened in between would vanish at once.
void AwaitFocusLoss();

// Blocks until the menu closes; returns the chosen command, or 0. A shown
// owner is named to the window manager as the menu's parent window.
int RunPopupMenu(const Menu& menu, QPoint at, const QWidget* owner = nullptr);

// Builds the items of data into an empty target. With chosen set, every
// command item calls it with its command when triggered, however it was
// triggered (by hand, or by a desktop that shows the menu itself).
void FillMenu(QMenu& target, const Menu& data, const std::function<void(int)>& chosen = {});

// Gives the items of a menu made by FillMenu the texts, check marks and
// enabled states of data, keeping its actions and submenus: a desktop that
// shows the menu itself keeps hold of them. Returns false, changing nothing,
// when data's items do not line up with the menu's.
bool UpdateMenu(QMenu& target, const Menu& data);

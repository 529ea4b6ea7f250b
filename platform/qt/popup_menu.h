// Shows a menu given as plain data as a popup.
#pragma once
#include <QPoint>

#include "platform/menu.h"

// Blocks until the menu closes; returns the chosen command, or 0.
int RunPopupMenu(const Menu& menu, QPoint at);

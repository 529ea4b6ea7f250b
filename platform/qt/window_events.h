// What the desktop window reports to the program, as plain callbacks: the
// platform layer knows nothing of the main window's class.
#pragma once
#include <functional>

#include "platform/geometry.h"
#include "platform/menu.h"
#include "platform/window_host.h"

struct QtWindowEvents {
  std::function<void(Point client)> leftButtonDown;
  std::function<void(Point client)> leftButtonDoubleClick;
  // Returns true when the key is consumed.
  std::function<bool(WindowKey key)> keyDown;
  std::function<void(Point screen)> contextMenu;
  std::function<void(unsigned id)> timer;
  // Just before the tick that ends a skip: how many ticks went by.
  std::function<void(unsigned id, unsigned ticks)> timerTicksPassed;
  std::function<void()> close;
  std::function<void(unsigned iconId, const TrayEvent& event)> trayNotify;
  // The tray icon's menu as it should show now, and a command chosen from it.
  std::function<Menu()> trayMenu;
  std::function<void(int command)> trayCommand;
  std::function<void()> aboutBox;
};

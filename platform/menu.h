// A popup menu as plain data: the tray menu is built from it, relabelled and
// checked, then handed to the desktop to show.
#pragma once
#include <string>
#include <vector>

struct MenuItem {
  int id = 0;                    // command; 0 for separators and submenus
  std::string text;              // UTF-8
  bool separator = false;
  bool checked = false;
  bool enabled = true;           // false: shown greyed, cannot be chosen
  std::vector<MenuItem> submenu;  // non-empty for a submenu
};

struct Menu {
  std::vector<MenuItem> items;
};

// The item with command id anywhere in the menu, or nullptr.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, int id);

/*
 * Searches depth first, so the first match in menu order wins; separators and submenu titles never
 * match.
 */
#include "platform/menu.h"

MenuItem* FindMenuItem(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    if (!item.separator && item.submenu.empty() && item.id == id) return &item;
    if (MenuItem* found = FindMenuItem(item.submenu, id)) return found;
  }
  return nullptr;
}

// Menu resource IDR_TRAYMENU: a single top-level popup "托盘菜单" whose
// submenu is the tray icon's menu. Every item is enabled and unchecked.
#pragma once
#include "platform/menu.h"
#include "res/resource_ids.h"

// The menu's rows of commands that each pick one value, in the order of the
// values' numbers: display styles 1 to 3, transparency levels 0 to 5, colour
// schemes 1 to 5.
inline constexpr int kDisplayModeCommands[] = {ID_MODE_BLOCK, ID_MODE_COLUMN, ID_MODE_FLOATING};
inline constexpr int kTransparencyCommands[] = {ID_ALPHA_OPAQUE, ID_ALPHA_20, ID_ALPHA_40,
                                                ID_ALPHA_60,     ID_ALPHA_80, ID_ALPHA_NOBACKGROUND};
inline constexpr int kColorSchemeCommands[] = {ID_COLOR_WHITE, ID_COLOR_GREEN, ID_COLOR_BLUE, ID_COLOR_PURPLE,
                                               ID_COLOR_SILVER};

Menu LoadTrayMenuResource();

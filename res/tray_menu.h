// Menu resource IDR_TRAYMENU: a single top-level popup "托盘菜单" whose
// submenu is the tray icon's menu. Every item is enabled and unchecked.
#pragma once
#include "platform/menu.h"

Menu LoadTrayMenuResource();

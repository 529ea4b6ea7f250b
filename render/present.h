// Pushing the meter's picture to the layered window.
#pragma once
#include "state/main_window_state.h"

// The colour that is see-through at the transparency level without background.
constexpr COLORREF kColorKey = 0x000000;
constexpr int kNoBackgroundLevel = 5;

// The full-screen surface on its monitor when full screen is on;
// otherwise the window-mode surface, with the colour key at level 5 and at
// the window's constant opacity at every other level.
bool PresentLayered(MainWindowState* dlg);

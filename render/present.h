// Pushing the meter's picture to the layered window.
#pragma once
#include "render/painter.h"

// The colour that is see-through at the transparency level without background.
constexpr COLORREF kColorKey = 0x000000;

// The full-screen surface on its monitor when full screen is on;
// otherwise the window-mode surface, with the colour key when m_bColorKey is
// set and at the window's constant opacity otherwise.
bool PresentLayered(Painter& painter);

// Pieces of the transparency levels that the window modes share.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

class CTessalyDlg;

// Unlit cells and background at every level but the one without background.
constexpr COLORREF kCellOffGrey = 0x1E1E1E;
// The level without background: black is the colour key, not a colour.
constexpr int kNoBackgroundLevel = 5;

// The window's constant opacity from the next present on.
void SetConstantAlpha(CTessalyDlg* dlg, std::uint8_t alpha);
// The layered window's style rule: the window stays layered, and lets the
// mouse through exactly when the click-through choice is 1.
void ApplyLayeredStyle(CTessalyDlg* dlg);

// Colours, colour key and constant alpha of a transparency level 0 to 5, and
// the style.
void ApplyAlphaLevel(CTessalyDlg* dlg, int level);

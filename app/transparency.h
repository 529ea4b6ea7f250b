// Pieces of the transparency levels that the window modes share.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "settings/choices.h"

class CTessalyDlg;

// Unlit cells and background at every level but the colour key's.
constexpr COLORREF kCellOffGrey = 0x1E1E1E;

// The window's constant opacity from the next present on.
void SetConstantAlpha(CTessalyDlg* dlg, std::uint8_t alpha);
// The layered window's style rule: the window stays layered, and lets the
// mouse through exactly when the click-through choice is 1.
void ApplyLayeredStyle(CTessalyDlg* dlg);

// Colours, colour key and constant alpha of a transparency level, and the
// style.
void ApplyAlphaLevel(CTessalyDlg* dlg, TransparencyLevel level);

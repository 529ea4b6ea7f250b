// Pieces of the transparency levels that the window modes share.
#pragma once
#include <cstdint>

#include "platform/geometry.h"

class CTessalyDlg;

// Unlit cells and background at every level but the one without background.
constexpr COLORREF kCellOffGrey = 0x1E1E1E;

// Sets the constant alpha of m_blend, leaving its other fields.
void SetConstantAlpha(CTessalyDlg* dlg, std::uint8_t alpha);
// The window's extended style as read, with WS_EX_LAYERED set and
// WS_EX_TRANSPARENT following m_bClickThrough.
void ApplyLayeredStyle(CTessalyDlg* dlg);

// Colours and constant alpha of a transparency level 0 to 5, and the style.
void ApplyAlphaLevel(CTessalyDlg* dlg, int level);

// The transparency levels and the layered window style.
#include "app/transparency.h"

#include "app/tessaly_dlg.h"

namespace {

// The window's constant alpha at each level; the figures are not the menu's
// percentages.
constexpr std::uint8_t AlphaOfLevel(TransparencyLevel level) {
  switch (level) {
    case TransparencyLevel::Percent20: return 180;
    case TransparencyLevel::Percent40: return 140;
    case TransparencyLevel::Percent60: return 100;
    case TransparencyLevel::Percent80: return 60;
    default: return 255;
  }
}

}  // namespace

void SetConstantAlpha(CTessalyDlg* dlg, std::uint8_t alpha) { dlg->Window()->SetOpacity(alpha); }

void ApplyLayeredStyle(CTessalyDlg* dlg) {
  // Every window of ours shows only what it is presented; only whether the
  // mouse passes through follows the flag.
  dlg->Window()->SetClickThrough(dlg->m_choices.clickThrough == 1);
}

void ApplyAlphaLevel(CTessalyDlg* dlg, TransparencyLevel level) {
  const bool colorKey = level == TransparencyLevel::ColorKey;
  dlg->m_painter.m_crCellOff.store(colorKey ? MakeColor(0, 0, 0) : kCellOffGrey);
  dlg->m_painter.m_bColorKey.store(colorKey);
  SetConstantAlpha(dlg, AlphaOfLevel(level));
  ApplyLayeredStyle(dlg);
}

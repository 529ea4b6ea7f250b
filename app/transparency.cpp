// The transparency levels and the layered window style.
#include "app/transparency.h"

#include "app/tessaly_dlg.h"

namespace {

// Constant alpha of levels 0 to 5; the figures are not the menu's percentages.
constexpr std::uint8_t AlphaOfLevel(int level) {
  switch (level) {
    case 1: return 180;
    case 2: return 140;
    case 3: return 100;
    case 4: return 60;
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

void ApplyAlphaLevel(CTessalyDlg* dlg, int level) {
  dlg->m_painter.m_crCellOff.store(level == kNoBackgroundLevel ? MakeColor(0, 0, 0) : kCellOffGrey);
  dlg->m_painter.m_bColorKey.store(level == kNoBackgroundLevel);
  SetConstantAlpha(dlg, AlphaOfLevel(level));
  ApplyLayeredStyle(dlg);
}

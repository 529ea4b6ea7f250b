// The layered present and the transparency levels.
#include "app/layered_present.h"

#include "app/tessaly_dlg.h"

namespace {

// Black is the key, so the unlit cells that ApplyAlphaLevel turns black at level 5 match it.
constexpr COLORREF kColorKey = 0x000000;
constexpr int kNoBackgroundLevel = 5;

// Constant alpha of levels 0 to 5; the figures are not the menu's percentages.
constexpr std::uint8_t AlphaOfLevel(int level) {
  switch (level) {
    case 1: return 180;
    case 2: return 140;
    case 3: return 100;
    case 4: return 60;
    // Levels 0 and 5 both land here; what separates them is the flag PresentLayered picks.
    default: return 255;
  }
}

}  // namespace

void SetConstantAlpha(CTessalyDlg* dlg, std::uint8_t alpha) {
  // Only the UI thread writes m_blend; the presenting threads read it whole.
  BlendFunction blend = dlg->m_blend.load();
  // The other blend fields are carried over from the loaded copy.
  blend.SourceConstantAlpha = alpha;
  dlg->m_blend.store(blend);
}

void ApplyLayeredStyle(CTessalyDlg* dlg) {
  WindowHost* window = dlg->Window();
  std::uint32_t style = window->GetExStyle() | WS_EX_LAYERED;
  if (dlg->m_bClickThrough == 1)
    style |= WS_EX_TRANSPARENT;
  else
    style &= ~WS_EX_TRANSPARENT;
  // Starting from the current style keeps unrelated bits; only the layered and transparent bits
  // are decided here.
  window->SetExStyle(style);
}

bool PresentLayered(CTessalyDlg* dlg) {
  WindowHost* window = dlg->Window();
  const BlendFunction blend = dlg->m_blend.load();
  if (dlg->m_bFullScreen.load() == 1) {
    const Point origin{0, 0};
    return window->UpdateLayered(dlg->m_dcFull, Size{dlg->m_cxScreen, dlg->m_cyScreen}, &origin, kColorKey, blend,
                                 ULW_ALPHA);
  }
  const Size size{dlg->m_rcMeter.Width(), dlg->m_rcMeter.Height()};
  // Level 5 presents by colour key alone, the rest by alpha; full screen returned earlier and uses
  // alpha at any level.
  const unsigned flags = dlg->m_nAlphaLevel.load() == kNoBackgroundLevel ? ULW_COLORKEY : ULW_ALPHA;
  return window->UpdateLayered(dlg->m_dcBack, size, nullptr, kColorKey, blend, flags);
}

void ApplyAlphaLevel(CTessalyDlg* dlg, int level) {
  // m_nAlphaLevel is not stored here, yet PresentLayered reads it, so the caller must set it to
  // the same level.
  dlg->m_crCellOff.store(level == kNoBackgroundLevel ? MakeColor(0, 0, 0) : kCellOffGrey);
  SetConstantAlpha(dlg, AlphaOfLevel(level));
  ApplyLayeredStyle(dlg);
}

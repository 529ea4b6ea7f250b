// Quiet ticks: under a steady sound, or none, the redraw timer lets the ticks
// go by that would draw the same picture again, so that the UI thread sleeps
// through them. Each tick that does arrive draws exactly what it would have
// drawn had every tick before it arrived: the ticks that went by are counted
// as their frames would have counted them, and whatever could change the
// picture (new levels or cycle time from the worker, anything the user does)
// ends the rest before the next tick is due.
#include <chrono>

#include "app/tessaly_dlg.h"
#include "render/quiet_ticks.h"

namespace {

// The longest rest: even a silent meter looks at its levels again after this
// many ticks (about 9 s).
constexpr int kLongestRestTicks = 200;

// Whether the worker's values differ from those the rest was taken on.
bool RestOutdated(const MeterRest& rest, const LiveValues& live) {
  if (live.m_nCycleMs.load() != rest.cycleMs.load()) return true;
  int levels[kBandCount];
  ReadBandLevels(live, levels);
  for (int b = 0; b < kBandCount; ++b)
    if (levels[b] != rest.levels[b].load()) return true;
  return false;
}

}  // namespace

void CTessalyDlg::RestThroughQuietTicks() {
  if (m_live.m_bIntro.load() == 1) return;
  int levels[kBandCount];
  ReadBandLevels(m_live, levels);
  const std::uint32_t cycleMs = m_live.m_nCycleMs.load();
  const int ticks = QuietTicksAhead(m_painter, levels, m_choices, cycleMs, kLongestRestTicks);
  if (ticks == 0) return;
  for (int b = 0; b < kBandCount; ++b) m_rest.levels[b].store(levels[b]);
  m_rest.cycleMs.store(cycleMs);
  m_rest.fullScreen = m_painter.m_bFullScreen.load() != 0;
  m_rest.resting.store(true);
  // A worker that wrote after the reads above may have found no rest to end:
  // look once more, now that it will find one.
  if (RestOutdated(m_rest, m_live)) {
    m_rest.resting.store(false);
    return;
  }
  m_pWnd->SkipTimerTicks(kRedrawTimerId, static_cast<unsigned>(ticks));
}

void CTessalyDlg::OnQuietTicksPassed(unsigned ticks) {
  m_rest.resting.store(false);
  // The ticks that went by would have read the levels the rest was taken on:
  // whatever came since arrives with the tick that follows.
  int levels[kBandCount];
  for (int b = 0; b < kBandCount; ++b) levels[b] = m_rest.levels[b].load();
  PassQuietTicks(m_painter, levels, m_rest.fullScreen, static_cast<int>(ticks));
}

void CTessalyDlg::EndRest() {
  if (m_rest.resting.exchange(false)) m_pWnd->EndTimerSkip(kRedrawTimerId, std::chrono::steady_clock::now());
}

void CTessalyDlg::OnLevelsPublished() {
  if (!m_rest.resting.load() || !RestOutdated(m_rest, m_live)) return;
  if (m_rest.resting.exchange(false)) m_pWnd->EndTimerSkip(kRedrawTimerId, std::chrono::steady_clock::now());
}

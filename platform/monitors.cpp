/*
 * Picks a monitor by the area it shares with a window, and finds a covering size by maximising
 * width and height separately.
 */
#include "platform/monitors.h"

#include <algorithm>
#include <cstdint>

namespace {

std::int64_t OverlapArea(const Rect& a, const Rect& b) {
  const std::int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const std::int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both extents must be positive: rectangles apart in both directions could give -10 and -10,
  // whose product 100 would pass for an overlap.
  return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

Rect MonitorHolding(const std::vector<Rect>& monitors, const Rect& window) {
  if (monitors.empty()) return {};
  const Rect* best = &monitors.front();
  std::int64_t bestArea = 0;
  for (const Rect& monitor : monitors) {
    const std::int64_t area = OverlapArea(monitor, window);
    // Strictly greater, so on a tie the earlier monitor stays.
    if (area > bestArea) {
      best = &monitor;
      bestArea = area;
    }
  }
  return *best;
}

Size LargestMonitorSize(const std::vector<Rect>& monitors) {
  Size size;
  for (const Rect& monitor : monitors) {
    size.cx = std::max(size.cx, monitor.Width());
    size.cy = std::max(size.cy, monitor.Height());
  }
  return size;
}

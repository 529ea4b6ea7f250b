// Choosing among the monitors of a desktop, in desktop coordinates.
#pragma once
#include <vector>

#include "platform/geometry.h"

// The monitor that shows the largest part of window; when none shows any of
// it, the first monitor (the primary). An empty rectangle when there are no
// monitors.
Rect MonitorHolding(const std::vector<Rect>& monitors, const Rect& window);

// The width of the widest and the height of the tallest monitor: a picture
// of that size fits any of them.
Size LargestMonitorSize(const std::vector<Rect>& monitors);

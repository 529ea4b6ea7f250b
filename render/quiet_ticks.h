// Redraw ticks that would change nothing on the screen. Under a steady sound,
// or none, most ticks draw the same picture again: the meter need not wake
// for them, as long as what they would have counted (the activity
// indicator's frames) moves on as if they had run.
#pragma once
#include <cstdint>

#include "render/painter.h"
#include "settings/choices.h"

// How many of the coming ticks, up to limit, would leave the screen as it is
// were the levels, the cycle time and the choices to stay as they are now:
// the meter must be settled on them (every shown height at its level and the
// surface holding the last frame), and only the indicator's next change ends
// the count. 0 when the next tick draws something.
int QuietTicksAhead(const Painter& painter, const int levels[kBandCount], const Choices& choices,
                    std::uint32_t cycleMs, int limit);

// Counts ticks that QuietTicksAhead foretold for the same levels and
// choices, as their frames would have counted them in the mode they fell in.
void PassQuietTicks(Painter& painter, const int levels[kBandCount], bool fullScreen, int ticks);

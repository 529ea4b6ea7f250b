#include "render/status_strip.h"

#include <algorithm>

#include "render/meter_geometry.h"

namespace {

constexpr int kSilentFramesForSquare = 44;

// The triangle of the current cycle frame: 9 frames bright, then four fading
// steps of 3 frames and one dark frame that ends the cycle.
int CycleIndicator(StatusStripMemory& strip) {
  int& frame = strip.idleFrame;
  if (frame <= 9) return 0;
  if (frame <= 12) return 1;
  if (frame <= 15) return 2;
  if (frame <= 18) return 3;
  if (frame <= 21) return 4;
  frame = 0;
  return 5;
}

}  // namespace

int StepIndicator(StatusStripMemory& strip, int levelSum) {
  ++strip.silentTicks;
  int indicator;
  if (levelSum != 0) {
    strip.silentTicks = 0;
    indicator = CycleIndicator(strip);
  } else if (strip.silentTicks >= kSilentFramesForSquare) {
    strip.silentTicks = kSilentFramesForSquare;
    strip.idleFrame = 0;
    indicator = kSilenceIndicator;
  } else {
    indicator = CycleIndicator(strip);
  }
  ++strip.idleFrame;
  return indicator;
}

void DrawStatusStrip(Painter& painter, Surface& surface, const Choices& choices, std::uint32_t cycleMs,
                     int levelSum, bool overLastFrame) {
  Sprites& sprites = painter.sprites;
  StatusStripMemory& strip = painter.statusStrip;
  const int indicator = StepIndicator(strip, levelSum);
  Bitmap& indicatorPicture = indicator == kSilenceIndicator ? sprites.silence : sprites.activity[indicator];

  // All three digits come from the same, already limited value.
  if (cycleMs > 999) cycleMs = 999;
  const StripContent content{cycleMs, choices.clickThrough, choices.topmost, choices.displayMode, indicator};
  if (overLastFrame && content == strip.shown) {
    // Most frames change no icon: the strip stays as it is, and the window
    // is sent nothing of it.
    painter.m_dcSprite.Select(&indicatorPicture);
    return;
  }
  strip.shown = content;
  if (overLastFrame) {
    // The strip is drawn on black, as in a whole frame, whatever the size of its pictures.
    const Rect& meter = painter.m_rcMeter;
    surface.FillSolidRect(Rect{meter.left, std::max(meter.top, kStripTop), meter.right, meter.bottom}, 0x000000);
  }

  painter.CopySprite(surface, sprites.cycleTimeFrame, 240, kStripTop);
  painter.CopySprite(surface, sprites.digits[cycleMs / 100], 243, 131);
  painter.CopySprite(surface, sprites.digits[(cycleMs / 10) % 10], 249, 131);
  painter.CopySprite(surface, sprites.digits[cycleMs % 10], 255, 131);

  painter.CopySprite(surface, sprites.title, 7, kStripTop);
  painter.CopySprite(surface, sprites.signature, 265, kStripTop);
  painter.CopySprite(surface, sprites.fixedIcon, 210, kStripTop);
  painter.CopySprite(surface, choices.clickThrough == 1 ? sprites.clickThroughOn : sprites.clickThroughOff, 180,
                     kStripTop);
  painter.CopySprite(surface, choices.topmost == 1 ? sprites.topmostOn : sprites.topmostOff, 120, kStripTop);
  Bitmap& style = choices.displayMode == DisplayMode::Floating ? sprites.floatingStyle
                  : choices.displayMode == DisplayMode::Column ? sprites.columnStyle
                                             : sprites.blockStyle;
  painter.CopySprite(surface, style, 150, kStripTop);
  painter.CopySprite(surface, indicatorPicture, 106, kStripTop);
}

#include "render/status_strip.h"

#include "render/meter_geometry.h"

namespace {

constexpr int kSilentFramesForSquare = 44;

// The triangle of the current cycle frame: 9 frames bright, then four fading
// steps of 3 frames and one dark frame that ends the cycle.
Bitmap& CycleBitmap(Painter& painter) {
  int& frame = painter.statusStrip.idleFrame;
  Bitmap* activity = painter.sprites.activity;
  if (frame <= 9) return activity[0];
  if (frame <= 12) return activity[1];
  if (frame <= 15) return activity[2];
  if (frame <= 18) return activity[3];
  if (frame <= 21) return activity[4];
  frame = 0;
  return activity[5];
}

}  // namespace

void DrawStatusStrip(Painter& painter, Surface& surface, const Choices& choices, std::uint32_t cycleMs,
                     int levelSum) {
  Sprites& sprites = painter.sprites;
  painter.CopySprite(surface, sprites.cycleTimeFrame, 240, kStripTop);
  // All three digits come from the same, already limited value.
  if (cycleMs > 999) cycleMs = 999;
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

  StatusStripMemory& strip = painter.statusStrip;
  ++strip.silentTicks;
  Bitmap* indicator;
  if (levelSum != 0) {
    strip.silentTicks = 0;
    indicator = &CycleBitmap(painter);
  } else if (strip.silentTicks >= kSilentFramesForSquare) {
    strip.silentTicks = kSilentFramesForSquare;
    strip.idleFrame = 0;
    indicator = &sprites.silence;
  } else {
    indicator = &CycleBitmap(painter);
  }
  painter.CopySprite(surface, *indicator, 106, kStripTop);
  ++strip.idleFrame;
}

// The program's 29 bitmaps: loaded by resource id (res/resource_ids.h), and
// as the sprites that the meter draws, each named for what it shows.
#pragma once
#include <array>
#include <span>

#include "platform/surface.h"
#include "res/resource_ids.h"

// Fills out with the bitmap of id at its stored size and colours. False, with
// out untouched, for an id that is no bitmap of the program.
bool LoadResourceBitmap(int id, Bitmap& out);

// Every id that LoadResourceBitmap knows, ascending.
std::span<const int> ResourceBitmapIds();

struct Sprites {
  Bitmap introBanner;
  Bitmap title;
  Bitmap signature;
  Bitmap fixedIcon;
  Bitmap blockStyle, columnStyle, floatingStyle;
  Bitmap topmostOn, topmostOff;
  Bitmap clickThroughOn, clickThroughOff;
  Bitmap activity[kActivitySteps];  // brightest first
  Bitmap silence;
  Bitmap cycleTimeFrame;
  Bitmap digits[10];
};

struct SpriteSlot {
  int id;
  Bitmap* bitmap;
};

// Which sprite holds which bitmap: the one table of it.
std::array<SpriteSlot, 29> SpriteSlots(Sprites& sprites);
// Loads every sprite, or releases every one.
void LoadSprites(Sprites& sprites);
void ReleaseSprites(Sprites& sprites);

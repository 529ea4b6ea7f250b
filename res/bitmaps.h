// The program's 29 bitmaps, loaded by resource id (see res/resource_ids.h).
#pragma once
#include <span>

#include "platform/surface.h"

// Fills out with the bitmap of id at its stored size and colours. False, with
// out untouched, for an id that is no bitmap of the program.
bool LoadResourceBitmap(int id, Bitmap& out);

// Every id that LoadResourceBitmap knows, ascending.
std::span<const int> ResourceBitmapIds();

// Screenshots of the private display, as bitmaps.
#pragma once
#include <string>

#include "platform/surface.h"

// The whole root window of $DISPLAY; false, with the reason in error, when
// the screenshot tool fails.
bool TakeScreenshot(Bitmap& out, std::string& error);

// Parses a binary PPM (P6, 8 bits a channel); false when text is not one.
bool ParsePpm(const std::string& text, Bitmap& out);

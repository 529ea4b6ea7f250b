// The application icon (133), 48 x 48, also shown in the tray.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/surface.h"

constexpr int kAppIconSize = 48;

// The icon's colours; its transparent pixels are black here.
void LoadAppIcon(Bitmap& out);

// Whether pixel (x, y) belongs to the icon; false outside the 48 x 48 square.
bool AppIconOpaque(int x, int y);

// The icon as 48 x 48 values 0xAARRGGBB, rows top-down, straight alpha (the
// layout of QImage::Format_ARGB32); transparent pixels are 0.
std::vector<std::uint32_t> AppIconArgb32();

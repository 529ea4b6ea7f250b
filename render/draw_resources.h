// The painter's surfaces, sprites and font, made once at start-up and released
// once at shutdown, and the colour schemes.
#pragma once
#include "render/painter.h"

// The meter rectangle, the window-mode and sprite surfaces with their
// bitmaps, the full-screen layout (its surface is made on entering full
// screen), the sprites and the font.
void CreateDrawingResources(Painter& painter);
// Their release in the close sequence.
void ReleaseDrawingResources(Painter& painter);

// Sets m_crBar and m_crTopZone only; a scheme outside 1 to 5 takes scheme 1.
void ApplyColorScheme(Painter& painter, int scheme);

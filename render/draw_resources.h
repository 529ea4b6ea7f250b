// The drawing objects, surfaces and bitmaps of the main window, made once at
// start-up and released once at shutdown, and the colour schemes.
#pragma once
#include "state/main_window_state.h"

// Creation steps 14 to 22 of the initialisation: the meter rectangle, the
// window-mode and sprite surfaces with their bitmaps, the full-screen
// layout (its surface is made on entering full screen), the resource
// bitmaps, the font, brush and pen.
void CreateDrawingResources(MainWindowState* dlg);
// Their release in the close sequence.
void ReleaseDrawingResources(MainWindowState* dlg);

// Sets m_crBar and m_crTopZone only; a scheme outside 1 to 5 takes scheme 1.
void ApplyColorScheme(MainWindowState* dlg, int scheme);

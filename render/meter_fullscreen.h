// The screen-sized meter, with its own memory apart from the window-mode
// meter's.
#pragma once
#include "platform/surface.h"
#include "render/painter.h"
#include "settings/choices.h"

// The smallest full-screen meter, whatever the monitor's size.
constexpr int kMinFullScreenWidth = 400;
constexpr int kMinFullScreenHeight = 300;

// The full-screen layout members from m_cxScreen and m_cyScreen.
void ComputeFullScreenLayout(Painter& painter);
// Makes the full-screen meter cover monitor: its corner, and its size (at
// least 400 x 300) with the layout for it. Call only while full screen is
// off; the full-screen surface is made for this size (full_screen_surface.h).
void FitFullScreenToMonitor(Painter& painter, const Rect& monitor);
void DrawMeterFullScreen(Painter& painter, Surface& surface, const int levels[kBandCount],
                         DisplayMode displayMode);

// What a full-screen frame in mode on surface would be drawn over: equal to
// painter.fullScreenDrawn when the surface still holds the last such frame.
FullScreenPicture FullScreenPictureOf(const Painter& painter, const Surface& surface, DisplayMode mode);
// The height band shows on the full-screen meter, in cells.
int FullScreenShownHeight(const Painter& painter, int band);

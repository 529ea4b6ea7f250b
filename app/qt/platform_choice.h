// Which of Qt's platform plugins the program runs on, and what it says when
// that is a native Wayland session.
#pragma once

// Before the QApplication exists: unless the user chose a platform, prefer
// X11 (Xwayland in a Wayland session), where the window can be placed, kept
// on top and made click-through, and fall back to native Wayland.
void PreferX11Platform();

// Before the QApplication exists: unless the user chose otherwise, X11 images
// go to the server in plain requests, not through shared memory. With shared
// memory, every frame waits for a round trip to the X server before it is
// painted; the meter's frames change a few small rectangles each. True when
// the choice was this program's, not the user's.
bool PreferPlainXImages();
// After the QApplication exists: a choice that was this program's is not
// passed on to programs that it starts (a browser for a link).
void KeepPlainXImagesToThisProgram(bool choseThem);

// After the QApplication exists: one line on standard error when the program
// ended up on native Wayland, naming what does not work there.
void ReportNativeWayland();

// Which of Qt's platform plugins the program runs on, and what it says when
// that is a native Wayland session.
#pragma once

// Before the QApplication exists: unless the user chose a platform, prefer
// X11 (Xwayland in a Wayland session), where the window can be placed, kept
// on top and made click-through, and fall back to native Wayland.
void PreferX11Platform();

// After the QApplication exists: one line on standard error when the program
// ended up on native Wayland, naming what does not work there.
void ReportNativeWayland();

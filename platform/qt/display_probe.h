// Reaching the display before Qt tries: when none of the platform plugins
// that QT_QPA_PLATFORM lists can connect, Qt aborts inside the QApplication's
// constructor ("no Qt platform plugin could be initialized", status 134).
// The program says why in one line and ends with status 1 instead.
#pragma once
#include <string>

// Tries each plugin that QT_QPA_PLATFORM names, in its order (xcb through
// DISPLAY, wayland through WAYLAND_DISPLAY's socket; any other plugin needs
// no display here). Empty when one of them can connect; otherwise the line
// to say, without the "tessaly: " in front and without a newline.
std::string UnreachableDisplay();

// Around the QApplication's constructor: should the display go away between
// the probe and Qt's own connection, Qt's fatal message ends the program
// with one line and status 1, and the platform plugin's messages before it
// are not repeated. Messages held while it watched go out again when it
// ends without a failure.
class PlatformStartWatch final {
 public:
  PlatformStartWatch();
  ~PlatformStartWatch();
  PlatformStartWatch(const PlatformStartWatch&) = delete;
  PlatformStartWatch& operator=(const PlatformStartWatch&) = delete;
};

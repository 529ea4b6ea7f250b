// Losing the display: Qt's xcb plugin ends the process with exit(1) when the
// connection to the X server breaks, from whatever the UI thread was doing.
// exit() would then run the static destructors (the capture's record and
// buffers among them) under the running worker and the sound server's
// thread. While a guard lives, such an exit first stops both and saves the
// settings, says on stderr that the display was lost, and ends with status 1
// without running any destructor.
#pragma once

class CTessalyDlg;

class DisplayLossGuard final {
 public:
  // Construct on the UI thread after the QApplication, so that the handler
  // runs before whatever Qt set up at exit.
  DisplayLossGuard();
  ~DisplayLossGuard();
  DisplayLossGuard(const DisplayLossGuard&) = delete;
  DisplayLossGuard& operator=(const DisplayLossGuard&) = delete;

  // dlg runs (its worker and capture live) until Stopped; a loss of the
  // display meanwhile stops them. Stopped goes before the close sequence.
  void Running(CTessalyDlg* dlg);
  void Stopped();
};

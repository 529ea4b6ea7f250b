// The application object: sets up the sound driver, the desktop window and the
// main window, and runs the main window for the program's whole life.
#pragma once

class CTessalyApp {
 public:
  // Needs a QApplication. Returns false in every case: the program ends when
  // the main window's run is over.
  bool InitInstance();
  // 0 after a normal close; 1 when the main window could not start.
  int ExitCode() const { return m_nExitCode; }

 private:
  int m_nExitCode = 0;
};

extern CTessalyApp theApp;

// The desktop program.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/qt/platform_choice.h"
#include "app/qt/tessaly_app.h"

int main(int argc, char** argv) {
  // Before the application object, which would need a display.
  const CommandLineOutcome outcome = HandleCommandLine(argc, argv, std::cout, std::cerr);
  if (!outcome.run) return outcome.exitCode;

  PreferX11Platform();
  PreferPlainXImages();
  QApplication application(argc, argv);
  KeepPlainXImagesToThisProgram();
  QApplication::setApplicationName(QStringLiteral("Tessaly"));
  // The desktop entry's name: a Wayland compositor takes it as the app id and
  // finds the icon and name there.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tessaly.Tessaly"));
  // The main window's run alone decides when the program ends, not the
  // closing of some last window such as a message box.
  QApplication::setQuitOnLastWindowClosed(false);
  theApp.InitInstance();
  return theApp.ExitCode();
}

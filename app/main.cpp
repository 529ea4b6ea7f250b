// The desktop program.
#include <QApplication>
#include <iostream>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "app/qt/platform_choice.h"
#include "app/qt/tessaly_app.h"
#include "platform/qt/close_signals.h"
#include "platform/qt/display_probe.h"
#include "platform/qt/ui_text.h"

int main(int argc, char** argv) {
  // First of all: a close signal while Qt connects to the display or the
  // sound server starts would otherwise end the program by default action.
  // The front that started this program blocked them meanwhile; any that
  // came since are delivered to the handlers now.
  CatchCloseSignals();
  UnblockCloseSignals();
  // Before the application object, which would need a display.
  const CommandLineOutcome outcome = HandleCommandLine(argc, argv, std::cout, std::cerr);
  if (!outcome.run) return outcome.exitCode;

  PreferX11Platform();
  if (const std::string unreachable = UnreachableDisplay(); !unreachable.empty()) {
    std::cerr << "tessaly: " << unreachable << '\n';
    return 1;
  }
  const bool plainXImagesOurs = PreferPlainXImages();
  std::optional<PlatformStartWatch> startWatch(std::in_place);
  QApplication application(argc, argv);
  startWatch.reset();
  KeepPlainXImagesToThisProgram(plainXImagesOurs);
  QApplication::setApplicationName(QStringLiteral("Tessaly"));
  // The desktop entry's name: a Wayland compositor takes it as the app id and
  // finds the icon and name there.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tessaly.Tessaly"));
  // Menus and boxes in the user's language where there is a translation.
  QTranslator translator;
  InstallUiTranslator(translator);
  // The main window's run alone decides when the program ends, not the
  // closing of some last window such as a message box.
  QApplication::setQuitOnLastWindowClosed(false);
  theApp.InitInstance();
  return theApp.ExitCode();
}

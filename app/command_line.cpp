#include "app/command_line.h"

#include <string_view>

#ifndef TESSALY_VERSION
#error "TESSALY_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

constexpr const char* kHelp =
    "Usage: tessaly [--help | --version]\n"
    "\n"
    "Tessaly shows, in real time, the spectrum of what the default sound input\n"
    "hears: 16 bands from 64 Hz to 4 kHz in a small borderless window, steered\n"
    "from its tray icon.\n"
    "\n"
    "Settings: tessaly.ini in the working directory, read at start and written\n"
    "when the program ends. tessaly-launch, which the desktop menu starts, runs\n"
    "Tessaly in ${XDG_CONFIG_HOME:-~/.config}/tessaly so that the file lands there.\n"
    "One meter runs per settings folder: started again in the same folder,\n"
    "Tessaly brings the running meter to the front and ends.\n"
    "\n"
    "To meter what is playing instead of the microphone, record a monitor source:\n"
    "  PULSE_SOURCE=@DEFAULT_MONITOR@ tessaly   the monitor of the default output\n"
    "  PULSE_SOURCE=vsink.monitor tessaly       a monitor by its name (pactl list\n"
    "                                           short sources lists them)\n"
    "  tessaly-launch --playing                 the first, in the settings folder\n"
    "                                           ${XDG_CONFIG_HOME:-~/.config}/tessaly/playing\n"
    "\n"
    "To start at login:\n"
    "  tessaly-launch --autostart [--playing]   writes a desktop entry to\n"
    "                                           ${XDG_CONFIG_HOME:-~/.config}/autostart\n"
    "  tessaly-launch --no-autostart            removes it again\n"
    "\n"
    "The display is chosen through the environment (DISPLAY, QT_QPA_PLATFORM).\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and end\n"
    "  --version      show the version and end\n";

}  // namespace

CommandLineOutcome HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument != "--version") {
      err << "tessaly: unknown " << (argument.starts_with('-') ? "option" : "argument") << " '" << argument
          << "'; tessaly --help lists the options\n";
      return {false, 2};
    }
  }
  if (argc <= 1) return {true, 0};
  if (help) {
    out << kHelp;
  } else {
    out << "tessaly " TESSALY_VERSION "\n";
  }
  return {false, 0};
}

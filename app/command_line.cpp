/*
 * Answers the command line by checking each argument in turn and printing at most one reply. An
 * unknown argument ends the scan at once, and its text passes through Printable before it reaches
 * the error stream. Help and version are printed only after the whole scan has passed, so a bad
 * argument after --help still yields the error and exit code 2.
 */
#include "app/command_line.h"

#include <string>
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

// Longer arguments are cut: an unknown one is echoed to say which it was, not
// to be read back in full.
constexpr std::size_t kShownArgumentBytes = 80;

// The length of the valid UTF-8 sequence at the start of text, or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  // Reads text[0] unchecked, so text must not be empty; Printable calls it only while bytes
  // remain.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the argument counts as invalid, and its bytes are then
  // escaped one at a time.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

// An argument as it can be shown on a terminal: control bytes, invalid
// UTF-8, the quote and the backslash as \xNN (\\, \'), and at most
// kShownArgumentBytes of it, followed by "..." when it was cut.
std::string Printable(std::string_view argument) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  std::size_t taken = 0;
  // The limit counts bytes of the argument, not of the output, and is tested before each step: a
  // three-byte character starting at byte 79 is still copied whole.
  while (taken < argument.size() && taken < kShownArgumentBytes) {
    const auto byte = static_cast<unsigned char>(argument[taken]);
    if (byte == '\\' || byte == '\'') {
      shown += '\\';
      shown += static_cast<char>(byte);
      ++taken;
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      ++taken;
    } else if (const std::size_t length = byte >= 0x80 ? Utf8SequenceLength(argument.substr(taken)) : 0;
               length > 0) {
      shown.append(argument.substr(taken, length));
      taken += length;
    } else {
      // One byte is consumed here, so decoding resumes at the very next one. The escape byte 0x1B
      // becomes \x1b: high nibble 1, low nibble b.
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
      ++taken;
    }
  }
  // An argument of exactly 80 plain bytes is taken completely and gets no dots.
  if (taken < argument.size()) shown += "...";
  return shown;
}

}  // namespace

CommandLineOutcome HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  bool help = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument != "--version") {
      err << "tessaly: unknown " << (argument.starts_with('-') ? "option" : "argument") << " '" << Printable(argument)
          << "'; tessaly --help lists the options\n";
      return {false, 2};
    }
  }
  // Also covers an argc of 0, where there is not even a program name.
  if (argc <= 1) return {true, 0};
  if (help) {
    out << kHelp;
  } else {
    // Reached only when every argument was --version; repeating it prints the version once.
    out << "tessaly " << ProgramVersion() << "\n";
  }
  return {false, 0};
}

const char* ProgramVersion() { return TESSALY_VERSION; }

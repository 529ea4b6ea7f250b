// The program's few options, answered before any window or sound is touched,
// so that they work without a display.
#pragma once
#include <ostream>

// Whether the program goes on to start, or ends at once with exitCode.
struct CommandLineOutcome {
  bool run;
  int exitCode;
};

// --help (before --version) or --version prints to out and ends with 0; any
// other argument is one line on err and ends with 2. No arguments: run.
CommandLineOutcome HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The project's version (CMake's PROJECT_VERSION), as --version and the about
// box show it.
const char* ProgramVersion();

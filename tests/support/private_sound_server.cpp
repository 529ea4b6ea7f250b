/*
 * Drives a sound server through the subcommands of a shell script, each run to its end by Run.
 * Start makes a temporary directory, applies the variables the script prints to this process and
 * remembers their former values. The play and source calls name that directory to the script, so
 * they belong between Start and Stop. Stop undoes the environment and deletes the directory. The
 * environment is shared by the whole process, not held per object.
 */
#include "tests/support/private_sound_server.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#ifndef TESSALY_SOUND_SERVER_SCRIPT
#error "TESSALY_SOUND_SERVER_SCRIPT names scripts/sound-server"
#endif

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

PrivateSoundServer::~PrivateSoundServer() { Stop(); }

// Only standard output is captured. It is read to the end before pclose, so the script is not cut
// off while writing. The status in the message is the raw wait status: exit code 1 shows as 256.
std::string PrivateSoundServer::Run(const std::string& arguments, std::string* output) {
  const std::string command = Quoted(TESSALY_SOUND_SERVER_SCRIPT) + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + command;
  std::string text;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) text += chunk;
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return command + " failed (status " + std::to_string(status) + ")";
  return "";
}

std::string PrivateSoundServer::Start() {
  char pattern[] = "/tmp/tessaly-sound-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return "mkdtemp failed";
  // Set before the script runs, so that Stop cleans up even when the start fails.
  directory_ = pattern;
  std::string exports;
  if (std::string error = Run("start " + Quoted(directory_), &exports); !error.empty()) return error;

  // Lines of the form: export NAME='value'
  std::istringstream lines(exports);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string prefix = "export ";
    const auto equals = line.find('=');
    if (line.rfind(prefix, 0) != 0 || equals == std::string::npos) continue;
    const std::string name = line.substr(prefix.size(), equals - prefix.size());
    std::string value = line.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
    const char* old = std::getenv(name.c_str());
    // The marker tells a variable that was unset from one set to an empty string. The old value is
    // copied before setenv, which may invalidate the pointer from getenv.
    savedEnvironment_.emplace_back(name, old != nullptr ? old : std::string("\x01unset"));
    setenv(name.c_str(), value.c_str(), 1);
    if (name == "TESSALY_SOUND_SERVER_PID") serverPid_ = static_cast<pid_t>(std::stol(value));
  }
  if (serverPid_ <= 0) return "no server pid in: " + exports;
  return "";
}

std::string PrivateSoundServer::PlayTone(double hz, int amplitude) {
  std::ostringstream arguments;
  arguments << "tone " << Quoted(directory_) << " " << hz << " " << amplitude;
  return Run(arguments.str(), nullptr);
}

std::string PrivateSoundServer::PlayFile(const std::string& path) {
  return Run("play " + Quoted(directory_) + " " + Quoted(path), nullptr);
}

std::string PrivateSoundServer::UseBurstSource(int hz) {
  return Run("burst-source " + Quoted(directory_) + " " + std::to_string(hz), nullptr);
}

void PrivateSoundServer::Stop() {
  // An empty directory_ means nothing is running, which lets the destructor follow an explicit
  // Stop.
  if (directory_.empty()) return;
  Run("stop " + Quoted(directory_), nullptr);
  // Backwards, so that a name exported twice ends at its oldest saved value.
  for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
    if (it->second == "\x01unset") {
      unsetenv(it->first.c_str());
    } else {
      setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
  savedEnvironment_.clear();
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
  directory_.clear();
  serverPid_ = 0;
}

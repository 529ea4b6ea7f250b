/*
 * Runs the rig scripts through the shell and the program through fork and exec. RigScript goes
 * through RunCommand for start and stop, and start's output becomes environment variables that a
 * ProgramProcess created later inherits. The destructors undo what the constructors set up.
 */
#include "tests/desktop_meter/test_rigs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

bool RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return false;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int status = pclose(pipe);
  if (output != nullptr) *output = text;
  return status == 0;
}

ScratchDirectory::ScratchDirectory() {
  // mkdtemp replaces the X's in place, so this must be a writable array. On failure path_ stays
  // empty and the destructor removes nothing.
  char pattern[] = "/tmp/tessaly-meter-XXXXXX";
  if (mkdtemp(pattern) != nullptr) path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  if (path_.empty()) return;
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RigScript::RigScript(std::string script, std::string directory, const std::string& startArguments)
    : script_(std::move(script)), directory_(std::move(directory)) {
  std::string output;
  if (!Run("start", startArguments, &output)) {
    error_ = script_ + " start failed: " + output;
    // Whatever it did start before failing is stopped again.
    Run("stop", "");
    // started_ is still false, so the destructor does not run stop a second time.
    return;
  }
  // Lines of the form: export NAME='value'
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("export ", 0) != 0) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // 7 is the length of "export ": from export A='b' come the name A and, without its quotes, the
    // value b.
    const std::string name = line.substr(7, eq - 7);
    std::string value = line.substr(eq + 1);
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
    setenv(name.c_str(), value.c_str(), 1);
  }
  started_ = true;
}

RigScript::~RigScript() {
  if (started_) Run("stop", "");
}

bool RigScript::Run(const std::string& command, const std::string& arguments, std::string* output) {
  return RunCommand(script_ + " " + command + " '" + directory_ + "' " + arguments, output);
}

ProgramProcess::ProgramProcess(const std::string& program, const std::string& workingDirectory)
    : log_(workingDirectory + "/program.log") {
  pid_ = fork();
  if (pid_ == 0) {
    if (chdir(workingDirectory.c_str()) != 0) _exit(126);
    const int fd = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    // Reached when execl fails. _exit skips the exit handlers and buffered output copied from the
    // parent.
    _exit(127);
  }
}

bool ProgramProcess::Running() {
  if (pid_ <= 0) return false;
  int status;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // The child is now reaped and its pid may be reused, so it is forgotten before anything could
    // signal it.
    pid_ = -1;
    return false;
  }
  return true;
}

ProgramProcess::~ProgramProcess() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Up to 50 waits of 100 ms, about 5 s, to end by itself before SIGKILL.
  for (int i = 0; i < 50; ++i) {
    if (!Running()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::string ProgramProcess::Log() const {
  std::ifstream in(log_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The private desktop and sound server of scripts/desktop-rig and
// scripts/sound-server, and the program itself as a child process. Each
// object starts its part and stops it again, by pid, when destroyed.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>

// A fresh directory under /tmp, removed with everything in it at the end.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Runs a rig script's start command and puts the variables it exports into
// this process's environment, for every later child. The destructor runs the
// script's stop command. Started() is false, and Error() says why, when the
// script failed (a missing tool fails it).
class RigScript {
 public:
  RigScript(std::string script, std::string directory, const std::string& startArguments = "");
  ~RigScript();
  RigScript(const RigScript&) = delete;
  RigScript& operator=(const RigScript&) = delete;
  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }
  // Runs "script command directory arguments"; its output, or nothing on failure.
  bool Run(const std::string& command, const std::string& arguments, std::string* output = nullptr);

 private:
  std::string script_;
  std::string directory_;
  bool started_ = false;
  std::string error_;
};

// The program, started in a working directory with its output in a log there.
class ProgramProcess {
 public:
  ProgramProcess(const std::string& program, const std::string& workingDirectory);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;
  bool Running();
  std::string Log() const;

 private:
  pid_t pid_ = -1;
  std::string log_;
};

// Runs a shell command; true when it exits with status 0.
bool RunCommand(const std::string& command, std::string* output = nullptr);

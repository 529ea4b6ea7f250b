// A private PulseAudio server for one test (scripts/sound-server): started in
// a fresh directory, this process pointed at it through the environment, and
// stopped by pid when the object goes.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

class PrivateSoundServer {
 public:
  PrivateSoundServer() = default;
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  // Each returns an empty string on success, else what went wrong.
  std::string Start();
  // An endless sine of amplitude (peak, in sample units) into the null sink.
  std::string PlayTone(double hz, int amplitude);
  // Raw 65536 Hz mono signed 16-bit samples into the null sink, over and over.
  std::string PlayFile(const std::string& path);
  // A generator of a sine of hz (whole Hz) as the default source, delivering
  // in two-second bursts.
  std::string UseBurstSource(int hz);
  void Stop();

  pid_t ServerPid() const { return serverPid_; }
  const std::string& Directory() const { return directory_; }

 private:
  std::string Run(const std::string& arguments, std::string* output);

  std::string directory_;
  pid_t serverPid_ = 0;
  std::vector<std::pair<std::string, std::string>> savedEnvironment_;
};

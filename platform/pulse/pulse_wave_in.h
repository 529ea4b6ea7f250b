// Wave input on the sound server (PulseAudio's client library, or any server
// that speaks its protocol). The server is the one the environment names
// (PULSE_SERVER, XDG_RUNTIME_DIR); none is ever spawned.
//
// "No device" means that no server answers or that it has no source. Sources
// are shared between clients, so "in use" (kWaveInAllocated) is reported only
// when the server refuses the record stream as busy. A started recording on
// which nothing arrives for kPulseSilenceTimeout (6 s), or whose server goes
// away, fails: every queued buffer comes back done and every later call
// returns an error, so the capture fails instead of waiting for ever.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/wave_in.h"

// Why the last open of a device failed, for a message to the user.
struct PulseOpenFailure {
  std::string source;  // the source named by PULSE_SOURCE; empty: the server's default
  std::string reason;  // the server's words
};

class PulseWaveInDriver : public WaveInDriver {
 public:
  // Empty when no open has failed since the last one that succeeded.
  virtual std::optional<PulseOpenFailure> LastOpenFailure() const = 0;
};

std::unique_ptr<PulseWaveInDriver> CreatePulseWaveInDriver();

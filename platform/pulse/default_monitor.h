// Recording what is playing: with PULSE_SOURCE=@DEFAULT_MONITOR@ the record
// stream starts on the default output's monitor, but whether the server moves
// it when the user picks another output (headphones, Bluetooth) depends on
// its stream-restore policy, which may keep it where it was. This follows the
// default output itself: whenever the server's default sink changes, the
// stream moves to the new sink's monitor.
#pragma once
#include <pulse/pulseaudio.h>

#include <string>
#include <vector>

// Whether PULSE_SOURCE asks for the default output's monitor.
bool RecordsDefaultMonitor();

class DefaultMonitorFollower final {
 public:
  // context and stream (connected, ready) must outlive this object. Events
  // arrive while the connection is run, on the thread that runs it.
  DefaultMonitorFollower(pa_context* context, pa_stream* stream);
  ~DefaultMonitorFollower();
  DefaultMonitorFollower(const DefaultMonitorFollower&) = delete;
  DefaultMonitorFollower& operator=(const DefaultMonitorFollower&) = delete;

 private:
  static void OnEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index, void* self);
  static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
  static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
  void Track(pa_operation* operation);

  pa_context* context_;
  pa_stream* stream_;
  std::string sink_;   // the default sink last seen; empty until the first answer
  bool known_ = false;
  std::vector<pa_operation*> pending_;  // those whose callbacks point here
};

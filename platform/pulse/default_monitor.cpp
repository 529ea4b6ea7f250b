/*
 * Keeps a record stream on the monitor of the server's default sink through a chain of
 * asynchronous requests. A server event asks for the server info, a changed sink name there asks
 * for that sink's details, and those name the monitor source to move the stream to. Requests whose
 * callbacks carry this object are kept in pending_, so that the destructor can cancel them.
 */
#include "platform/pulse/default_monitor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

bool RecordsDefaultMonitor() {
  const char* source = std::getenv("PULSE_SOURCE");
  return source != nullptr && std::strcmp(source, "@DEFAULT_MONITOR@") == 0;
}

DefaultMonitorFollower::DefaultMonitorFollower(pa_context* context, pa_stream* stream)
    : context_(context), stream_(stream) {
  pa_context_set_subscribe_callback(context_, &OnEvent, this);
  // This request has no callback pointing here, so its reference can be dropped at once instead of
  // being tracked.
  if (pa_operation* subscribe = pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SERVER, nullptr, nullptr))
    pa_operation_unref(subscribe);
  // The default sink of the moment, which the stream already records from.
  Track(pa_context_get_server_info(context_, &OnServerInfo, this));
}

DefaultMonitorFollower::~DefaultMonitorFollower() {
  pa_context_set_subscribe_callback(context_, nullptr, nullptr);
  // A request still running would otherwise call back into a destroyed object.
  for (pa_operation* operation : pending_) {
    if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
    pa_operation_unref(operation);
  }
}

// Takes over the caller's reference. Finished requests are released on each call, so the list does
// not grow with every server event.
void DefaultMonitorFollower::Track(pa_operation* operation) {
  if (operation == nullptr) return;
  const auto done = [](pa_operation* o) {
    if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) return false;
    pa_operation_unref(o);
    return true;
  };
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), done), pending_.end());
  pending_.push_back(operation);
}

void DefaultMonitorFollower::OnEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t, void* self) {
  if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER) return;
  auto* follower = static_cast<DefaultMonitorFollower*>(self);
  follower->Track(pa_context_get_server_info(follower->context_, &OnServerInfo, follower));
}

void DefaultMonitorFollower::OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
  auto* follower = static_cast<DefaultMonitorFollower*>(self);
  if (info == nullptr || info->default_sink_name == nullptr) return;
  const std::string sink = info->default_sink_name;
  // The first answer only sets the baseline: "a" is stored without a move, a second "a" is
  // ignored, and a later "b" starts the move.
  const bool first = !follower->known_;
  follower->known_ = true;
  if (sink == follower->sink_) return;
  follower->sink_ = sink;
  if (first) return;
  follower->Track(pa_context_get_sink_info_by_name(follower->context_, sink.c_str(), &OnSinkInfo, follower));
}

void DefaultMonitorFollower::OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
  auto* follower = static_cast<DefaultMonitorFollower*>(self);
  // The end of the reply, or an error, arrives as a call with a nonzero eol and no sink to read.
  if (eol != 0 || info == nullptr || info->monitor_source_name == nullptr) return;
  // The answer may be for a sink that is no longer the default.
  if (follower->sink_ != info->name) return;
  const std::uint32_t index = pa_stream_get_index(follower->stream_);
  if (index == PA_INVALID_INDEX) return;
  // A failed move leaves the stream where it was: the meter goes on.
  if (pa_operation* move = pa_context_move_source_output_by_name(follower->context_, index, info->monitor_source_name,
                                                                nullptr, nullptr))
    pa_operation_unref(move);
}

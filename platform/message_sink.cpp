/*
 * Keeps the sink in an atomic pointer that is never null, so ShowWarning can call it unchecked
 * while another thread replaces it.
 */
#include "platform/message_sink.h"

#include <atomic>
#include <cstdio>

namespace {
void WriteToStderr(const char* text) { std::fprintf(stderr, "tessaly: %s\n", text); }
std::atomic<MessageSink> g_sink{&WriteToStderr};
}  // namespace

void SetMessageSink(MessageSink sink) { g_sink.store(sink != nullptr ? sink : &WriteToStderr); }

void ShowWarning(const char* text) { g_sink.load()(text); }

/*
 * Works in two stages around the QApplication's construction. The probe turns QT_QPA_PLATFORM into
 * plugin names, tries a real connection for each in turn and stops at the first that succeeds or
 * that it has no test for; its result is empty then, or else one line listing the failed displays.
 * The watch then swaps in a message handler that holds the constructing thread's messages in one
 * static state, and its destructor restores the earlier handler and replays them. A fatal message
 * ends the process inside the handler, so nothing held is replayed.
 */
#include "platform/qt/display_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string Quoted(const char* value) { return value == nullptr ? std::string("unset") : "'" + std::string(value) + "'"; }

bool XDisplayReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  // xcb_connect returns an object even when it fails, so it is released on both paths.
  xcb_disconnect(connection);
  return reachable;
}

// What libwayland-client does to connect: WAYLAND_SOCKET names an open
// socket; otherwise WAYLAND_DISPLAY (default wayland-0) is a socket in
// XDG_RUNTIME_DIR, or an absolute path.
bool WaylandDisplayReachable() {
  // Counts as reachable without a try: the descriptor is one ready-made connection, left for the
  // client library to use.
  if (const char* socketFd = std::getenv("WAYLAND_SOCKET"); socketFd != nullptr && *socketFd != '\0') return true;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (display == nullptr || *display == '\0') display = "wayland-0";
  std::string path;
  if (display[0] == '/') {
    path = display;
  } else {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    path = std::string(runtime) + "/" + display;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its terminating zero: with a 108-byte sun_path, 107 characters pass and
  // 108 do not.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool reachable = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return reachable;
}

// Splits the list at semicolons, dropping options and empty entries: "wayland;;xcb:a=b" gives
// "wayland" and "xcb". The names are copied into strings of their own.
std::vector<std::string> PlatformNames() {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  std::vector<std::string> names;
  // Qt's own default on Linux.
  if (chosen == nullptr || *chosen == '\0') return {"xcb"};
  std::string_view rest = chosen;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    std::string_view entry = rest.substr(0, end);
    // "name:option=value,..." passes options to the plugin.
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty()) names.emplace_back(entry);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return names;
}

}  // namespace

std::string UnreachableDisplay() {
  std::vector<std::string> tried;
  for (const std::string& name : PlatformNames()) {
    if (name == "xcb") {
      if (XDisplayReachable()) return {};
      tried.push_back("the X display " + Quoted(std::getenv("DISPLAY")) + " (DISPLAY)");
    } else if (name.starts_with("wayland")) {
      if (WaylandDisplayReachable()) return {};
      tried.push_back("the Wayland display " + Quoted(std::getenv("WAYLAND_DISPLAY")) + " (WAYLAND_DISPLAY)");
    } else {
      // offscreen, minimal, vnc, eglfs...: Qt reports their failures itself.
      return {};
    }
  }
  // A list of nothing but separators, such as ";", yields no names, so there is no failure to
  // report.
  if (tried.empty()) return {};
  std::string line = "no display: cannot connect to ";
  for (std::size_t i = 0; i < tried.size(); ++i) line += (i == 0 ? "" : " nor to ") + tried[i];
  return line;
}

namespace {

// Only while the QApplication is being made, on the thread that makes it.
struct HeldMessage {
  QtMsgType type;
  int line;
  QString text;
  QByteArray file;
  QByteArray function;
  QByteArray category;
};

struct StartWatchState {
  QtMessageHandler previous = nullptr;
  std::thread::id watcher;
  std::vector<HeldMessage> held;
};

StartWatchState& WatchState() {
  static StartWatchState state;
  return state;
}

void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fputs("tessaly: cannot start on the display: the connection failed or was lost\n", stderr);
    std::fflush(stderr);
    // Leaves without destructors or exit handlers, as the QApplication is only half made;
    // returning would let Qt abort.
    std::_Exit(1);
  }
  StartWatchState& state = WatchState();
  // Only the watcher touches the held list, which therefore needs no lock.
  if (std::this_thread::get_id() != state.watcher) {
    // Another thread of Qt's: nothing to hold, and no share in the list.
    const QString line = qFormatLogMessage(type, context, text) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return;
  }
  // The context's strings are copied because its pointers need not outlive this call; a null one
  // becomes an empty array.
  state.held.push_back(HeldMessage{type, context.line, text, context.file, context.function, context.category});
}

}  // namespace

PlatformStartWatch::PlatformStartWatch() {
  StartWatchState& state = WatchState();
  // Set before the handler goes in, since a message may arrive from any thread right after.
  state.watcher = std::this_thread::get_id();
  state.previous = qInstallMessageHandler(&OnStartMessage);
}

PlatformStartWatch::~PlatformStartWatch() {
  StartWatchState& state = WatchState();
  // Must come before the replay: otherwise qt_message_output would hand each message back to
  // OnStartMessage, which would hold it again.
  qInstallMessageHandler(state.previous);
  std::vector<HeldMessage> held = std::move(state.held);
  state.held.clear();
  for (HeldMessage& message : held) {
    const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                     message.function.isEmpty() ? nullptr : message.function.constData(),
                                     message.category.isEmpty() ? nullptr : message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

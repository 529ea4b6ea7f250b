#include "platform/qt/close_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler reaches only what has static storage. Both ends are set
// once, before any handler is installed, and never closed: the kernel closes
// them when the process ends.
std::atomic<int> g_writeEnd{-1};
std::atomic<int> g_readEnd{-1};

void OnCloseSignal(int) {
  const int savedErrno = errno;
  const int fd = g_writeEnd.load();
  const char byte = 1;
  // A full pipe already holds a request: the byte may be dropped.
  if (fd >= 0) {
    const ssize_t written = write(fd, &byte, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
}

}  // namespace

bool CatchCloseSignals() {
  if (g_readEnd.load() >= 0) return true;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::fprintf(stderr, "tessaly: cannot watch for close signals: %s\n", std::strerror(errno));
    return false;
  }
  g_readEnd.store(ends[0]);
  g_writeEnd.store(ends[1]);

  struct sigaction action {};
  action.sa_handler = &OnCloseSignal;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a burst of signals is one burst of bytes.
  for (const int signal : kCloseSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : kCloseSignals) sigaction(signal, &action, nullptr);
  return true;
}

void UnblockCloseSignals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : kCloseSignals) sigaddset(&blocked, signal);
  sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
}

QtCloseSignals::QtCloseSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  if (!CatchCloseSignals()) return;
  readEnd_ = g_readEnd.load();
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });
}

QtCloseSignals::~QtCloseSignals() = default;

void QtCloseSignals::Drain() {
  char bytes[64];
  bool any = false;
  while (read(readEnd_, bytes, sizeof bytes) > 0) any = true;
  if (any && onSignal_) onSignal_();
}

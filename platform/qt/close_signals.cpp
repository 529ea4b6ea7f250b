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
constexpr int kSignalCount = sizeof(kCloseSignals) / sizeof(kCloseSignals[0]);

std::atomic<int> g_writeEnd{-1};
struct sigaction g_previous[kSignalCount];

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

QtCloseSignals::QtCloseSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::fprintf(stderr, "tessaly: cannot watch for close signals: %s\n", std::strerror(errno));
    return;
  }
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  g_writeEnd.store(writeEnd_);
  notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { Drain(); });

  struct sigaction action {};
  action.sa_handler = &OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kCloseSignals[i], &action, &g_previous[i]);
}

QtCloseSignals::~QtCloseSignals() {
  if (readEnd_ < 0) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kCloseSignals[i], &g_previous[i], nullptr);
  g_writeEnd.store(-1);
  notifier_.reset();
  close(writeEnd_);
  close(readEnd_);
}

void QtCloseSignals::Drain() {
  char bytes[64];
  bool any = false;
  while (read(readEnd_, bytes, sizeof bytes) > 0) any = true;
  if (any && onSignal_) onSignal_();
}

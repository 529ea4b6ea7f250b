// SIGTERM, SIGINT and SIGHUP as close requests: the handler only writes a
// byte into a pipe, and the UI thread's event loop picks it up, so the close
// sequence never runs inside a signal handler.
#pragma once
#include <QSocketNotifier>
#include <functional>
#include <memory>

class QtCloseSignals final {
 public:
  // onSignal runs on the UI thread, from the event loop, once per batch of
  // signals. Needs a QCoreApplication; one instance at a time.
  explicit QtCloseSignals(std::function<void()> onSignal);
  // Puts back the handlers that were there before.
  ~QtCloseSignals();
  QtCloseSignals(const QtCloseSignals&) = delete;
  QtCloseSignals& operator=(const QtCloseSignals&) = delete;

 private:
  void Drain();

  int readEnd_ = -1;
  int writeEnd_ = -1;
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// SIGTERM, SIGINT and SIGHUP as close requests: the handler only writes a
// byte into a pipe, and the UI thread's event loop picks it up, so the close
// sequence never runs inside a signal handler.
//
// The handlers are put in place first thing in main and stay for the rest of
// the process: a signal that comes before the event loop runs waits in the
// pipe until it does, and one that comes while the program is already closing
// (or after the loop has ended) is simply dropped. Never does a close signal
// end the program by the default action, half way through saving.
#pragma once
#include <QSocketNotifier>
#include <functional>
#include <memory>

// Installs the handlers and makes their pipe, once per process. Needs
// nothing but the C library, so it can run before anything else. Returns
// false (after one line on stderr) when the pipe cannot be made; the
// handlers are then not installed and the signals keep their default action.
bool CatchCloseSignals();
// After CatchCloseSignals: the close signals that the program's front
// blocked before the libraries loaded are let through (those pending reach
// the handlers at once).
void UnblockCloseSignals();

class QtCloseSignals final {
 public:
  // onSignal runs on the UI thread, from the event loop, once per batch of
  // signals, including those that came before this object existed. Needs a
  // QCoreApplication; one instance at a time.
  explicit QtCloseSignals(std::function<void()> onSignal);
  // Stops listening; the handlers stay, so later signals are dropped.
  ~QtCloseSignals();
  QtCloseSignals(const QtCloseSignals&) = delete;
  QtCloseSignals& operator=(const QtCloseSignals&) = delete;

 private:
  void Drain();

  int readEnd_ = -1;
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

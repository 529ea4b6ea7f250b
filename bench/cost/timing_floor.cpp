// The wake-ups that the program's fixed timing asks for, with no work between
// them: a worker that records as the capture pump does, waiting in 4 ms steps
// for a buffer that fills 41.2 ms after the start and sleeping 4 ms past the
// end of the step in which it filled; and Qt's event loop on the display,
// woken every 45 ms by a timer as the window's redraw timer wakes the UI,
// with a small window shown that the timer never repaints. Measured beside cava
// (bench/cost/measure), it shows what the timing alone costs on the machine
// at hand, before the program records, analyses or draws anything. The
// pieces of sound that the server sends are not timing and not here.
//   timing_floor          runs until stopped by a signal
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/sleep.h"
#include "platform/wave_in.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> g_stop{false};

extern "C" void OnStop(int) {
  g_stop.store(true);
}

// A device that fills its buffer 2700 samples at 65536 Hz after the start.
class TimedBuffer final : public WaveInDevice {
 public:
  void Start() {
    filledAt_ = Clock::now() + std::chrono::microseconds(41199);
    buffer.flags.store(0);
  }
  WaveHeader buffer;

 protected:
  bool AwaitsWork() const override { return true; }
  void AwaitWork(Clock::time_point deadline) override {
    std::this_thread::sleep_until(std::min(deadline, filledAt_));
    if (Clock::now() >= filledAt_) MarkWaveHeaderDone(buffer, 0);
  }

 private:
  Clock::time_point filledAt_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  std::thread pump([] {
    TimedBuffer device;
    while (!g_stop.load()) {
      device.Start();
      Clock::time_point lookDue = Clock::now();
      WaveInAwaitBuffer(&device, device.buffer, 4, &lookDue);
      SleepUntil(StepAfter(lookDue, 4));
    }
  });
  // The UI thread waits in Qt's event loop, as the program's does, not in
  // the capture's sleeps: a wake goes through the loop's dispatch too.
  QWidget window(nullptr, Qt::FramelessWindowHint | Qt::Tool);
  window.resize(310, 160);
  window.show();
  QTimer redraw;
  redraw.setTimerType(Qt::PreciseTimer);
  QObject::connect(&redraw, &QTimer::timeout, &app, [&app] {
    if (g_stop.load()) app.quit();
  });
  redraw.start(45);
  app.exec();
  pump.join();
  return 0;
}

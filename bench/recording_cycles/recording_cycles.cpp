// Times whole analysis cycles (AnalyzeFrame: recording plus arithmetic) on a
// private sound server that plays a 512 Hz tone, and prints the median and the
// maximum, with the CPU time this process and the server spent per cycle.
// Also shows where a cycle's time goes: when the pump handed over the block
// that completed the frame, and how long the device alone takes to fill the
// first buffer (seen the moment its samples arrive, not at the pump's 4 ms
// looks).
//   recording_cycles [cycles]      (default 50)
// SIGINT or SIGTERM ends it early: it prints what it measured so far, stops
// the sound server it started and exits with 128 + the signal's number.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/analyze_frame.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/pulse/pulse_wave_in.h"
#include "platform/sleep.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/fake_window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_frameComplete;

// Turns SIGINT and SIGTERM into an early end: the handler only writes the
// signal's number to a pipe, and a thread of ours, woken by it, notes the
// signal and cuts the measurement's sleeps short. Both handlers go back to
// the default when the watch ends.
class SignalWatch {
 public:
  SignalWatch() {
    if (pipe2(fds_, O_CLOEXEC) != 0) {
      std::perror("recording_cycles: pipe");
      std::exit(1);
    }
    writeFd_.store(fds_[1]);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    // Reads of the sound server script's output go on through a signal.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
    thread_ = std::thread([this] { Watch(); });
  }
  ~SignalWatch() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
    writeFd_.store(-1);
    const unsigned char quit = 0;
    (void)!write(fds_[1], &quit, 1);
    thread_.join();
    close(fds_[0]);
    close(fds_[1]);
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The signal that came, or 0.
  int Caught() const { return caught_.load(); }

 private:
  static void OnSignal(int signal) {
    const int fd = writeFd_.load();
    const auto number = static_cast<unsigned char>(signal);
    if (fd >= 0) (void)!write(fd, &number, 1);
  }
  void Watch() {
    unsigned char number = 0;
    while (read(fds_[0], &number, 1) < 0 && errno == EINTR) {
    }
    if (number == 0) return;
    caught_.store(number);
    InterruptSleeps();
  }

  // The handler reaches the pipe only through this; lock-free, so a handler may read it.
  static std::atomic<int> writeFd_;
  int fds_[2] = {-1, -1};
  std::atomic<int> caught_{0};
  std::thread thread_;
};
std::atomic<int> SignalWatch::writeFd_{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The analysis's block callback, noting when the frame became complete.
int TimedAccumulate(void* frame, const std::int16_t* samples, unsigned count) {
  const int stop = AccumulateSamples(frame, samples, count);
  if (stop != 0) g_frameComplete = Clock::now();
  return stop;
}

struct Summary {
  double median = 0;
  double max = 0;
  double min = 0;
  double mean = 0;
};

Summary Summarise(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  Summary s;
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.max = values.back();
  s.min = values.front();
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
  return s;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, from /proc.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoul(field);
    if (i == 15) stime = std::stoul(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The device alone: queue four buffers, start, and note when the first one
// is full. The recording thread runs the server connection while it sleeps
// (platform/sleep.h), so the wait wakes as the samples come.
int MeasureDevice(int recordings, const SignalWatch& signals) {
  WaveFormat format;
  format.formatTag = kWaveFormatPcm;
  format.channels = 1;
  format.samplesPerSecond = 65536;
  format.averageBytesPerSecond = 131072;
  format.blockAlign = 2;
  format.bitsPerSample = 16;
  WaveInHandle device = nullptr;
  if (WaveInOpen(&device, format) != kWaveInOk) {
    std::fprintf(stderr, "cannot open the device\n");
    return 1;
  }
  std::vector<std::vector<std::int16_t>> buffers(4, std::vector<std::int16_t>(2700));
  WaveHeader headers[4];
  for (std::size_t i = 0; i < 4; ++i) {
    headers[i].data = reinterpret_cast<std::uint8_t*>(buffers[i].data());
    headers[i].bufferLength = 5400;
    headers[i].user = i;
    WaveInPrepareHeader(device, &headers[i], sizeof(WaveHeader));
  }
  std::vector<double> filled;
  bool failed = false;
  for (int r = 0; r < recordings + 2 && !failed && signals.Caught() == 0; ++r) {
    for (WaveHeader& header : headers) WaveInAddBuffer(device, &header, sizeof(WaveHeader));
    const auto start = Clock::now();
    if (WaveInStart(device) != kWaveInOk) {
      failed = true;
      break;
    }
    // A failed device returns its buffers done, so this ends either way.
    SleepClock::time_point lookDue = start;
    const bool cut = WaveInAwaitBuffer(device, headers[0], 1, &lookDue);
    const double ms = Milliseconds(Clock::now() - start);
    failed = WaveInReset(device) != kWaveInOk;
    if (!cut && !failed && r >= 2) filled.push_back(ms);
  }
  WaveInClose(device);
  if (failed) {
    std::fprintf(stderr, "recording_cycles: the device failed after %zu recordings\n", filled.size());
    return 1;
  }
  if (filled.empty()) return 0;
  const Summary s = Summarise(filled);
  std::printf("device alone, start to first buffer full (%zu recordings): median %.2f ms  max %.2f ms  min %.2f ms\n",
              filled.size(), s.median, s.max, s.min);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Each line goes out as it is printed, also into a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
  if (cycles <= 0) {
    std::fprintf(stderr, "usage: recording_cycles [cycles]\n");
    return 2;
  }

  SignalWatch signals;
  PrivateSoundServer server;
  if (std::string error = server.Start(); !error.empty()) {
    std::fprintf(stderr, "recording_cycles: %s\n", error.c_str());
    return 1;
  }
  if (std::string error = server.PlayTone(512, 10000); !error.empty()) {
    std::fprintf(stderr, "recording_cycles: %s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<WaveInDriver> driver = CreatePulseWaveInDriver();
  SetWaveInDriver(driver.get());
  FakeWindowHost host;
  int status = 0;
  // A signal while the server started: nothing to measure.
  if (signals.Caught() == 0) {
    CTessalyDlg dlg(&host);
    dlg.m_live.m_bRunning = 1;
    if (!dlg.m_frame.Allocate() || CaptureOpen(65536.0, &AccumulateSamples, &dlg.m_frame) != 0) {
      std::fprintf(stderr, "recording_cycles: cannot open the capture\n");
      status = 1;
    } else {
      // The first cycles of a new stream are not typical.
      for (int i = 0; i < 2 && signals.Caught() == 0; ++i) AnalyzeFrame(dlg.m_live, dlg.m_frame);
      g_pCapture->pfnBlock = &TimedAccumulate;

      std::vector<double> times;
      std::vector<double> complete;
      const double ownBefore = OwnCpuSeconds();
      const double serverBefore = ProcessCpuSeconds(server.ServerPid());
      const auto begin = Clock::now();
      for (int i = 0; i < cycles && dlg.m_live.m_bRunning == 1 && signals.Caught() == 0; ++i) {
        const auto start = Clock::now();
        AnalyzeFrame(dlg.m_live, dlg.m_frame);
        // A signal cuts the recording short: that cycle does not count.
        if (signals.Caught() != 0) break;
        times.push_back(Milliseconds(Clock::now() - start));
        complete.push_back(Milliseconds(g_frameComplete - start));
      }
      const double wall = Milliseconds(Clock::now() - begin) / 1000;
      const double own = OwnCpuSeconds() - ownBefore;
      const double serverCpu = ProcessCpuSeconds(server.ServerPid()) - serverBefore;

      if (dlg.m_live.m_bRunning != 1) {
        std::fprintf(stderr, "recording_cycles: a recording failed after %zu cycles\n", times.size());
        status = 1;
      } else if (!times.empty()) {
        const Summary cycle = Summarise(times);
        const Summary frame = Summarise(complete);
        std::printf("cycles %zu (floor 2700 samples at 65536 Hz = 41.2 ms)\n", times.size());
        std::printf("cycle:          median %.2f ms  max %.2f ms  min %.2f ms  mean %.2f ms\n", cycle.median, cycle.max,
                    cycle.min, cycle.mean);
        std::printf("frame complete: median %.2f ms  max %.2f ms  (the pump then sleeps 4 ms, resets)\n",
                    frame.median, frame.max);
        std::printf("cpu per wall second: this process %.1f %%, sound server %.1f %%\n", 100 * own / wall,
                    100 * serverCpu / wall);
        std::printf("all:");
        for (double t : times) std::printf(" %.1f", t);
        std::printf("\n");
      }
      CaptureClose();
    }
    dlg.m_frame.Release();
  }
  if (status == 0 && signals.Caught() == 0) status = MeasureDevice(cycles, signals);
  SetWaveInDriver(nullptr);
  driver.reset();
  server.Stop();
  if (const int signal = signals.Caught(); signal != 0) {
    std::fprintf(stderr, "recording_cycles: stopped by signal %d; the sound server is stopped\n", signal);
    return 128 + signal;
  }
  return status;
}

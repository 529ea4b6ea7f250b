// Times whole analysis cycles (AnalyzeFrame: recording plus arithmetic) on a
// private sound server that plays a 512 Hz tone, and prints the median and the
// maximum, with the CPU time this process and the server spent per cycle.
// Also shows where a cycle's time goes: when the pump handed over the block
// that completed the frame, and how long the device alone takes to fill the
// first buffer (polled every 0.1 ms instead of every 4 ms).
//   recording_cycles [cycles]      (default 50)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_cycle.h"
#include "analysis/frame_buffer.h"
#include "app/tessaly_dlg.h"
#include "capture/capture.h"
#include "platform/pulse/pulse_wave_in.h"
#include "tests/support/private_sound_server.h"
#include "tests/support/fake_window_host.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point g_frameComplete;

// The analysis's block callback, noting when the frame became complete.
int TimedAccumulate(const std::int16_t* samples, unsigned count) {
  const int stop = AccumulateSamples(samples, count);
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

// The device alone: queue four buffers, start, watch the first one closely.
int MeasureDevice(int recordings) {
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
  for (int r = 0; r < recordings + 2; ++r) {
    for (WaveHeader& header : headers) WaveInAddBuffer(device, &header, sizeof(WaveHeader));
    const auto start = Clock::now();
    if (WaveInStart(device) != kWaveInOk) break;
    while ((headers[0].flags.load(std::memory_order_acquire) & kWaveHeaderDone) == 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (r >= 2) filled.push_back(Milliseconds(Clock::now() - start));
    WaveInReset(device);
  }
  WaveInClose(device);
  if (filled.size() != static_cast<std::size_t>(recordings)) {
    std::fprintf(stderr, "the device failed\n");
    return 1;
  }
  const Summary s = Summarise(filled);
  std::printf("device alone, start to first buffer full: median %.2f ms  max %.2f ms  min %.2f ms\n", s.median, s.max,
              s.min);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
  if (cycles <= 0) {
    std::fprintf(stderr, "usage: recording_cycles [cycles]\n");
    return 2;
  }

  PrivateSoundServer server;
  if (std::string error = server.Start(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (std::string error = server.PlayTone(512, 10000); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::unique_ptr<WaveInDriver> driver = CreatePulseWaveInDriver();
  SetWaveInDriver(driver.get());
  FakeWindowHost host;
  int status = 0;
  {
    CTessalyDlg dlg(&host);
    dlg.m_bRunning = 1;
    if (!AllocateFrameBuffer() || CaptureOpen(65536.0, &AccumulateSamples) != 0) {
      std::fprintf(stderr, "cannot open the capture\n");
      status = 1;
    } else {
      // The first cycles of a new stream are not typical.
      for (int i = 0; i < 2; ++i) AnalyzeFrame(&dlg);
      g_pCapture->pfnBlock = &TimedAccumulate;

      std::vector<double> times;
      std::vector<double> complete;
      const double ownBefore = OwnCpuSeconds();
      const double serverBefore = ProcessCpuSeconds(server.ServerPid());
      const auto begin = Clock::now();
      for (int i = 0; i < cycles && dlg.m_bRunning == 1; ++i) {
        const auto start = Clock::now();
        AnalyzeFrame(&dlg);
        times.push_back(Milliseconds(Clock::now() - start));
        complete.push_back(Milliseconds(g_frameComplete - start));
      }
      const double wall = Milliseconds(Clock::now() - begin) / 1000;
      const double own = OwnCpuSeconds() - ownBefore;
      const double serverCpu = ProcessCpuSeconds(server.ServerPid()) - serverBefore;

      if (dlg.m_bRunning != 1) {
        std::fprintf(stderr, "a recording failed after %zu cycles\n", times.size());
        status = 1;
      } else {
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
    FreeFrameBuffer();
  }
  if (status == 0) status = MeasureDevice(cycles);
  SetWaveInDriver(nullptr);
  driver.reset();
  server.Stop();
  return status;
}

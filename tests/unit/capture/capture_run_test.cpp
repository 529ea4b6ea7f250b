#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/unit/capture/capture_fixture.h"

namespace {

// Sample i of every recording is i, wrapped into 16 bits.
std::int16_t Ramp(std::int64_t i) { return static_cast<std::int16_t>(i % 32768); }

// What a test callback saw: for each call, which buffer the block came from
// and its first sample.
struct Delivery {
  int buffer;
  std::int16_t first;
  unsigned count;
};
std::vector<Delivery> g_deliveries;
std::size_t g_stopAfter = 0;  // the call that asks to stop (1 = the first)

int BufferOf(const std::int16_t* samples) {
  const auto* byte = reinterpret_cast<const std::uint8_t*>(samples);
  for (int i = 0; i < g_pCapture->nBufferCount; ++i) {
    const WaveHeader& h = g_pCapture->pHeaders[i];
    if (byte >= h.data && byte < h.data + h.bufferLength) return i;
  }
  return -1;
}

int RecordBlock(void*, const std::int16_t* samples, unsigned count) {
  g_deliveries.push_back({BufferOf(samples), samples[0], count});
  return g_deliveries.size() >= g_stopAfter ? 1 : 0;
}

class CaptureRunTest : public CaptureTest {
 protected:
  void SetUp() override {
    CaptureTest::SetUp();
    driver.samples = &Ramp;
    g_deliveries.clear();
    ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0);
    driver.calls.clear();
  }

  // Stands the test callback in for the analysis.
  static void UseRecorder(std::size_t stopAfter) {
    g_stopAfter = stopAfter;
    g_pCapture->pfnBlock = &RecordBlock;
  }
};

TEST_F(CaptureRunTest, FillsTheFrameAndStopsOnBlock11OfTheFirstBuffer) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    driver.calls.clear();
    frame.Restart();
    EXPECT_EQ(CaptureRun(), 0);
    EXPECT_EQ(frame.Fill(), kFrameSamples);
    for (int i = 0; i < kFrameSamples; ++i) ASSERT_EQ(frame.Samples()[i], static_cast<float>(i)) << i;

    // All four queued in order, started, buffer 0 queued again after its
    // blocks, then reset.
    std::vector<std::pair<Op, std::uintptr_t>> expected = {
        {Op::AddBuffer, 0}, {Op::AddBuffer, 1}, {Op::AddBuffer, 2}, {Op::AddBuffer, 3},
        {Op::Start, 0},     {Op::AddBuffer, 0}, {Op::Reset, 0},
    };
    std::vector<std::pair<Op, std::uintptr_t>> seen;
    for (const auto& call : driver.calls) seen.emplace_back(call.op, call.buffer);
    EXPECT_EQ(seen, expected);
    EXPECT_NE(g_pCapture, nullptr) << "open and idle again";
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CaptureRunTest, CallbackThatStopsAtOnceGetsOneCallPerRun) {
  for (int run = 1; run <= 3; ++run) {
    UseRecorder(g_deliveries.size() + 1);
    EXPECT_EQ(CaptureRun(), 0);
    ASSERT_EQ(g_deliveries.size(), static_cast<std::size_t>(run));
    EXPECT_EQ(g_deliveries.back().buffer, 0);
    EXPECT_EQ(g_deliveries.back().first, 0) << "each run records afresh";
    EXPECT_EQ(g_deliveries.back().count, 100u);
  }
}

TEST_F(CaptureRunTest, CallbackThatGoesOnConsumesTheBuffersInRingOrder) {
  const int blocks = 27;
  const int buffers = 11;  // nearly three times round the ring
  UseRecorder(static_cast<std::size_t>(buffers * blocks));
  EXPECT_EQ(CaptureRun(), 0);
  ASSERT_EQ(g_deliveries.size(), static_cast<std::size_t>(buffers * blocks));
  for (std::size_t call = 0; call < g_deliveries.size(); ++call) {
    SCOPED_TRACE(call);
    EXPECT_EQ(g_deliveries[call].buffer, static_cast<int>(call / blocks) % 4);
    EXPECT_EQ(g_deliveries[call].first, Ramp(static_cast<std::int64_t>(call) * 100)) << "blocks in recording order";
  }
  // Every handled buffer was queued again, the stopping one included.
  EXPECT_EQ(driver.CallCount(Op::AddBuffer), 4 + buffers);
}

TEST_F(CaptureRunTest, DeviceFailuresInARun) {
  const struct {
    const char* what;
    Op op;
    int nth;  // counted from the start of the run
    int result;
    bool closed;
    std::size_t stopAfter;
    std::size_t blocks;  // delivered to the callback
  } cases[] = {
      {"queuing the first buffer", Op::AddBuffer, 1, 1, true, 12, 0},
      {"queuing the third buffer", Op::AddBuffer, 3, 1, true, 12, 0},
      {"start", Op::Start, 1, 1, true, 12, 0},
      {"reset", Op::Reset, 1, 1, true, 12, 12},
      // With a callback that never stops, the pump ends after the buffer
      // whose re-queuing failed; the run still resets and succeeds.
      {"queuing again inside the pump", Op::AddBuffer, 5, 0, false, 1000, 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (g_pCapture == nullptr) {
      ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0);
    }
    driver.calls.clear();
    g_deliveries.clear();
    UseRecorder(c.stopAfter);
    driver.FailCall(c.op, c.nth, kWaveInError);

    EXPECT_EQ(CaptureRun(), c.result);
    EXPECT_EQ(g_deliveries.size(), c.blocks);
    EXPECT_TRUE(Warnings().empty());
    if (c.closed) {
      ExpectClosed();
      EXPECT_EQ(driver.OpenDevices(), 0);
      EXPECT_EQ(driver.calls.back().op, Op::Close);
    } else {
      EXPECT_NE(g_pCapture, nullptr);
      EXPECT_EQ(driver.calls.back().op, Op::Reset);
      EXPECT_EQ(driver.CallCount(Op::Start), 1);
    }
  }
}

TEST_F(CaptureRunTest, DeviceThatBreaksDownFailsTheRunAndClosesTheCapture) {
  driver.breakAfterBuffers = 0;
  EXPECT_EQ(CaptureRun(), 1);
  ExpectClosed();
  EXPECT_EQ(driver.OpenDevices(), 0);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CaptureRunTest, InterruptedSleepEndsAPumpThatWaitsForEver) {
  driver.deliver = false;
  UseRecorder(1);
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InterruptSleeps();
  });
  EXPECT_EQ(CaptureRun(), 0);
  closer.join();
  ResetSleepInterrupt();
  EXPECT_TRUE(g_deliveries.empty());
  EXPECT_EQ(g_pCapture->bRecording, 0);
  EXPECT_EQ(driver.calls.back().op, Op::Reset);
}

// A device that the recording thread runs itself: buffer 0 fills fillAt
// after the start of the run, in one piece of work.
struct WorkOfTheThread {
  void operator()(SleepClock::time_point deadline) {
    ++*awaits;
    std::this_thread::sleep_until(std::min(deadline, start + fillAt));
    WaveHeader& header = g_pCapture->pHeaders[0];
    if (SleepClock::now() >= start + fillAt) MarkWaveHeaderDone(header, header.bufferLength);
  }
  SleepClock::time_point start;
  std::chrono::milliseconds fillAt{9};
  int* awaits;
};

// The pump wakes for the device's work, not for each of its 4 ms polls, and
// still ends when the polls would have: the look at the end of the step in
// which the buffer filled, then one more 4 ms sleep.
TEST_F(CaptureRunTest, PumpOnADeviceOfItsThreadWakesForTheWorkAndEndsAsThePollsWould) {
  driver.deliver = false;
  UseRecorder(1);
  int awaits = 0;
  const SleepClock::time_point start = SleepClock::now();
  driver.awaitWork = WorkOfTheThread{start, std::chrono::milliseconds(9), &awaits};
  EXPECT_EQ(CaptureRun(), 0);
  const auto took = SleepClock::now() - start;
  driver.awaitWork = nullptr;
  EXPECT_EQ(awaits, 1);
  ASSERT_EQ(g_deliveries.size(), 1u);
  EXPECT_EQ(g_deliveries[0].buffer, 0);
  EXPECT_GE(took, std::chrono::milliseconds(12 + 4)) << "the look at 12 ms, the sleep after it";
  EXPECT_EQ(driver.calls.back().op, Op::Reset);
}

}  // namespace

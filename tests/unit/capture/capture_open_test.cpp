/*
 * Drives CaptureOpen and CaptureClose against a scripted device and checks what they leave behind
 * in the module's globals, the recorded warnings and the driver's call log. A successful open is
 * judged through g_pCapture and the format the driver received, a failed one by both globals being
 * cleared again. Since a second open is refused while one is held, a test that opens repeatedly
 * has to close in between. g_nCaptureStage and g_nCaptureCloseCount outlive the record, so they
 * can still be read after a close.
 */
#include <cmath>
#include <limits>

#include "tests/unit/capture/capture_fixture.h"

namespace {

// The expected block counts agree with rate / 2500 rounded up, about 40 ms of sound per buffer:
// 44100 / 2500 = 17.64 gives 18 blocks, and 18 * 200 bytes gives 3600. The rate 200000 divides
// evenly into 80, so it catches a rounding that adds one regardless.
struct PlanCase {
  double rate;
  int blocksPerBuffer;
  int bytesPerBuffer;
};

TEST_F(CaptureTest, PlansBuffersAndFormatForEachRate) {
  const PlanCase cases[] = {
      {1000, 1, 200}, {8000, 4, 800}, {44100, 18, 3600}, {48000, 20, 4000}, {65536, 27, 5400}, {200000, 80, 16000},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.rate);
    ASSERT_EQ(CaptureOpen(c.rate, &AccumulateSamples, &frame), 0);
    // This refers into the record that g_pCapture owns, so it must not be used after the
    // CaptureClose at the end of the pass.
    const CaptureContext& capture = *g_pCapture;
    EXPECT_EQ(capture.nSamplesPerBlock, 100);
    EXPECT_EQ(capture.nBytesPerBlock, 200);
    EXPECT_EQ(capture.nBlocksPerBuffer, c.blocksPerBuffer);
    EXPECT_EQ(capture.nBufferCount, 4);
    EXPECT_EQ(capture.nBytesPerBuffer, c.bytesPerBuffer);
    EXPECT_EQ(capture.dSampleRate, c.rate);
    EXPECT_EQ(capture.pfnBlock, &AccumulateSamples);
    EXPECT_EQ(capture.pConsumer, &frame);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(capture.pHeaders[i].bufferLength, static_cast<std::uint32_t>(c.bytesPerBuffer));
      // The user field carries the buffer's index in the ring.
      EXPECT_EQ(capture.pHeaders[i].user, static_cast<std::uintptr_t>(i));
      EXPECT_NE(capture.pHeaders[i].data, nullptr);
    }
    const WaveFormat& format = driver.LastFormat();
    EXPECT_EQ(format.formatTag, kWaveFormatPcm);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.samplesPerSecond, static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(format.averageBytesPerSecond, static_cast<std::uint32_t>(2 * c.rate));
    EXPECT_EQ(format.blockAlign, 2);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.extraSize, 0);
    EXPECT_EQ(g_nCaptureStage, 3);
    CaptureClose();
  }
  EXPECT_TRUE(Warnings().empty());
}

// Both limits are inclusive, hence the values just outside them. NaN compares false with both
// limits, so a check that merely asks whether the rate is too low or too high would let it
// through.
TEST_F(CaptureTest, AcceptsRatesFrom1kHzTo200kHzOnly) {
  const struct {
    double rate;
    int result;
  } cases[] = {
      {999.9, 1}, {1000, 0}, {200000, 0}, {200000.5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    Warnings().clear();
    // The driver's log runs on through the loop, so a refused rate is checked against the count
    // before it and not against zero.
    const int opensBefore = driver.CallCount(Op::Open);
    EXPECT_EQ(CaptureOpen(c.rate, &AccumulateSamples, &frame), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(Warnings().empty());
      CaptureClose();
    } else {
      EXPECT_EQ(Warnings(), std::vector<std::string>{"sampleRate不在1KHz~200kHz"});
      EXPECT_EQ(driver.CallCount(Op::Open), opensBefore);
    }
    ExpectClosed();
  }
}

TEST_F(CaptureTest, NoDeviceIsReportedBeforeAnythingElse) {
  driver.deviceCount = 0;
  EXPECT_EQ(CaptureOpen(500.0, &AccumulateSamples, &frame), 1);  // the device check comes before the rate check
  EXPECT_EQ(Warnings(), std::vector<std::string>{"电脑没有声卡"});
  EXPECT_EQ(driver.CallCount(Op::Open), 0);
  ExpectClosed();
}

// The refused open must leave the existing record alone: same address, no second device open, and
// still able to record a full frame. The single device close at the end shows that the refusal did
// not close anything either.
TEST_F(CaptureTest, SecondOpenIsRefusedAndTheOpenCaptureStillWorks) {
  ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0);
  CaptureContext* first = g_pCapture.get();
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"请先关闭声卡，再打开。"});
  EXPECT_EQ(g_pCapture.get(), first);
  EXPECT_EQ(driver.CallCount(Op::Open), 1);

  EXPECT_EQ(CaptureRun(), 0);
  EXPECT_EQ(frame.Fill(), kFrameSamples);
  CaptureClose();
  ExpectClosed();
  EXPECT_EQ(driver.CallCount(Op::Close), 1);
}

TEST_F(CaptureTest, BusyDeviceIsReportedAndALaterOpenMayRetry) {
  driver.FailCall(Op::Open, 1, kWaveInAllocated);
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"其他程序正在使用声卡，请关闭其他程序"});
  ExpectClosed();
  EXPECT_EQ(driver.CallCount(Op::Reset), 0) << "no device was held";
  EXPECT_EQ(driver.CallCount(Op::Close), 0);

  Warnings().clear();
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0);
  EXPECT_TRUE(Warnings().empty());
  // The failed attempt's closes are not carried over, because the count starts again with the new
  // record.
  EXPECT_EQ(g_nCaptureCloseCount, 0);
}

TEST_F(CaptureTest, RecordThatCannotBeAllocatedIsReported) {
  FailCaptureAllocation(1);
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 1);
  EXPECT_EQ(Warnings(), std::vector<std::string>{"开辟内存失败"});
  ExpectClosed();
  // The record is allocated before the device is opened, so there is no device to give back here.
  EXPECT_EQ(driver.CallCount(Op::Open), 0);
  EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0) << "the open flag was cleared again";
}

// Failures after the record exists: silent (except the busy device), and the
// module ends closed with the device, if any, reset and closed once.
TEST_F(CaptureTest, SetUpFailuresCloseWhatWasMadeSilently) {
  // The rows follow the order of set-up: record, device, header array, buffer table, then each
  // buffer is allocated and its header prepared before the next buffer. That is why a failing
  // third buffer leaves two prepared headers. The stage is 1 until the header array exists, 2
  // until the first buffer exists, and 3 from then on.
  const struct {
    const char* what;
    int failAllocation;  // 1 record, 2 header array, 3 its buffer table, 4.. buffers 0..
    Op failOp;
    // Zero means that no driver call fails, and failOp and failResult are then mere placeholders.
    int failNth;
    unsigned failResult;
    // True when the failure comes after the device was opened, so that it has to be reset and
    // closed.
    bool deviceHeld;
    int stage;
    int preparedHeaders;
  } cases[] = {
      {"device open fails otherwise", 0, Op::Open, 1, kWaveInBadDevice, false, 1, 0},
      {"header array", 2, Op::GetNumDevs, 0, 0, true, 1, 0},
      {"first buffer", 4, Op::GetNumDevs, 0, 0, true, 2, 0},
      {"third buffer", 6, Op::GetNumDevs, 0, 0, true, 3, 2},
      {"preparing the first header", 0, Op::PrepareHeader, 1, kWaveInError, true, 3, 0},
      {"preparing the last header", 0, Op::PrepareHeader, 4, kWaveInInvalidParam, true, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clearing the log restarts the driver's counting, so failNth and the CallCount checks refer
    // to this case alone.
    driver.calls.clear();
    FailCaptureAllocation(c.failAllocation);
    if (c.failNth > 0) driver.FailCall(c.failOp, c.failNth, c.failResult);

    EXPECT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 1);
    EXPECT_TRUE(Warnings().empty());
    ExpectClosed();
    EXPECT_EQ(g_nCaptureStage, c.stage);
    EXPECT_EQ(g_nCaptureCloseCount, 2) << "closed by the failing step, then once more by CaptureOpen";
    EXPECT_EQ(driver.OpenDevices(), 0);
    int prepared = 0;
    for (const auto& call : driver.calls)
      if (call.op == Op::PrepareHeader && call.result == kWaveInOk) ++prepared;
    EXPECT_EQ(prepared, c.preparedHeaders);
    // Stops the test here if the log is too short, since size() - 2 would wrap round below.
    ASSERT_GE(driver.calls.size(), 2u);
    if (c.deviceHeld) {
      // Reset and Close being the last two entries also shows that the second CaptureClose made no
      // driver call.
      EXPECT_EQ(driver.calls[driver.calls.size() - 2].op, Op::Reset);
      EXPECT_EQ(driver.calls.back().op, Op::Close);
      EXPECT_EQ(driver.CallCount(Op::Close), 1);
    } else {
      EXPECT_EQ(driver.CallCount(Op::Close), 0);
    }
    FailCaptureAllocation(0);
  }
}

// CaptureClose counts each call, even one that finds nothing open, but only the first reaches the
// driver. The unchanged length of the log proves that, whatever the kind of call.
TEST_F(CaptureTest, SecondCloseChangesNothing) {
  ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0);
  EXPECT_EQ(g_bCaptureOpen, 1);
  CaptureClose();
  ExpectClosed();
  EXPECT_EQ(g_nCaptureCloseCount, 1);
  const auto callsAfterFirst = driver.calls.size();

  CaptureClose();
  ExpectClosed();
  EXPECT_EQ(g_nCaptureCloseCount, 2);
  EXPECT_EQ(driver.calls.size(), callsAfterFirst);
  EXPECT_EQ(driver.CallCount(Op::Reset), 1);
  EXPECT_EQ(driver.CallCount(Op::Close), 1);

  ASSERT_EQ(CaptureOpen(65536.0, &AccumulateSamples, &frame), 0) << "a new record starts a new count";
  EXPECT_EQ(g_nCaptureCloseCount, 0);
  EXPECT_EQ(g_nCaptureStage, 3);
}

}  // namespace

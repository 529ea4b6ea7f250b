/*
 * Checks how FrameBuffer gathers 16-bit blocks into one frame of floats. Accumulate returns 1 once
 * a block does not fit in the room left, having stored the part that does, and 0 otherwise. Each
 * test starts from an allocated, restarted frame given by the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_buffer.h"

namespace {

class FrameBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Allocate());
    frame.Restart();
  }
  void TearDown() override {
    frame.Release();
    EXPECT_EQ(frame.Samples(), nullptr);
  }

  FrameBuffer frame;
};

TEST_F(FrameBufferTest, HundredSampleBlocksFillTheFrameInTwelveCalls) {
  std::vector<std::int16_t> block(100);
  for (int call = 1; call <= 12; ++call) {
    // Numbers the samples across calls, so entry n of the frame must hold n - 600: call 3 with i =
    // 5 writes -395 to entry 205.
    for (int i = 0; i < 100; ++i) block[i] = static_cast<std::int16_t>((call - 1) * 100 + i - 600);
    const int result = frame.Accumulate(block.data(), 100);
    // Eleven blocks fit and the twelfth does not, so the frame holds at least 1100 samples and
    // fewer than 1200.
    EXPECT_EQ(result, call == 12 ? 1 : 0) << call;
  }
  EXPECT_EQ(frame.Fill(), kFrameSamples);
  for (int i = 0; i < kFrameSamples; ++i) ASSERT_EQ(frame.Samples()[i], static_cast<float>(i - 600)) << i;
  // Further blocks change nothing and still ask to stop.
  EXPECT_EQ(frame.Accumulate(block.data(), 100), 1);
  EXPECT_EQ(frame.Fill(), kFrameSamples);
}

TEST_F(FrameBufferTest, NullBlockIsSilenceAndCountsLikeAnother) {
  const std::int16_t full[] = {32767, -32768, 1};
  // A value no block here writes, so silence that was stored can be told from entries left alone.
  for (int i = 0; i < kFrameSamples; ++i) frame.Samples()[i] = 5.0f;
  EXPECT_EQ(frame.Accumulate(full, 3), 0);
  EXPECT_EQ(frame.Accumulate(nullptr, 100), 0);
  EXPECT_EQ(frame.Fill(), 103);
  EXPECT_EQ(frame.Samples()[0], 32767.0f);
  EXPECT_EQ(frame.Samples()[1], -32768.0f);
  EXPECT_EQ(frame.Samples()[2], 1.0f);
  for (int i = 3; i < 103; ++i) ASSERT_EQ(frame.Samples()[i], 0.0f) << i;
  EXPECT_EQ(frame.Samples()[103], 5.0f);
}

TEST_F(FrameBufferTest, BlockThatFillsTheFrameExactlyDoesNotStopYet) {
  // Starts with room for exactly one block of 100.
  frame.Restart(kFrameSamples - 100);
  EXPECT_EQ(frame.Accumulate(nullptr, 100), 0);
  EXPECT_EQ(frame.Fill(), kFrameSamples);
  EXPECT_EQ(frame.Accumulate(nullptr, 100), 1);
  EXPECT_EQ(frame.Accumulate(nullptr, 0), 0) << "an empty block fits";
  EXPECT_EQ(frame.Fill(), kFrameSamples);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_buffer.h"

namespace {

class FrameBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocateFrameBuffer());
    g_nFrameFill = 0;
  }
  void TearDown() override {
    FreeFrameBuffer();
    EXPECT_EQ(FrameBuffer, nullptr);
  }
};

TEST_F(FrameBufferTest, HundredSampleBlocksFillTheFrameInTwelveCalls) {
  std::vector<std::int16_t> block(100);
  for (int call = 1; call <= 12; ++call) {
    for (int i = 0; i < 100; ++i) block[i] = static_cast<std::int16_t>((call - 1) * 100 + i - 600);
    const int result = AccumulateSamples(block.data(), 100);
    EXPECT_EQ(result, call == 12 ? 1 : 0) << call;
  }
  EXPECT_EQ(g_nFrameFill, kFrameSamples);
  for (int i = 0; i < kFrameSamples; ++i) ASSERT_EQ(FrameBuffer[i], static_cast<float>(i - 600)) << i;
  // Further blocks change nothing and still ask to stop.
  EXPECT_EQ(AccumulateSamples(block.data(), 100), 1);
  EXPECT_EQ(g_nFrameFill, kFrameSamples);
}

TEST_F(FrameBufferTest, NullBlockIsSilenceAndCountsLikeAnother) {
  const std::int16_t full[] = {32767, -32768, 1};
  for (int i = 0; i < kFrameSamples; ++i) FrameBuffer[i] = 5.0f;
  EXPECT_EQ(AccumulateSamples(full, 3), 0);
  EXPECT_EQ(AccumulateSamples(nullptr, 100), 0);
  EXPECT_EQ(g_nFrameFill, 103);
  EXPECT_EQ(FrameBuffer[0], 32767.0f);
  EXPECT_EQ(FrameBuffer[1], -32768.0f);
  EXPECT_EQ(FrameBuffer[2], 1.0f);
  for (int i = 3; i < 103; ++i) ASSERT_EQ(FrameBuffer[i], 0.0f) << i;
  EXPECT_EQ(FrameBuffer[103], 5.0f);
}

TEST_F(FrameBufferTest, BlockThatFillsTheFrameExactlyDoesNotStopYet) {
  g_nFrameFill = kFrameSamples - 100;
  EXPECT_EQ(AccumulateSamples(nullptr, 100), 0);
  EXPECT_EQ(g_nFrameFill, kFrameSamples);
  EXPECT_EQ(AccumulateSamples(nullptr, 100), 1);
  EXPECT_EQ(AccumulateSamples(nullptr, 0), 0) << "an empty block fits";
  EXPECT_EQ(g_nFrameFill, kFrameSamples);
}

}  // namespace

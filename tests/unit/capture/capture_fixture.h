// A capture module on a scripted device, with the warnings recorded.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/frame_buffer.h"
#include "capture/capture.h"
#include "capture/capture_memory.h"
#include "platform/message_sink.h"
#include "tests/support/scripted_wave_in.h"
#include "platform/sleep.h"

inline std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

inline void RecordWarning(const char* text) { Warnings().emplace_back(text); }

using Op = ScriptedWaveInDriver::Op;

class CaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Warnings().clear();
    SetMessageSink(&RecordWarning);
    SetWaveInDriver(&driver);
    ResetSleepInterrupt();
    FailCaptureAllocation(0);
    ASSERT_TRUE(frame.Allocate());
    frame.Restart();
  }

  void TearDown() override {
    CaptureClose();
    EXPECT_EQ(driver.OpenDevices(), 0) << "a device was left open";
    SetWaveInDriver(nullptr);
    SetMessageSink(nullptr);
    FailCaptureAllocation(0);
    frame.Release();
  }

  // The module holds no record and no open flag.
  static void ExpectClosed() {
    EXPECT_EQ(g_pCapture, nullptr);
    EXPECT_EQ(g_bCaptureOpen, 0);
  }

  ScriptedWaveInDriver driver;
  // What the recordings fill.
  FrameBuffer frame;
};

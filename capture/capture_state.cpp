/*
 * The state starts closed: no record, stage and close count zero.
 */
#include "capture/capture.h"

std::unique_ptr<CaptureContext> g_pCapture;
std::uint8_t g_bCaptureOpen = 0;
std::int32_t g_nCaptureStage = 0;
std::int32_t g_nCaptureCloseCount = 0;

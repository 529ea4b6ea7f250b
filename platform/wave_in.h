// Wave input: the small set of device operations that the capture module
// records with. A driver realises them (on the sound server, or scripted for
// tests); the program installs one driver at start-up and every call below
// goes to it. Plain C++.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/sleep.h"

// Results of the device operations, in the classic values: "4" means that
// another program holds the device.
constexpr unsigned kWaveInOk = 0;
constexpr unsigned kWaveInError = 1;          // unspecified failure
constexpr unsigned kWaveInBadDevice = 2;      // no such device
constexpr unsigned kWaveInAllocated = 4;      // the device is in use
constexpr unsigned kWaveInInvalidHandle = 5;  // not an open device
constexpr unsigned kWaveInNoDriver = 6;       // no driver installed
constexpr unsigned kWaveInInvalidParam = 11;  // a malformed header or argument
constexpr unsigned kWaveInBadFormat = 32;     // the format is not supported
constexpr unsigned kWaveInUnprepared = 34;    // the header was not prepared

constexpr std::uint16_t kWaveFormatPcm = 1;

struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};

// Bits of WaveHeader::flags.
constexpr std::uint32_t kWaveHeaderDone = 0x01;      // filled (or returned by a reset)
constexpr std::uint32_t kWaveHeaderPrepared = 0x02;
constexpr std::uint32_t kWaveHeaderInQueue = 0x10;

// One capture buffer as the device sees it. The caller owns the header and the
// memory it points to; between AddBuffer and the done bit the device writes
// into that memory from a thread of its own. The device sets the done bit with
// release order after the last byte, so a reader that sees it (acquire) sees
// the samples and bytesRecorded.
struct WaveHeader {
  std::uint8_t* data = nullptr;
  std::uint32_t bufferLength = 0;
  std::uint32_t bytesRecorded = 0;
  std::uintptr_t user = 0;
  std::atomic<std::uint32_t> flags{0};
  std::uint32_t loops = 0;
};

// A device hands a buffer back: bytesRecorded is set already, the header leaves
// the queue and the done bit goes up last, with release order, so that the
// capture's acquire load of the flags sees every byte before it.
inline void MarkWaveHeaderDone(WaveHeader& header, std::uint32_t bytesRecorded) {
  header.bytesRecorded = bytesRecorded;
  header.flags.fetch_and(~kWaveHeaderInQueue);
  header.flags.fetch_or(kWaveHeaderDone, std::memory_order_release);
}

// An open device of some driver; only that driver looks inside, but for the
// capture's wait for a buffer, which the device offers itself.
class WaveInDevice {
 public:
  virtual ~WaveInDevice() = default;

  // The capture's wait for a queued buffer, on the thread that started the
  // recording: a look at the buffer at the end of every step of stepMs from
  // *lookDue on, until a look finds it done or the sleeps are interrupted
  // (platform/sleep.h). *lookDue becomes the end of that last step, when
  // the capture's next look is due. Returns true when cut short.
  //
  // A device that can wait for its own work (AwaitWork) wakes the thread for
  // nothing else: a step in which the device wrote nothing cannot have
  // filled the buffer, so those looks are slept through, and the look that
  // finds the buffer done is taken as soon as the work is done, standing for
  // the look at the end of its step. Any other device sleeps to each step's
  // end and looks there.
  bool AwaitBuffer(const WaveHeader& buffer, unsigned stepMs, SleepClock::time_point* lookDue);

 protected:
  // Whether AwaitWork waits for the device's work.
  virtual bool AwaitsWork() const { return false; }
  // Waits until the device has work, SleepInterruptFd() turns readable or
  // the deadline passes, and does the work that came; may return early.
  // Only this work may raise the done bits of the device's buffers.
  virtual void AwaitWork(SleepClock::time_point /*deadline*/) {}
};
using WaveInHandle = WaveInDevice*;

// The operations, each returning kWaveInOk or an error code. A driver owns the
// devices it opened until they are closed; the handle is only a name for one.
class WaveInDriver {
 public:
  virtual ~WaveInDriver() = default;

  // Number of input devices; 0 when there is none.
  virtual unsigned GetNumDevs() = 0;
  // Opens the default input in the given format, without any notification.
  // kWaveInAllocated when another program holds it.
  virtual unsigned Open(WaveInHandle* device, const WaveFormat& format) = 0;
  // headerSize is sizeof(WaveHeader); anything else is refused.
  virtual unsigned PrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize) = 0;
  // Queues a prepared buffer and clears its done bit. Queued buffers are
  // filled in queue order.
  virtual unsigned AddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize) = 0;
  virtual unsigned Start(WaveInHandle device) = 0;
  // Stops recording and returns every queued buffer marked done. Once it has
  // returned, the device writes into none of them any more, whatever the result.
  virtual unsigned Reset(WaveInHandle device) = 0;
  // Releases the device whatever the result; the handle is invalid afterwards.
  virtual unsigned Close(WaveInHandle device) = 0;
};

// Installs the driver that the calls below use (nullptr: none). The driver
// must outlive every device opened through it.
void SetWaveInDriver(WaveInDriver* driver);
WaveInDriver* GetWaveInDriver();

// The operations on the installed driver. Without a driver there is no device
// and every other call fails with kWaveInNoDriver.
unsigned WaveInGetNumDevs();
unsigned WaveInOpen(WaveInHandle* device, const WaveFormat& format);
unsigned WaveInPrepareHeader(WaveInHandle device, WaveHeader* header, unsigned headerSize);
unsigned WaveInAddBuffer(WaveInHandle device, WaveHeader* header, unsigned headerSize);
unsigned WaveInStart(WaveInHandle device);
unsigned WaveInReset(WaveInHandle device);
unsigned WaveInClose(WaveInHandle device);
// The device's wait for a buffer (WaveInDevice::AwaitBuffer); with no device
// (nullptr), plain sleeps to each step's end and a look after each.
bool WaveInAwaitBuffer(WaveInHandle device, const WaveHeader& buffer, unsigned stepMs,
                       SleepClock::time_point* lookDue);

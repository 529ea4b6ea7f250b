// Wave input: the small set of device operations that the capture module
// records with. A driver realises them (on the sound server, or scripted for
// tests); the program installs one driver at start-up and every call below
// goes to it. Plain C++.
#pragma once
#include <atomic>
#include <cstdint>

// Results of the device operations. The values are the classic ones, so that
// "4" still means that another program holds the device.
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

// An open device of some driver; only that driver looks inside.
class WaveInDevice {
 public:
  virtual ~WaveInDevice() = default;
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
